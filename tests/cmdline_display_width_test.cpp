// How many columns a text takes on a terminal: the widths a real terminal gave a table of
// texts, and where a text is cut to fit a number of columns.
#include "cmdline/display_width.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

namespace {

using quib::cmdline::detail::offset_of_width;
using quib::cmdline::detail::text_width;

struct Measured {
  std::string_view what;
  std::string_view text;
  std::size_t columns;
};

// Each text's columns as tmux 3.3a (80 columns, C.UTF-8) showed them: the column its
// cursor stood at after printing the text at the start of an empty line.
const std::vector<Measured> measured = {
    {"ASCII", "help", 4},
    {"Latin, precomposed", "caf\u00e9", 4},
    {"Latin, a combining acute", "cafe\u0301", 4},
    {"combining ring and diaeresis", "A\u030angstro\u0308m", 8},
    {"two marks on one letter", "a\u0301\u0323", 1},
    {"marks between letters", "q\u0307\u0323x", 2},
    {"Greek with a tonos", "\u03a9\u03bc\u03ad\u03b3\u03b1", 5},
    {"Cyrillic", "\u041f\u0440\u0438\u0432\u0435\u0442", 6},
    {"punctuation of ambiguous width", "\u2192\u2014\u2026", 3},
    {"CJK", "\u65e5\u672c", 4},
    {"CJK and kana", "\u65e5\u672c\u8a9e\u306e\u30d8\u30eb\u30d7", 14},
    {"CJK beside ASCII", "\u4e2d\u6587 text", 9},
    {"Hangul syllables", "\ud55c\uad6d\uc5b4", 6},
    {"Hangul jamo making one syllable", "\u1112\u1161\u11ab", 2},
    {"halfwidth katakana", "\uff76\uff80\uff76\uff85", 4},
    {"fullwidth Latin", "\uff21\uff22\uff23", 6},
    {"a hexagram beside the CJK blocks", "\u4dc0", 2},
    {"Devanagari with vowel signs and a virama", "\u0928\u092e\u0938\u094d\u0924\u0947", 4},
    {"Thai with marks above", "\u0e2a\u0e27\u0e31\u0e2a\u0e14\u0e35", 4},
    {"Hebrew with points", "\u05e9\u05c1\u05b8\u05dc\u05d5\u05b9\u05dd", 4},
    {"an Arabic number sign, which shows", "\u0600", 1},
    {"an emoji", "\U0001F600", 2},
    {"an emoji beside a letter", "\U0001F680x", 3},
    {"a watch, wide by default", "\u231a", 2},
    {"a smiley shown as text", "\u263a", 1},
    {"a heart with the emoji selector", "\u2764\ufe0f", 1},
    {"a flag: two regional indicators", "\U0001F1EB\U0001F1F7", 2},
    {"a thumb with a skin tone", "\U0001F44D\U0001F3FD", 4},
    {"a family: emoji joined by zero width joiners", "\U0001F468\u200d\U0001F469\u200d\U0001F467", 2},
    {"a woman at a computer", "\U0001F469\u200d\U0001F4BB", 2},
    {"a rainbow flag", "\U0001F3F3\ufe0f\u200d\U0001F308", 1},
    {"two faces joined", "\U0001F600\u200d\U0001F600", 2},
    {"a joiner between letters joins nothing", "a\u200db", 2},
    {"a zero width space", "a\u200bb", 2},
    {"a soft hyphen, which shows", "\u00ad", 1},
};

TEST(DisplayWidth, TextsTakeTheColumnsATerminalGaveThem) {
  for (const Measured& row : measured) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(text_width(row.text), row.columns);
  }
  // Controls take no column, an ill-formed byte the one of the U+FFFD it is shown as.
  EXPECT_EQ(text_width("a\tb\x7f\r"), 2U);
  EXPECT_EQ(text_width("a\xff"
                       "b"),
            3U);
  EXPECT_EQ(text_width(""), 0U);
}

TEST(DisplayWidth, ACutFitsTheColumnsAndKeepsWhatIsDrawnOverAChar) {
  struct Row {
    std::string_view what;
    std::string_view text;
    std::size_t columns;
    std::string_view kept;
  };
  const std::vector<Row> rows = {
      {"ASCII", "help me", 4, "help"},
      {"all of it", "help", 9, "help"},
      {"nothing", "help", 0, ""},
      {"a wide character never halved", "\u65e5\u672c\u8a9e", 3, "\u65e5"},
      {"wide characters that fit", "\u65e5\u672c\u8a9e", 4, "\u65e5\u672c"},
      {"a mark stays with its letter", "e\u0301x", 1, "e\u0301"},
      {"a joined sequence is whole or not at all", "\U0001F469\u200d\U0001F4BB!", 1, ""},
      {"a joined sequence that fits", "\U0001F469\u200d\U0001F4BB!", 2, "\U0001F469\u200d\U0001F4BB"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::size_t cut = offset_of_width(row.text, row.columns);
    EXPECT_EQ(row.text.substr(0, cut), row.kept);
    EXPECT_LE(text_width(row.text.substr(0, cut)), row.columns);
  }
}

#if defined(__GLIBC__)
// The C library's wcwidth, which terminals such as tmux ask, is a count made apart from
// ICU's tables: every code point it gives a width counts the same here.
TEST(DisplayWidth, EachCodePointCountsAsTheCLibraryCountsIt) {
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
  std::size_t compared = 0;
  for (char32_t cp = 0x20; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const int theirs = ::wcwidth(static_cast<wchar_t>(cp));
    if (theirs < 0) continue;  // no printable character to it
    ++compared;
    ASSERT_EQ(quib::cmdline::detail::code_point_width(cp), static_cast<std::size_t>(theirs))
        << "U+" << std::hex << static_cast<unsigned>(cp);
  }
  std::setlocale(LC_CTYPE, "C");
  // Most of Unicode's planes hold printable characters to it; none was skipped wholesale.
  EXPECT_GT(compared, 200000U);
}
#endif

}  // namespace
