// Escaping text that most often needs none: a script check writes a file name, the
// grammar's field names and a call's plain words many thousands of times, and a run of
// printable ASCII stands for itself in every row of the engine's table of escapes.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include <quib/cmdline/escape.h>

namespace quib::scripts::detail {

/// True when every byte of `text` is printable ASCII (space to `~`) other than `"` and
/// `\`: bytes no row of the table of escapes changes. Asked of nearly every string an
/// answer holds, it reads eight bytes at a time (the tests for a byte below, above or
/// equal to a value that stay within each byte of a word).
[[nodiscard]] inline bool is_plain(std::string_view text) noexcept {
  constexpr std::uint64_t ones = 0x0101010101010101U;
  constexpr std::uint64_t highs = 0x8080808080808080U;
  const auto has_zero = [](std::uint64_t v) { return ((v - ones) & ~v & highs) != 0; };
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, sizeof word);
    const bool below_space = ((word - ones * 0x20U) & ~word & highs) != 0;
    const bool above_tilde = (((word + ones * 0x01U) | word) & highs) != 0;
    if (below_space || above_tilde || has_zero(word ^ (ones * '"')) || has_zero(word ^ (ones * '\\'))) return false;
  }
  return std::ranges::all_of(text.substr(at), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte <= 0x7E && c != '"' && c != '\\';
  });
}

/// quib::cmdline::append_escaped, with text that needs no escape appended as it is.
inline void append_escaped(std::string& out, std::string_view text, quib::cmdline::Escaping escaping) {
  if (is_plain(text)) {
    out += text;
  } else {
    quib::cmdline::append_escaped(out, text, escaping);
  }
}

/// Appends `n` in decimal, without a string of its own.
inline void append_number(std::string& out, std::size_t n) {
  std::array<char, 20> digits{};
  char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), n).ptr;
  out.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

}  // namespace quib::scripts::detail
