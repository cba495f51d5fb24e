#include "json_form.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace inspect {

namespace {

/// Length of the well-formed UTF-8 sequence that starts at `at` (a byte of 0x80 or
/// more), or 0 when none starts there: overlongs, surrogates, code points above
/// U+10FFFF, stray continuation bytes and truncated sequences are all refused.
std::size_t utf8_sequence_length(std::string_view bytes, std::size_t at) noexcept {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  unsigned char second_min = 0x80;
  unsigned char second_max = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) second_min = 0xA0;  // shorter forms are overlong
    if (lead == 0xED) second_max = 0x9F;  // U+D800..U+DFFF are surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) second_min = 0x90;  // overlong
    if (lead == 0xF4) second_max = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  if (bytes.size() - at < length) return 0;
  if (byte(at + 1) < second_min || byte(at + 1) > second_max) return 0;
  for (std::size_t i = at + 2; i < at + length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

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
      const std::size_t length = utf8_sequence_length(bytes, i);
      if (length > 0) {
        i += length;
        continue;
      }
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
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += hex[c >> 4U];
          out += hex[c & 0xFU];
        } else {
          out += replacement;
        }
        break;
    }
    ++i;
    run = i;
  }
  out.append(bytes.substr(run));
  out += '"';
}

void write_json_record(std::string& out, const cli::RecordView& record) {
  out += R"({"variant":)";
  write_json_string(out, record.name);
  for (const auto& field : record.fields) {
    out += ',';
    write_json_string(out, field.name);
    out += ':';
    std::visit([&](const auto* value) { write_json_form(out, *value); }, field.value);
  }
  out += '}';
}

void JsonForm<cli::LiveCommands>::write(std::string& out, const cli::LiveCommands& v) {
  write_json_record(out, cli::fields_of(v));
}

void JsonForm<cli::Commands>::write(std::string& out, const cli::Commands& v) {
  write_json_record(out, cli::fields_of(v));
}

void JsonForm<std::uint64_t>::write(std::string& out, std::uint64_t v) {
  std::array<char, 20> digits{};
  auto* const end = std::to_chars(digits.data(), digits.data() + digits.size(), v).ptr;
  out.append(digits.data(), end);
}

}  // namespace inspect
