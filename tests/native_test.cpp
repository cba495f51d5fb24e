// What the system hands a program, as the engine turns it into UTF-8: the command line's
// words and paths, and the standard streams' bytes. On Windows, the wide command line
// split by Windows' own rules.
#include <quib/cmdline/native.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/native.h"

namespace {

using Words = std::vector<std::string>;

TEST(Native, APathKeepsItsUtf8SpellingBothWays) {
  const std::vector<std::string> spellings{"body.txt", "Gr\u00fc\u00dfe.txt", "\u65e5\u672c/\u8a9e.txt",
                                           "emoji \U0001F600.txt", "a b/c-d_e.f"};
  for (const std::string& spelling : spellings) {
    SCOPED_TRACE(spelling);
    const std::filesystem::path path = quib::cmdline::path_from_utf8(spelling);
    EXPECT_EQ(quib::cmdline::utf8_of(path), spelling);
    // The same path as the standard library spells it from UTF-8.
    EXPECT_EQ(path, std::filesystem::path(std::u8string(spelling.begin(), spelling.end())));
  }
}

TEST(Native, AnIllFormedPathIsKeptWherePathsAreBytesAndReplacedElsewhere) {
  const std::string spelling =
      "a\xff"
      "b\xe2\x82";
  const std::string back = quib::cmdline::utf8_of(quib::cmdline::path_from_utf8(spelling));
  EXPECT_EQ(back, quib::cmdline::paths_are_bytes ? spelling : "a\uFFFDb\uFFFD");
}

TEST(Native, WordsOfTheCommandLineAreArgvWherePathsAreBytes) {
  if constexpr (!quib::cmdline::paths_are_bytes) GTEST_SKIP() << "Windows reads its own command line";
  const std::array<const char*, 4> argv{"prog", "h\xc3\xa9llo", "", "\xff"};
  EXPECT_EQ(quib::cmdline::command_line_words(static_cast<int>(argv.size()), argv.data()),
            (Words{"prog", "h\xc3\xa9llo", "", "\xff"}));
  EXPECT_EQ(quib::cmdline::command_line_words(0, argv.data()), Words{});
}

#ifdef _WIN32
// The words Windows' own rules make of a wide command line: spaces and tabs separate,
// double quotes group, 2n backslashes before a quote are n backslashes and the quote
// groups, 2n+1 are n and a literal quote, and backslashes before anything else are
// themselves; the program's name is read up to its closing quote, backslashes and all.
TEST(Native, WindowsWideCommandLineWordsInUtf8) {
  struct Row {
    const wchar_t* line;
    Words words;
  };
  const std::vector<Row> rows{
      {L"quib.exe send lead hello", {"quib.exe", "send", "lead", "hello"}},
      {L"quib.exe send lead \"h\u00e9llo w\u00f6rld\"", {"quib.exe", "send", "lead", "h\u00e9llo w\u00f6rld"}},
      {L"q \u65e5\u672c\u8a9e \u4e2d\u6587", {"q", "\u65e5\u672c\u8a9e", "\u4e2d\u6587"}},
      {L"q \U0001F600 x\U0001F426y", {"q", "\U0001F600", "x\U0001F426y"}},
      {L"q \"\" x \"\"", {"q", "", "x", ""}},
      {L"q\tsend \t a", {"q", "send", "a"}},
      {L"q a\\b C:\\dir\\ \\\\server\\share", {"q", "a\\b", "C:\\dir\\", "\\\\server\\share"}},
      {L"q \"a\\\"b\" c\\\"d", {"q", "a\"b", "c\"d"}},
      {L"q a\\\\\"b c\" d", {"q", "a\\b c", "d"}},
      {L"q \"C:\\dir\\\\\" x", {"q", "C:\\dir\\", "x"}},
      {L"q a\\\\\\\"b", {"q", "a\\\"b"}},
      {L"q ab\"c d\"e f", {"q", "abc de", "f"}},
      {L"\"C:\\Program Files\\quib\\quib.exe\" live start", {"C:\\Program Files\\quib\\quib.exe", "live", "start"}},
      {L"C:\\quib\\quib.exe --message-file \"Gr\u00fc\u00dfe.txt\"",
       {"C:\\quib\\quib.exe", "--message-file", "Gr\u00fc\u00dfe.txt"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(row.line)));
    EXPECT_EQ(quib::cmdline::detail::words_of_command_line(row.line), row.words);
  }
}

TEST(Native, WindowsLoneSurrogateIsReplaced) {
  const std::wstring line = std::wstring(L"q a") + static_cast<wchar_t>(0xD800) + L"b " + static_cast<wchar_t>(0xDC00);
  EXPECT_EQ(quib::cmdline::detail::words_of_command_line(line.c_str()), (Words{"q", "a\uFFFDb", "\uFFFD"}));
}

TEST(Native, WindowsTheProgramsWordsAreItsOwnCommandLine) {
  // The test runner's own command line, whatever argv says.
  const std::array<const char*, 2> argv{"not", "these"};
  const Words words = quib::cmdline::command_line_words(static_cast<int>(argv.size()), argv.data());
  ASSERT_FALSE(words.empty());
  EXPECT_NE(words.front(), "not");
  EXPECT_NE(words.front().find("cmdline_test"), std::string::npos) << words.front();
}
#endif

}  // namespace
