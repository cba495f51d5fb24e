// The table of escapes: per kind of output, which characters of input it escapes and how.
#include <quib/cmdline/escape.h>

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>

#include "cmdline/escaped_code_points.h"
#include "cmdline/utf8.h"

namespace quib::cmdline {
namespace {

using namespace std::string_view_literals;

/// How a row writes a character that it escapes by its number.
enum class Number : std::uint8_t {
  Braced,  ///< `\u{1b}`: lower-case hex, no leading zeros
  Json,    ///< `\u001b`: four lower-case hex digits
};

/// How a row writes a byte sequence that is not well-formed UTF-8.
enum class IllFormed : std::uint8_t {
  Replaced,  ///< one U+FFFD for each maximal ill-formed subpart
  Bytes,     ///< each byte as `\xFF`, upper-case hex
};

/// One row of the table. Every row escapes C0, DEL and C1 but the controls it `keeps` as
/// the format's own; `named` lists the ASCII characters written as a backslash and a
/// letter, in pairs (the character, its letter).
struct Row {
  std::string_view keeps;
  std::string_view named;
  Number number;
  IllFormed ill_formed;
  bool invisible;  ///< also the code points that would not show as themselves
};

// Indexed by Escaping.
constexpr std::array<Row, 5> rows{{
    {"", "\tt\nn\rr\0000"sv, Number::Braced, IllFormed::Replaced, false},         // Message
    {"\n", "\tt\rr\0000"sv, Number::Braced, IllFormed::Replaced, false},          // Lines
    {"", "\\\\\tt\nn\rr\0000"sv, Number::Braced, IllFormed::Replaced, false},     // OneLine
    {"", "\"\"\\\\\tt\nn\rr\0000"sv, Number::Braced, IllFormed::Bytes, true},     // Quoted
    {"", "\"\"\\\\\bb\ff\nn\rr\tt"sv, Number::Json, IllFormed::Replaced, false},  // Json
}};

/// What a row does with one ASCII byte: nothing (0), escape it by number (1), keep it as
/// the format's own (2), or write a backslash and this letter.
constexpr char itself = 0;
constexpr char by_number = 1;
constexpr char kept = 2;
using AsciiActions = std::array<char, 128>;

constexpr AsciiActions ascii_actions(const Row& row) {
  AsciiActions actions{};
  for (std::size_t c = 0; c < 0x20; ++c) actions.at(c) = by_number;
  actions.at(0x7F) = by_number;
  for (std::size_t i = 0; i + 1 < row.named.size(); i += 2) {
    actions.at(static_cast<unsigned char>(row.named[i])) = row.named[i + 1];
  }
  for (const char c : row.keeps) actions.at(static_cast<unsigned char>(c)) = kept;
  return actions;
}

constexpr std::array<AsciiActions, rows.size()> actions_by_row{ascii_actions(rows[0]), ascii_actions(rows[1]),
                                                               ascii_actions(rows[2]), ascii_actions(rows[3]),
                                                               ascii_actions(rows[4])};

// The table's own promise: every row escapes all of C0 and DEL, but for the line feed a
// row of several lines keeps.
constexpr bool rows_escape_controls() {
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const AsciiActions& actions = actions_by_row.at(r);
    for (std::size_t c = 0; c < 0x20; ++c) {
      const bool line_feed_kept = r == static_cast<std::size_t>(Escaping::Lines) && c == '\n';
      if (actions.at(c) == itself || (actions.at(c) == kept && !line_feed_kept)) return false;
    }
    if (actions.at(0x7F) != by_number) return false;
  }
  return true;
}
static_assert(rows_escape_controls(), "a row of the table lets a control character through");

void write_number(std::string& out, std::uint32_t code_point, Number form) {
  constexpr std::string_view hex = "0123456789abcdef";
  if (form == Number::Json) {
    // Only controls are escaped by number in JSON, all below U+0100.
    out += "\\u00";
    out += hex[(code_point >> 4U) & 0xFU];
    out += hex[code_point & 0xFU];
    return;
  }
  std::array<char, 8> digits{};
  auto* const end = std::to_chars(digits.data(), digits.data() + digits.size(), code_point, 16).ptr;
  out += "\\u{";
  out.append(digits.data(), end);
  out += '}';
}

void write_ill_formed(std::string& out, std::string_view bytes, IllFormed form) {
  if (form == IllFormed::Replaced) {
    out += "\xEF\xBF\xBD";
    return;
  }
  constexpr std::string_view hex = "0123456789ABCDEF";
  for (const char b : bytes) {
    const auto byte = static_cast<unsigned char>(b);
    out += "\\x";
    out += hex[byte >> 4U];
    out += hex[byte & 0xFU];
  }
}

}  // namespace

void append_escaped(std::string& out, std::string_view text, Escaping escaping) {
  const auto index = static_cast<std::size_t>(escaping);
  const Row& row = rows.at(index);
  const AsciiActions& ascii = actions_by_row.at(index);
  out.reserve(out.size() + text.size());
  std::size_t run = 0;  // characters that stand for themselves are copied in runs
  std::size_t at = 0;
  while (at < text.size()) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x80) {
      const char action = ascii.at(c);
      if (action != itself && action != kept) {
        out.append(text.substr(run, at - run));
        if (action == by_number) {
          write_number(out, c, row.number);
        } else {
          out += '\\';
          out += action;
        }
        run = at + 1;
      }
      ++at;
      continue;
    }
    const detail::Utf8Char decoded = detail::utf8_decode(text, at);
    const auto code_point = static_cast<std::uint32_t>(decoded.code_point);
    const bool c1 = code_point < 0xA0;
    if (decoded.valid && !c1 && !(row.invisible && detail::is_escaped_code_point(code_point))) {
      at += decoded.length;
      continue;
    }
    out.append(text.substr(run, at - run));
    if (decoded.valid) {
      write_number(out, code_point, row.number);
    } else {
      write_ill_formed(out, text.substr(at, decoded.length), row.ill_formed);
    }
    at += decoded.length;
    run = at;
  }
  out.append(text.substr(run));
}

void append_quoted(std::string& out, std::string_view word) {
  out += '\'';
  append_escaped(out, word, Escaping::Message);
  out += '\'';
}

}  // namespace quib::cmdline
