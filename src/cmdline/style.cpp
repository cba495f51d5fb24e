// The terminal styles: the one table of escape sequences the engine writes.
#include <quib/cmdline/style.h>

#include <array>

namespace quib::cmdline {
namespace {

// Select Graphic Rendition sequences, indexed by Style: only bold, underline and the
// basic colours, which every terminal that claims colour draws.
constexpr std::array<std::string_view, 6> style_start{
    "\x1b[1;4m",   // Heading: bold, underlined
    "\x1b[1m",     // Literal: bold
    "\x1b[1;31m",  // Error: bold red
    "\x1b[1;36m",  // Tip: bold cyan
    "\x1b[32m",    // Suggestion: green
    "\x1b[1;33m",  // Warning: bold yellow
};
constexpr std::string_view style_end = "\x1b[0m";

}  // namespace

void append_styled(std::string& out, std::string_view text, Style style, bool styled) {
  if (!styled) {
    out += text;
    return;
  }
  out += style_start.at(static_cast<std::size_t>(style));
  out += text;
  out += style_end;
}

}  // namespace quib::cmdline
