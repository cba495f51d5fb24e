#include "cmdline/agents/json_text.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <quib/cmdline/escape.h>

namespace quib::cmdline::detail {

void write_json_string(std::string& out, std::string_view bytes) {
  out += '"';
  append_escaped(out, bytes, Escaping::Json);
  out += '"';
}

void write_json_number(std::string& out, std::uint64_t value) {
  std::array<char, 20> digits{};
  auto* const end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  out.append(digits.data(), end);
}

namespace {

template <class Text>
void write_strings(std::string& out, std::span<const Text> values) {
  out += '[';
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ',';
    write_json_string(out, values[i]);
  }
  out += ']';
}

}  // namespace

void write_json_strings(std::string& out, std::span<const std::string> values) { write_strings(out, values); }

void write_json_strings(std::string& out, std::span<const std::string_view> values) { write_strings(out, values); }

void write_json_key(std::string& out, std::string_view key, bool first) {
  if (!first) out += ',';
  out += '"';
  out += key;
  out += "\":";
}

}  // namespace quib::cmdline::detail
