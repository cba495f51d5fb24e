// Styled and narrowed rendering: the styles only add escape sequences to the plain text,
// they mark what they should, and a narrower width wraps every help within it.
#include <quib/cmdline/style.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <quib/cli/grammar.h>
#include <quib/cmdline/parse.h>
#include <quib/cmdline/render.h>
#include "cmdline/utf8.h"
#include "cmdline_test_grammar.h"
#include "terminal_text.h"

namespace {

using terminal_text::widest_line;
using terminal_text::without_escapes;

using quib::cmdline::Command;
using quib::cmdline::RenderOptions;

constexpr RenderOptions styled{.styled = true};

/// Every command of a tree with the words leading to it, hidden ones included.
void collect(const Command& command, const std::string& path,
             std::vector<std::pair<const Command*, std::string>>& out) {
  out.emplace_back(&command, path);
  for (const Command& sub : command.get_subcommands()) collect(sub, path + " " + std::string(sub.name()), out);
}

TEST(Style, StyledHelpOfEveryQuibCommandIsThePlainHelpWithEscapes) {
  const Command root = quib::cli::root_command();
  std::vector<std::pair<const Command*, std::string>> commands;
  collect(root, "quib", commands);
  ASSERT_GT(commands.size(), 40U);
  for (const auto& [command, path] : commands) {
    for (const bool long_form : {false, true}) {
      SCOPED_TRACE(path + (long_form ? " --help" : " -h"));
      const std::string plain = quib::cmdline::render_help(*command, path, long_form);
      const std::string shown = quib::cmdline::render_help(*command, path, long_form, styled);
      EXPECT_NE(shown, plain);
      EXPECT_EQ(without_escapes(shown), plain);
      // A width of 100 or more is the plain text's own.
      EXPECT_EQ(quib::cmdline::render_help(*command, path, long_form, {.width = 250}), plain);
    }
  }
}

TEST(Style, StyledRefusalsAreThePlainOnesWithEscapes) {
  const std::vector<std::vector<std::string>> lines{
      {"quib", "lve"},                     // a tip suggesting a command
      {"quib", "list", "--verbos"},        // a tip suggesting an option
      {"quib", "send"},                    // missing required arguments
      {"quib", "live", "signoff", "-x"},   // unknown short option
      {"quib", "poll", "A", "--timeout"},  // a value missing
      {"quib", "--version"},
      {"quib", "help", "live", "nosuch"},
      {"quib", "live"},
      {"quib"},
  };
  for (const auto& line : lines) {
    std::string joined;
    for (const std::string& word : line) joined += word + " ";
    SCOPED_TRACE(joined);
    const auto refused = quib::cli::parse_args(line);
    ASSERT_FALSE(refused.has_value());
    const std::string shown = refused.error().render(styled);
    EXPECT_NE(shown.find('\x1b'), std::string::npos);
    EXPECT_EQ(without_escapes(shown), refused.error().message());
  }
}

TEST(Style, MarksHeadingsNamesErrorsAndTips) {
  const Command tree = cmdline_test::make_tool();
  const std::vector<std::string> remote{"tool", "remote", "-h"};
  const auto help = quib::cmdline::parse(tree, remote);
  ASSERT_FALSE(help.has_value());
  EXPECT_EQ(help.error().render(styled),
            "Manage remotes\n"
            "\n"
            "\x1b[1;4mUsage:\x1b[0m \x1b[1mtool remote\x1b[0m <COMMAND>\n"
            "\n"
            "\x1b[1;4mCommands:\x1b[0m\n"
            "  \x1b[1madd\x1b[0m     Add a remote\n"
            "  \x1b[1mremove\x1b[0m  Remove a remote\n"
            "  \x1b[1mhelp\x1b[0m    Print this message or the help of the given subcommand(s)\n"
            "\n"
            "\x1b[1;4mOptions:\x1b[0m\n"
            "  \x1b[1m-h\x1b[0m, \x1b[1m--help\x1b[0m  Print help\n");

  const std::vector<std::string> typo{"tool", "fetch", "u", "--retrys", "2"};
  const auto error = quib::cmdline::parse(tree, typo);
  ASSERT_FALSE(error.has_value());
  EXPECT_EQ(error.error().render(styled),
            "\x1b[1;31merror:\x1b[0m unexpected argument '--retrys' found\n"
            "\n"
            "  \x1b[1;36mtip:\x1b[0m a similar argument exists: '\x1b[32m--retries\x1b[0m'\n"
            "\n"
            "\x1b[1;4mUsage:\x1b[0m \x1b[1mtool fetch\x1b[0m [OPTIONS] <URL> [DEST]\n"
            "\n"
            "For more information, try '\x1b[1m--help\x1b[0m'.\n");
}

TEST(Style, NarrowerHelpWrapsEveryLineWithinItsWidth) {
  const Command root = quib::cli::root_command();
  std::vector<std::pair<const Command*, std::string>> commands;
  collect(root, "quib", commands);
  for (const std::size_t width : {40U, 60U, 80U, 99U}) {
    for (const auto& [command, path] : commands) {
      SCOPED_TRACE(path + " at " + std::to_string(width) + " columns");
      const std::string narrow = quib::cmdline::render_help(*command, path, true, {.width = width});
      EXPECT_LE(widest_line(narrow), width) << narrow;
      // Styles change no break.
      EXPECT_EQ(without_escapes(quib::cmdline::render_help(*command, path, true, {.styled = true, .width = width})),
                narrow);
    }
  }
  // The same words as at 100 columns, only broken elsewhere.
  EXPECT_EQ(terminal_text::words_of(quib::cmdline::render_help(root, {}, true, {.width = 50})),
            terminal_text::words_of(quib::cmdline::render_help(root, {}, true)));
}

}  // namespace
