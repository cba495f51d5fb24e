// How help, usage, version and error texts are rendered for their reader: plain or with
// terminal styles, and how wide. The caller decides (the engine never asks the terminal
// or the environment); the default is the plain text at 100 columns.
#pragma once

#include <quib/cmdline/cxx_standard.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quib::cmdline {

/// The widest any help is wrapped, and the width of the plain text.
inline constexpr std::size_t max_render_width = 100;

/// What a rendered text is for: a plain file or pipe, or a terminal of some width.
struct RenderOptions {
  /// Set headings, names, `error:` and tips apart with escape sequences.
  bool styled = false;
  /// Columns to wrap help at; more than max_render_width counts as max_render_width.
  std::size_t width = max_render_width;

  bool operator==(const RenderOptions&) const = default;
};

/// How a program's two output streams want their text rendered.
struct StreamOptions {
  RenderOptions out;  ///< standard output: help and version
  RenderOptions err;  ///< standard error: errors and warnings

  bool operator==(const StreamOptions&) const = default;
};

/// The value of a `--color` option: whether to style regardless of the surroundings.
enum class ColorChoice : unsigned char { Auto, Always, Never };

/// The parts of a text that are set apart when styled.
enum class Style : std::uint8_t {
  Heading,     ///< "Usage:", "Commands:", "Options:", "Arguments:"
  Literal,     ///< what is typed as it stands: command words, option names
  Error,       ///< "error:"
  Tip,         ///< "tip:"
  Suggestion,  ///< the word a tip suggests
  Warning,     ///< "warning:"
};

/// Appends `text`, wrapped in the escape sequences of `style` when `styled`: what a program
/// writes of its own (a warning line, say) set apart as the engine sets apart its texts.
void append_styled(std::string& out, std::string_view text, Style style, bool styled);

}  // namespace quib::cmdline
