// Plain text and code spans written as Markdown shows them.
#include "markdown/text.h"

#include <algorithm>
#include <cctype>

namespace quib::markdown {

/// `text` escaped so that Markdown shows every character as written: the characters
/// that start emphasis, links, code, HTML or entities, and table cell bars. A line
/// break in the text becomes a break inside a table cell when `in_cell`.
std::string escaped(std::string_view text, bool in_cell) {
  constexpr std::string_view special = "\\`*_[]<>|~&";
  std::string out;
  bool line_start = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      out += in_cell ? "<br>" : "\n";
      line_start = true;
      continue;
    }
    if (line_start && !in_cell) {
      // Characters that would open a heading, quote, list or rule at a line's start.
      if (c == ' ' || c == '\t') continue;
      if (c == '#' || c == '>' || c == '-' || c == '+' || c == '=') out += '\\';
      std::size_t digits = 0;
      while (i + digits < text.size() && std::isdigit(static_cast<unsigned char>(text[i + digits])) != 0) ++digits;
      if (digits > 0 && i + digits < text.size() && (text[i + digits] == '.' || text[i + digits] == ')')) {
        out.append(text.substr(i, digits));
        out += '\\';
        i += digits;
        out += text[i];
        line_start = false;
        continue;
      }
    }
    line_start = false;
    if (special.find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

/// The length of the longest run of backquotes in `text`, which a fence must exceed.
std::size_t longest_backquote_run(std::string_view text) noexcept {
  std::size_t longest = 0;
  std::size_t run = 0;
  for (const char c : text) {
    run = c == '`' ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

/// `text` as a code span, with a fence longer than any run of backquotes inside it.
std::string code(std::string_view text) {
  const std::string fence(longest_backquote_run(text) + 1, '`');
  const bool pad = !text.empty() && (text.front() == '`' || text.back() == '`');
  std::string out = fence + (pad ? " " : "");
  for (const char c : text) {
    // A bar ends a table cell even inside a code span unless it is escaped.
    if (c == '|') out += '\\';
    out += c;
  }
  return out + (pad ? " " : "") + fence;
}

}  // namespace quib::markdown
