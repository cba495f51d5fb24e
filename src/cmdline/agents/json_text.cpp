#include "cmdline/agents/json_text.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cmdline/utf8.h"

namespace quib::cmdline::detail {

void write_json_string(std::string& out, std::string_view bytes) {
  static constexpr std::string_view hex = "0123456789abcdef";
  static constexpr std::string_view replacement = "\xEF\xBF\xBD";
  out += '"';
  std::size_t run = 0;  // start of the bytes not yet copied that need no escape
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
      ++i;
      continue;
    }
    if (c >= 0x80) {
      // Each maximal ill-formed subpart becomes one U+FFFD, as the engine replaces it.
      const Utf8Step step = utf8_step(bytes, i);
      if (!step.valid) {
        out.append(bytes.substr(run, i - run));
        out += replacement;
        run = i + step.length;
      }
      i += step.length;
      continue;
    }
    out.append(bytes.substr(run, i - run));
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:  // the other control characters
        out += "\\u00";
        out += hex[c >> 4U];
        out += hex[c & 0xFU];
        break;
    }
    ++i;
    run = i;
  }
  out.append(bytes.substr(run));
  out += '"';
}

void write_json_number(std::string& out, std::uint64_t value) {
  std::array<char, 20> digits{};
  auto* const end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  out.append(digits.data(), end);
}

void write_json_strings(std::string& out, std::span<const std::string> values) {
  out += '[';
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ',';
    write_json_string(out, values[i]);
  }
  out += ']';
}

void write_json_key(std::string& out, std::string_view key, bool first) {
  if (!first) out += ',';
  out += '"';
  out += key;
  out += "\":";
}

}  // namespace quib::cmdline::detail
