// The quoted texts of the text form, escaped by the engine's table, and the parts of the
// text form that are not inline.
#include <quib/cli/text_form.h>

#include <quib/cmdline/escape.h>
#include <quib/cmdline/native.h>

#include <array>
#include <charconv>
#include <cstdint>

namespace quib::cli {

template void write_set_form<TextFormat>(std::string& out, const LiveCommands& set);
template void write_set_form<TextFormat>(std::string& out, const Commands& set);

void write_quoted(std::string& out, std::string_view text) {
  out.reserve(out.size() + text.size() + 2);
  out += '"';
  cmdline::append_escaped(out, text, cmdline::Escaping::Quoted);
  out += '"';
}

void TextFormat::record(std::string& out, const RecordView& record) {
  out += record.name;
  if (record.fields.empty()) return;
  out += " { ";
  bool first = true;
  for (const auto& field : record.fields) {
    if (!first) out += ", ";
    first = false;
    out += field.name;
    out += ": ";
    write_field_value<TextFormat>(out, field.value);
  }
  out += " }";
}

void TextFormat::number(std::string& out, std::uint64_t v) {
  std::array<char, 20> digits{};  // 18446744073709551615 has 20 digits
  auto* const end = std::to_chars(digits.data(), digits.data() + digits.size(), v).ptr;
  out.append(digits.data(), end);
}

// A path is written like a text, in its UTF-8 spelling. On POSIX systems that is its
// bytes, which need not be valid UTF-8: each byte that is not part of valid UTF-8 comes
// out as `\x` and two upper-case hex digits, so the path stays on one line and no byte is
// lost or replaced.
void TextFormat::path(std::string& out, const std::filesystem::path& v) { write_quoted(out, cmdline::utf8_of(v)); }

}  // namespace quib::cli
