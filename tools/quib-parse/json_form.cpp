#include "json_form.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "cmdline/utf8.h"

namespace inspect {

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
      const quib::cmdline::detail::Utf8Step step = quib::cmdline::detail::utf8_step(bytes, i);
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

void write_json_record(std::string& out, const quib::cli::RecordView& record) {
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

void JsonForm<quib::cli::LiveCommands>::write(std::string& out, const quib::cli::LiveCommands& v) {
  write_json_record(out, quib::cli::fields_of(v));
}

void JsonForm<quib::cli::Commands>::write(std::string& out, const quib::cli::Commands& v) {
  write_json_record(out, quib::cli::fields_of(v));
}

void JsonForm<std::uint64_t>::write(std::string& out, std::uint64_t v) {
  std::array<char, 20> digits{};
  auto* const end = std::to_chars(digits.data(), digits.data() + digits.size(), v).ptr;
  out.append(digits.data(), end);
}

}  // namespace inspect
