// UTF-8 for the parser and the generators: strict validation of words, a lossy copy for
// quoting words in messages, and one decoder. Every reader of text in this project
// decodes here, so an ill-formed byte means the same everywhere: each maximal
// ill-formed subpart stands for one U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quib::cmdline::detail {

/// Length of the sequence starting at `bytes[at]` and whether it is well formed. For an
/// ill-formed one, the length is that of its maximal subpart (at least one byte).
struct Utf8Step {
  std::size_t length;
  bool valid;
};

/// Reads one sequence at `at` (which must be < bytes.size()).
[[nodiscard]] Utf8Step utf8_step(std::string_view bytes, std::size_t at) noexcept;

/// One code point read at `at` (which must be < bytes.size()): for an ill-formed
/// sequence, U+FFFD spanning its maximal subpart, as `append_lossy` replaces it.
struct Utf8Char {
  char32_t code_point;
  std::size_t length;
  bool valid;
};
[[nodiscard]] Utf8Char utf8_decode(std::string_view bytes, std::size_t at) noexcept;

/// True when `bytes` is well-formed UTF-8: no overlongs, surrogates, code points above
/// U+10FFFF or truncated sequences.
[[nodiscard]] bool is_valid_utf8(std::string_view bytes) noexcept;

/// Appends `bytes`, each maximal ill-formed subpart replaced by U+FFFD.
void append_lossy(std::string& out, std::string_view bytes);

/// Makes `text` valid UTF-8 as `append_lossy` would, copying only when it is not: what
/// help, usage and the reference show of declared texts is valid whatever was declared.
void make_valid_utf8(std::string& text);

}  // namespace quib::cmdline::detail
