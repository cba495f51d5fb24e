// How many columns a text takes on a terminal: wide and emoji characters two, marks and
// format characters none, a pictograph joined into an emoji sequence none, as terminals
// count them (wcwidth, and the joined pictographs of an emoji ZWJ sequence). Help is
// wrapped and menu rows are cut by it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quib::cmdline::detail {

/// The columns one code point takes on its own: 0 for a control, a mark drawn over the
/// character before, a format character or a Hangul medial or final jamo; 2 for an East
/// Asian wide or fullwidth character (emoji shown as emoji among them); 1 otherwise.
[[nodiscard]] std::size_t code_point_width(char32_t code_point) noexcept;

/// The columns `text` (UTF-8; an ill-formed sequence counts as the U+FFFD it is shown
/// as) takes on a terminal: the sum of its code points' widths, but that a pictograph
/// right after a zero width joiner takes none, drawn as one picture with what precedes.
[[nodiscard]] std::size_t text_width(std::string_view text) noexcept;

/// The byte offset just past the longest start of `text` that takes at most `columns`,
/// ending before a code point, never inside a character drawn over or joined to the one
/// before it.
[[nodiscard]] std::size_t offset_of_width(std::string_view text, std::size_t columns) noexcept;

}  // namespace quib::cmdline::detail
