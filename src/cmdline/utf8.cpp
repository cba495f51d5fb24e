// Strict UTF-8 validation after the well-formed byte sequences of Unicode (table 3-7).
#include "cmdline/utf8.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace quib::cmdline::detail {

Utf8Step utf8_step(std::string_view bytes, std::size_t at) noexcept {
  const auto lead = static_cast<unsigned char>(bytes[at]);
  if (lead < 0x80) return {1, true};
  // The second byte's range is narrower after some leads: that is what excludes
  // overlongs (E0, F0), surrogates (ED) and code points above U+10FFFF (F4).
  std::size_t trail = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    trail = 1;
  } else if (lead == 0xE0) {
    trail = 2;
    low = 0xA0;
  } else if (lead == 0xED) {
    trail = 2;
    high = 0x9F;
  } else if (lead >= 0xE1 && lead <= 0xEF) {
    trail = 2;
  } else if (lead == 0xF0) {
    trail = 3;
    low = 0x90;
  } else if (lead >= 0xF1 && lead <= 0xF3) {
    trail = 3;
  } else if (lead == 0xF4) {
    trail = 3;
    high = 0x8F;
  } else {
    return {1, false};
  }
  for (std::size_t k = 1; k <= trail; ++k) {
    if (at + k >= bytes.size()) return {k, false};
    const auto b = static_cast<unsigned char>(bytes[at + k]);
    const unsigned char lo = k == 1 ? low : 0x80;
    const unsigned char hi = k == 1 ? high : 0xBF;
    if (b < lo || b > hi) return {k, false};
  }
  return {trail + 1, true};
}

Utf8Char utf8_decode(std::string_view bytes, std::size_t at) noexcept {
  const Utf8Step step = utf8_step(bytes, at);
  if (!step.valid) return {U'\uFFFD', step.length, false};
  const auto byte = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(bytes[at + k])); };
  // The lead keeps 7, 5, 4 or 3 payload bits for a sequence of 1, 2, 3 or 4 bytes.
  constexpr std::array<char32_t, 5> lead_mask{0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t cp = byte(0) & lead_mask.at(step.length);
  for (std::size_t k = 1; k < step.length; ++k) cp = (cp << 6U) | (byte(k) & 0x3FU);
  return {cp, step.length, true};
}

bool is_valid_utf8(std::string_view bytes) noexcept {
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    // Most words are ASCII: skip eight bytes at a time while no high bit is set.
    while (i + 8 <= n) {
      std::uint64_t chunk = 0;
      std::memcpy(&chunk, bytes.data() + i, sizeof chunk);
      if ((chunk & 0x8080808080808080ULL) != 0) break;
      i += 8;
    }
    if (i >= n) break;
    const Utf8Step step = utf8_step(bytes, i);
    if (!step.valid) return false;
    i += step.length;
  }
  return true;
}

void append_lossy(std::string& out, std::string_view bytes) {
  out.reserve(out.size() + bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const Utf8Step step = utf8_step(bytes, i);
    if (step.valid) {
      out.append(bytes.substr(i, step.length));
    } else {
      out.append("\xEF\xBF\xBD");
    }
    i += step.length;
  }
}

void make_valid_utf8(std::string& text) {
  if (is_valid_utf8(text)) return;
  std::string valid;
  append_lossy(valid, text);
  text = std::move(valid);
}

}  // namespace quib::cmdline::detail
