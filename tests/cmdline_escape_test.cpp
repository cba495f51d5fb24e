// The table of escapes: each row's spelling of what it escapes, the promise every row
// keeps (no control character of the input comes out raw), and JSON read back.
#include <quib/cmdline/escape.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {

using quib::cmdline::Escaping;
using namespace std::string_literals;

constexpr std::array<Escaping, 5> every_row{Escaping::Message, Escaping::Lines, Escaping::OneLine, Escaping::Quoted,
                                            Escaping::Json};

std::string escaped(std::string_view text, Escaping escaping) {
  std::string out;
  quib::cmdline::append_escaped(out, text, escaping);
  return out;
}

TEST(Escape, EachRowSpellsWhatItEscapes) {
  struct Row {
    std::string text;
    Escaping escaping;
    std::string want;
  };
  const std::vector<Row> rows = {
      // Plain text, a backslash and non-ASCII letters stay as they are in a message.
      {"send x --from a\\b é €", Escaping::Message, "send x --from a\\b é €"},
      {"\x1b]0;PWNED\a", Escaping::Message, "\\u{1b}]0;PWNED\\u{7}"},
      {"a\tb\nc\rd"s + '\0' + "e", Escaping::Message, "a\\tb\\nc\\rd\\0e"},
      {"\b\x7f\xc2\x9b\xc2\x80\xc2\x9f\xc2\xa0", Escaping::Message, "\\u{8}\\u{7f}\\u{9b}\\u{80}\\u{9f}\xc2\xa0"},
      {"bad \xff\xc3 end", Escaping::Message, "bad \xEF\xBF\xBD\xEF\xBF\xBD end"},
      // Several lines: only the line feed is kept.
      {"a\nb\r\n\x1b[1A\tc", Escaping::Lines, "a\nb\\r\n\\u{1b}[1A\\tc"},
      // One line: the backslash is escaped too, so `\n` can only be a line break.
      {"a\\b\nc\x1b", Escaping::OneLine, "a\\\\b\\nc\\u{1b}"},
      {"\xf0\x9f", Escaping::OneLine, "\xEF\xBF\xBD"},
      // Quoted: the double quote, and what does not show as itself, by number; bad bytes kept.
      {"say \"hi\"\\", Escaping::Quoted, "say \\\"hi\\\"\\\\"},
      {"a\xe2\x80\x8b"
       "b\xc2\xa0"
       "c\xcc\x81",
       Escaping::Quoted, "a\\u{200b}b\\u{a0}c\\u{301}"},
      {"\x1b\xc2\x9b\x7f\xff\xe2\x82", Escaping::Quoted, "\\u{1b}\\u{9b}\\u{7f}\\xFF\\xE2\\x82"},
      {"\xc3\xa9\xf0\x9f\x98\x80", Escaping::Quoted, "\xc3\xa9\xf0\x9f\x98\x80"},
      // JSON: its own short escapes, four hex digits for the rest.
      {"\"\\\b\f\n\r\t/", Escaping::Json, "\\\"\\\\\\b\\f\\n\\r\\t/"},
      {"\x1b"s + '\0' + "\x7f\xc2\x9b\xc2\xa0", Escaping::Json, "\\u001b\\u0000\\u007f\\u009b\xc2\xa0"},
      {"x\xc0y", Escaping::Json, "x\xEF\xBF\xBDy"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(escaped(row.text, row.escaping), row.want);
  }
}

// Every C0 character, DEL and every C1 character, alone and between letters, through
// every row: nothing of it comes out raw but the line feed of a row of several lines.
TEST(Escape, NoRowLetsAControlThrough) {
  for (const Escaping row : every_row) {
    for (char32_t cp = 0; cp < 0xA0; ++cp) {
      if (cp >= 0x20 && cp < 0x7F) continue;
      std::string control;
      if (cp < 0x80) {
        control += static_cast<char>(cp);
      } else {
        control += static_cast<char>(0xC0 | (cp >> 6U));
        control += static_cast<char>(0x80 | (cp & 0x3FU));
      }
      for (const std::string& text : {control, "a" + control + "b"}) {
        const std::string out = escaped(text, row);
        SCOPED_TRACE(testing::Message() << "row " << static_cast<int>(row) << ", U+" << std::hex << +cp);
        for (std::size_t i = 0; i < out.size(); ++i) {
          const auto byte = static_cast<unsigned char>(out[i]);
          if (byte == '\n' && row == Escaping::Lines) continue;
          EXPECT_FALSE(byte < 0x20 || byte == 0x7F) << "raw byte at " << i << " of " << out;
          if (byte == 0xC2 && i + 1 < out.size()) {
            const auto next = static_cast<unsigned char>(out[i + 1]);
            EXPECT_FALSE(next >= 0x80 && next < 0xA0) << "raw C1 at " << i << " of " << out;
          }
        }
      }
    }
  }
}

// JSON's reader gives back the text, whatever controls it holds.
TEST(Escape, JsonReadsBackAsTheText) {
  std::string every_control;
  for (int c = 0; c < 0x20; ++c) every_control += static_cast<char>(c);
  every_control += "\x7f\xc2\x80\xc2\x9b\xc2\x9f \"quoted\" back\\slash é";
  for (const std::string& text : {every_control, "\x1b[1A\x1b[2K"s, ""s}) {
    const std::string json = '"' + escaped(text, Escaping::Json) + '"';
    SCOPED_TRACE(json);
    EXPECT_EQ(nlohmann::json::parse(json).get<std::string>(), text);
  }
}

TEST(Escape, QuotedWordsInMessages) {
  std::string out = "unrecognized subcommand ";
  quib::cmdline::append_quoted(out, "\x1b[2J");
  EXPECT_EQ(out, "unrecognized subcommand '\\u{1b}[2J'");
}

}  // namespace
