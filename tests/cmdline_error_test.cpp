// Error values: kind names, completion against a command, the one-line text form, and
// the exact rendered text of each kind as the parser produces it.
#include <quib/cmdline/error.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <quib/cmdline/parse.h>
#include "cmdline_test_grammar.h"

namespace {

using quib::cmdline::ErrorKind;
using quib::cmdline::ParseError;

TEST(Error, KindNamesAreTheEnumeratorNames) {
  const std::vector<std::pair<ErrorKind, std::string_view>> rows = {
      {ErrorKind::InvalidSubcommand, "InvalidSubcommand"},
      {ErrorKind::UnknownArgument, "UnknownArgument"},
      {ErrorKind::MissingRequiredArgument, "MissingRequiredArgument"},
      {ErrorKind::MissingSubcommand, "MissingSubcommand"},
      {ErrorKind::InvalidValue, "InvalidValue"},
      {ErrorKind::ValueValidation, "ValueValidation"},
      {ErrorKind::InvalidUtf8, "InvalidUtf8"},
      {ErrorKind::ArgumentConflict, "ArgumentConflict"},
      {ErrorKind::DisplayHelp, "DisplayHelp"},
      {ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand, "DisplayHelpOnMissingArgumentOrSubcommand"},
      {ErrorKind::DisplayVersion, "DisplayVersion"},
  };
  for (const auto& [kind, name] : rows) {
    SCOPED_TRACE(name);
    EXPECT_EQ(quib::cmdline::kind_name(kind), name);
  }
}

TEST(Error, CompleteAddsUsageAndHintOnce) {
  const auto tree = cmdline_test::make_tool();
  ParseError e(ErrorKind::MissingSubcommand, "a subcommand is required but one was not provided");
  EXPECT_FALSE(e.is_completed());
  EXPECT_EQ(e.message(), "a subcommand is required but one was not provided");
  e.complete(tree);
  EXPECT_TRUE(e.is_completed());
  const std::string expected =
      "error: a subcommand is required but one was not provided\n\n"
      "Usage: tool [COMMAND]\n\n"
      "For more information, try '--help'.\n";
  EXPECT_EQ(e.message(), expected);
  e.complete(tree);
  EXPECT_EQ(e.message(), expected);
  EXPECT_EQ(e.kind(), ErrorKind::MissingSubcommand);
}

TEST(Error, CompleteUsesThePathGiven) {
  const auto tree = cmdline_test::make_tool();
  const quib::cmdline::Command* remote = tree.find_subcommand("remote");
  ASSERT_NE(remote, nullptr);
  ParseError e(ErrorKind::InvalidSubcommand, "the subcommand 'x' wasn't recognized");
  e.complete(*remote, "tool remote");
  EXPECT_EQ(e.message(),
            "error: the subcommand 'x' wasn't recognized\n\n"
            "Usage: tool remote <COMMAND>\n\n"
            "For more information, try '--help'.\n");
}

TEST(Error, TextFormIsOneLine) {
  struct Row {
    std::string message;
    std::string_view expected;
  };
  const std::vector<Row> rows = {
      {"plain", "InvalidValue: plain"},
      {"ends in a break\n", "InvalidValue: ends in a break"},
      {"two\n\nbreaks\n\n", R"(InvalidValue: two\n\nbreaks\n)"},
      {"back\\slash, tab\t, cr\r", R"(InvalidValue: back\\slash, tab\t, cr\r)"},
      {"", "InvalidValue: "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.message);
    EXPECT_EQ(ParseError(ErrorKind::InvalidValue, row.message).text_form(), row.expected);
  }
}

struct Rendered {
  std::vector<std::string_view> words;
  ErrorKind kind;
  std::string_view text;
};

std::string hint(std::string_view usage) {
  return "\n\n" + std::string(usage) + "\n\nFor more information, try '--help'.\n";
}

TEST(Error, ParserMessagesAreRenderedExactly) {
  const std::string fetch = hint("Usage: tool fetch [OPTIONS] <URL> [DEST]");
  const std::string note = hint("Usage: tool note [OPTIONS] <ID> [WORDS]...");
  const std::string root = hint("Usage: tool [COMMAND]");
  const std::vector<std::pair<Rendered, std::string>> rows = {
      {{{"fetc"},
        ErrorKind::InvalidSubcommand,
        "error: unrecognized subcommand 'fetc'\n\n"
        "  tip: a similar subcommand exists: 'fetch'"},
       root},
      {{{"\xff"
         "ab"},
        ErrorKind::InvalidSubcommand,
        "error: unrecognized subcommand '\xef\xbf\xbd"
        "ab'"},
       root},
      {{{"help", "remote", "nope"}, ErrorKind::InvalidSubcommand, "error: unrecognized subcommand 'nope'"},
       hint("Usage: tool remote <COMMAND>")},
      {{{"fetch", "a", "b", "--force"}, ErrorKind::UnknownArgument, "error: unexpected argument '--force' found"},
       fetch},
      {{{"fetch", "a", "b", "-\xc3\xa9"}, ErrorKind::UnknownArgument, "error: unexpected argument '-\xc3\xa9' found"},
       fetch},
      {{{"fetch", "a", "b", "c"}, ErrorKind::UnknownArgument, "error: unexpected argument 'c' found"}, fetch},
      {{{"remote", "add"},
        ErrorKind::MissingRequiredArgument,
        "error: the following required arguments were not provided:\n  <NAME>\n  <URL>"},
       hint("Usage: tool remote add <NAME> <URL>")},
      {{{"export"},
        ErrorKind::MissingRequiredArgument,
        "error: the following required arguments were not provided:\n  <--json|--csv>"},
       hint("Usage: tool export <--json|--csv>")},
      {{{"remote", "--"},
        ErrorKind::MissingSubcommand,
        "error: 'tool remote' requires a subcommand but one was not provided\n  [subcommands: add, remove, help]"},
       hint("Usage: tool remote <COMMAND>")},
      {{{"fetch", "a", "--retries"},
        ErrorKind::InvalidValue,
        "error: a value is required for '--retries <RETRIES>' but none was supplied"},
       fetch},
      {{{"fetch", "a", "--quiet=yes"},
        ErrorKind::InvalidValue,
        "error: unexpected value 'yes' for '--quiet' found; no more were expected"},
       fetch},
      {{{"sync", "--file="},
        ErrorKind::InvalidValue,
        "error: a value is required for '--file <FILE>' but none was supplied"},
       hint("Usage: tool sync [OPTIONS]")},
      {{{"fetch", "a", "--retries", "soon"},
        ErrorKind::ValueValidation,
        "error: invalid value 'soon' for '--retries <RETRIES>': invalid digit found in string"},
       fetch},
      {{{"fetch", "a", "--retries", "4294967296"},
        ErrorKind::ValueValidation,
        "error: invalid value '4294967296' for '--retries <RETRIES>': number too large to fit in target type"},
       fetch},
      {{{"note", "x"},
        ErrorKind::ValueValidation,
        "error: invalid value 'x' for '<ID>': invalid digit found in string"},
       note},
      {{{"note", "1", "-m", "\xff"},
        ErrorKind::InvalidUtf8,
        "error: invalid UTF-8 was detected in one or more arguments"},
       note},
      {{{"list", "--all", "--offline"},
        ErrorKind::ArgumentConflict,
        "error: the argument '--offline' cannot be used with '--all'"},
       hint("Usage: tool list [OPTIONS] [MODE]")},
      {{{"export", "--csv", "--json"},
        ErrorKind::ArgumentConflict,
        "error: the argument '--json' cannot be used with '--csv'"},
       hint("Usage: tool export <--json|--csv>")},
      {{{"fetch", "a", "-q", "-q"},
        ErrorKind::ArgumentConflict,
        "error: the argument '--quiet' cannot be used multiple times"},
       fetch},
      {{{"remote", "add", "--help"},
        ErrorKind::DisplayHelp,
        "Add a remote\n\n"
        "Usage: tool remote add <NAME> <URL>\n\n"
        "Arguments:\n"
        "  <NAME>\n"
        "  <URL>\n\n"
        "Options:\n"
        "  -h, --help  Print help\n"},
       ""},
      {{{"help", "help"},
        ErrorKind::DisplayHelp,
        "Print this message or the help of the given subcommand(s)\n\n"
        "Usage: tool help [COMMAND]...\n\n"
        "Arguments:\n"
        "  [COMMAND]...  Print help for the subcommand(s)\n\n"
        "Options:\n"
        "  -h, --help  Print help\n"},
       ""},
      {{{"remote"},
        ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand,
        "Manage remotes\n\n"
        "Usage: tool remote <COMMAND>\n\n"
        "Commands:\n"
        "  add     Add a remote\n"
        "  remove  Remove a remote\n"
        "  help    Print this message or the help of the given subcommand(s)\n\n"
        "Options:\n"
        "  -h, --help  Print help\n"},
       ""},
      {{{"-V"}, ErrorKind::DisplayVersion, "tool 2.4.1\n"}, ""},
  };
  const auto tree = cmdline_test::make_tool();
  for (const auto& [row, tail] : rows) {
    std::vector<std::string> words{"tool"};
    for (const std::string_view w : row.words) words.emplace_back(w);
    SCOPED_TRACE(words.back());
    auto result = quib::cmdline::parse(tree, words);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(quib::cmdline::kind_name(result.error().kind()), quib::cmdline::kind_name(row.kind));
    EXPECT_EQ(result.error().message(), std::string(row.text) + tail);
  }
}

TEST(Error, BareHelpEqualsTheHelpFlagsHelp) {
  const auto tree = cmdline_test::make_tool();
  auto bare = quib::cmdline::parse(tree, std::vector<std::string>{"tool"});
  auto flag = quib::cmdline::parse(tree, std::vector<std::string>{"tool", "--help"});
  auto command = quib::cmdline::parse(tree, std::vector<std::string>{"tool", "help"});
  ASSERT_FALSE(bare.has_value());
  ASSERT_FALSE(flag.has_value());
  ASSERT_FALSE(command.has_value());
  EXPECT_EQ(bare.error().message(), flag.error().message());
  EXPECT_EQ(command.error().message(), flag.error().message());
  EXPECT_TRUE(bare.error().message().starts_with("Move entries between places\n\nUsage: tool [COMMAND]\n"));
}

}  // namespace
