// Pieces of Markdown text for whatever writes Markdown (the generators' command reference,
// the release gate's notes): plain text escaped, and code spans. A small library of its
// own, so that neither of the two depends on the other for it; not installed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quib::markdown {

/// `text` escaped so that Markdown shows every character as written; a line break
/// becomes `<br>` when `in_cell` (a table cell, or any place inside a line).
[[nodiscard]] std::string escaped(std::string_view text, bool in_cell);

/// The length of the longest run of backquotes in `text`, which a fence must exceed.
[[nodiscard]] std::size_t longest_backquote_run(std::string_view text) noexcept;

/// `text` as a code span, fenced longer than any run of backquotes inside it.
[[nodiscard]] std::string code(std::string_view text);

}  // namespace quib::markdown
