// Escaping text that most often needs none: a script check writes a file name, the
// grammar's field names and a call's plain words many thousands of times, and a run of
// printable ASCII stands for itself in every row of the engine's table of escapes.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

#include <quib/cmdline/escape.h>

namespace quib::scripts::detail {

/// True when every byte of `text` is printable ASCII (space to `~`) other than `"` and
/// `\`: bytes no row of the table of escapes changes.
[[nodiscard]] constexpr bool is_plain(std::string_view text) noexcept {
  return std::ranges::all_of(text, [](char c) {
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
