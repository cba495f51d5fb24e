// The quoted-text escapes of the text form and the value writers that are not inline.
// Which non-ASCII characters are escaped comes from ICU's character properties, through
// a table built from them at build time; the engine's UTF-8 reader decodes.
#include <quib/cli/text_form.h>

#include <quib/cmdline/native.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <variant>

#include "cli/escaped_code_points.h"
#include "cmdline/utf8.h"

namespace quib::cli {

namespace {

constexpr std::string_view upper_hex_digits = "0123456789ABCDEF";

// A printable ASCII character that stands for itself inside quotes.
constexpr bool is_plain_ascii(unsigned char c) noexcept { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; }

// `\u{1b}`: the code point in lower-case hexadecimal without leading zeros.
void write_code_point_escape(std::string& out, std::uint32_t code_point) {
  std::array<char, 8> digits{};
  auto* const end = std::to_chars(digits.data(), digits.data() + digits.size(), code_point, 16).ptr;
  out += "\\u{";
  out.append(digits.data(), end);
  out += '}';
}

// `\xFF`: one byte that is not part of valid UTF-8.
void write_byte_escape(std::string& out, unsigned char byte) {
  out += "\\x";
  out += upper_hex_digits[byte >> 4U];
  out += upper_hex_digits[byte & 0xFU];
}

void write_ascii(std::string& out, unsigned char c) {
  switch (c) {
    case '"':
      out += "\\\"";
      break;
    case '\\':
      out += "\\\\";
      break;
    case '\t':
      out += "\\t";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\r':
      out += "\\r";
      break;
    case '\0':
      out += "\\0";
      break;
    default:
      write_code_point_escape(out, c);
      break;
  }
}

}  // namespace

void write_quoted(std::string& out, std::string_view text) {
  out.reserve(out.size() + text.size() + 2);
  out += '"';
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  std::size_t pos = 0;
  std::size_t run_start = 0;  // characters that stand for themselves are copied in runs
  const auto flush_run = [&] { out.append(text.substr(run_start, pos - run_start)); };
  while (pos < text.size()) {
    const unsigned char c = bytes[pos];
    if (c < 0x80) {
      if (!is_plain_ascii(c)) {
        flush_run();
        write_ascii(out, c);
        run_start = pos + 1;
      }
      ++pos;
      continue;
    }
    // An ill-formed sequence spans its maximal subpart, as Unicode recommends.
    const cmdline::detail::Utf8Char decoded = cmdline::detail::utf8_decode(text, pos);
    const std::size_t sequence = decoded.length;
    const auto code_point = static_cast<std::uint32_t>(decoded.code_point);
    if (decoded.valid && !detail::is_escaped_code_point(code_point)) {
      pos += sequence;
      continue;
    }
    flush_run();
    if (!decoded.valid) {
      // Not valid UTF-8 (possible in a path, or in a record built by hand): each byte
      // of the ill-formed sequence is shown on its own.
      for (std::size_t i = 0; i < sequence; ++i) write_byte_escape(out, bytes[pos + i]);
    } else {
      write_code_point_escape(out, code_point);
    }
    pos += sequence;
    run_start = pos;
  }
  flush_run();
  out += '"';
}

void TextForm<RecordView>::write(std::string& out, const RecordView& record) {
  out += record.name;
  if (record.fields.empty()) return;
  out += " { ";
  bool first = true;
  for (const auto& field : record.fields) {
    if (!first) out += ", ";
    first = false;
    out += field.name;
    out += ": ";
    std::visit([&](const auto* value) { write_text_form(out, *value); }, field.value);
  }
  out += " }";
}

void TextForm<LiveCommands>::write(std::string& out, const LiveCommands& v) {
  TextForm<RecordView>::write(out, fields_of(v));
}

void TextForm<Commands>::write(std::string& out, const Commands& v) { TextForm<RecordView>::write(out, fields_of(v)); }

void TextForm<std::uint64_t>::write(std::string& out, std::uint64_t v) {
  std::array<char, 20> digits{};  // 18446744073709551615 has 20 digits
  auto* const end = std::to_chars(digits.data(), digits.data() + digits.size(), v).ptr;
  out.append(digits.data(), end);
}

// A path is written like a text, in its UTF-8 spelling. On POSIX systems that is its
// bytes, which need not be valid UTF-8: each byte that is not part of valid UTF-8 comes
// out as `\x` and two upper-case hex digits, so the path stays on one line and no byte is
// lost or replaced.
void TextForm<std::filesystem::path>::write(std::string& out, const std::filesystem::path& v) {
  write_quoted(out, cmdline::utf8_of(v));
}

}  // namespace quib::cli
