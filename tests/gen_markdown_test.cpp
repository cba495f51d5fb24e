// The Markdown reference: its exact layout once, escaping of texts that Markdown would
// read as markup, and what stays out (hidden commands, aliases).
#include "pages/markdown.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/utf8.h"
#include "cmdline_test_grammar.h"

namespace {

using quib::cmdline::Arg;
using quib::cmdline::Command;
using quib::cmdline::ValueType;

constexpr std::array<std::string_view, 1> slow_conflicts{"fast"};

TEST(Markdown, WritesContentsThenEachCommand) {
  Command root("t");
  root.about("Tiny").version("1.0").help_when_bare();
  root.subcommand(Command("go")
                      .about("Go somewhere")
                      .arg(Arg("place").value_name("PLACE").required())
                      .arg(Arg("fast").long_name("fast").short_name('f').value_type(ValueType::Flag).help("Hurry"))
                      .arg(Arg("slow").long_name("slow").value_type(ValueType::Flag).conflicts_with(slow_conflicts))
                      .arg(Arg("steps")
                               .long_name("steps")
                               .value_name("N")
                               .value_type(ValueType::U32)
                               .default_value("1")
                               .help("How many")));
  root.subcommand(Command("old").about("Hidden: gone").hidden());
  EXPECT_EQ(quib::pages::markdown_reference(root),
            "# t command reference\n"
            "\n"
            "<!-- Written from the command tree the parser uses; do not edit by hand. -->\n"
            "\n"
            "## Contents\n"
            "\n"
            "- [t](#t)\n"
            "  - [t go](#t-go)\n"
            "\n"
            "## t\n"
            "\n"
            "Tiny\n"
            "\n"
            "```text\n"
            "Usage: t [COMMAND]\n"
            "```\n"
            "\n"
            "Version: `1.0`\n"
            "\n"
            "**Commands**\n"
            "\n"
            "| Command | Description |\n"
            "|---|---|\n"
            "| [`go`](#t-go) | Go somewhere |\n"
            "| `help` | Print this message or the help of the given subcommand(s) |\n"
            "\n"
            "**Options**\n"
            "\n"
            "| Option | Description |\n"
            "|---|---|\n"
            "| `-h`, `--help` | Print help |\n"
            "| `-V`, `--version` | Print version |\n"
            "\n"
            "## t go\n"
            "\n"
            "Go somewhere\n"
            "\n"
            "```text\n"
            "Usage: t go [OPTIONS] <PLACE>\n"
            "```\n"
            "\n"
            "**Arguments**\n"
            "\n"
            "| Argument | Description |\n"
            "|---|---|\n"
            "| `<PLACE>` | Required. |\n"
            "\n"
            "**Options**\n"
            "\n"
            "| Option | Description |\n"
            "|---|---|\n"
            "| `-f`, `--fast` | Hurry<br>Cannot be used with `--slow`. |\n"
            "| `--slow` | Cannot be used with `-f`, `--fast`. |\n"
            "| `--steps <N>` | How many<br>A whole number from 0 to 4294967295.<br>Default: `1`. |\n"
            "| `-h`, `--help` | Print help |\n");
}

TEST(Markdown, EscapesTextsThatWouldReadAsMarkup) {
  struct Row {
    std::string_view about;
    std::string_view want;  // the command's paragraph, then its cell in the parent's table
  };
  const std::vector<Row> rows = {
      {"a *b* _c_ `d`", R"(a \*b\* \_c\_ \`d\`)"},
      {"<new_id> & [link](x)", R"(\<new\_id\> \& \[link\](x))"},
      {R"(a | b ~c~ back\slash)", R"(a \| b \~c\~ back\\slash)"},
      {"# not a heading", "\\# not a heading"},
      {"- not a list", "\\- not a list"},
      {"1. not a list either", "1\\. not a list either"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.about);
    Command root("t");
    root.subcommand(Command("x").about(row.about));
    const std::string text = quib::pages::markdown_reference(root);
    EXPECT_NE(text.find("\n\n" + std::string(row.want) + "\n\n"), std::string::npos) << text;
  }
  // In a table cell a line break must not end the row.
  Command root("t");
  root.subcommand(Command("x").about("one\ntwo | three"));
  EXPECT_NE(quib::pages::markdown_reference(root).find("| one<br>two \\| three |"), std::string::npos);
}

TEST(Markdown, TextsThatAreNotUtf8ComeOutReplaced) {
  Command root("t");
  root.about("Bad \xff root");
  root.subcommand(Command("x").about("bad \xe2\x82 sub"));
  const std::string text = quib::pages::markdown_reference(root);
  EXPECT_TRUE(quib::cmdline::detail::is_valid_utf8(text)) << text;
  EXPECT_NE(text.find("Bad \xef\xbf\xbd root"), std::string::npos) << text;
  EXPECT_NE(text.find("bad \xef\xbf\xbd sub"), std::string::npos) << text;
}

TEST(Markdown, LeavesOutHiddenCommandsAndAliasesAndLinksEveryHeading) {
  const std::string text = quib::pages::markdown_reference(cmdline_test::make_tool());
  for (const std::string_view absent : {"debug-dump", "prune", "`pull`", "`rm`", "`delete`", "Hidden:"}) {
    EXPECT_EQ(text.find(absent), std::string::npos) << absent;
  }
  for (const std::string_view heading : {"## tool remote add\n", "## tool fetch\n", "## tool list\n"}) {
    EXPECT_NE(text.find(heading), std::string::npos) << heading;
  }
  EXPECT_NE(text.find("    - [tool remote add](#tool-remote-add)\n"), std::string::npos);
  EXPECT_NE(text.find("| `--retries <RETRIES>` | How many times to retry<br>A whole number from 0 to 4294967295.<br>"
                      "Default: `3`. |"),
            std::string::npos);
  EXPECT_NE(text.find("| `[WORDS]...` | Further words of the note<br>Optional.<br>Every word after the first value "
                      "belongs to this list, also a word that begins with a hyphen. |"),
            std::string::npos);
  EXPECT_NE(text.find("| `-m`, `--message <MESSAGE>` | A line of the note<br>May be given more than once. |"),
            std::string::npos);
}

constexpr std::array<std::string_view, 2> quick_conflicts{"secret", "slow"};
constexpr std::array<std::string_view, 1> help_alias{"help"};

// Trees quib does not have: a hidden argument in a conflict, and a tree's own `help`
// command, visible or hidden, which the parser prefers to the built-in one.
TEST(Markdown, NamesNoHiddenArgumentAndNoHelpCommandTheParserWouldNotRun) {
  Command hid("t");
  hid.arg(Arg("quick").long_name("quick").value_type(ValueType::Flag).conflicts_with(quick_conflicts))
      .arg(Arg("slow").long_name("slow").value_type(ValueType::Flag))
      .arg(Arg("secret").long_name("secret").value_type(ValueType::Flag).hidden());
  const std::string hid_text = quib::pages::markdown_reference(hid);
  EXPECT_NE(hid_text.find("| `--quick` | Cannot be used with `--slow`. |\n"), std::string::npos) << hid_text;
  EXPECT_EQ(hid_text.find("secret"), std::string::npos) << hid_text;

  Command own("t");
  own.subcommand(Command("help").about("My own help")).subcommand(Command("go").about("Go"));
  EXPECT_NE(quib::pages::markdown_reference(own).find("|---|---|\n"
                                                      "| [`help`](#t-help) | My own help |\n"
                                                      "| [`go`](#t-go) | Go |\n\n"),
            std::string::npos)
      << quib::pages::markdown_reference(own);
  Command own_hidden("t");
  own_hidden.subcommand(Command("assist").aliases(help_alias).hidden()).subcommand(Command("go").about("Go"));
  EXPECT_NE(quib::pages::markdown_reference(own_hidden).find("|---|---|\n| [`go`](#t-go) | Go |\n\n"),
            std::string::npos)
      << quib::pages::markdown_reference(own_hidden);
}

// A program's records, given as plain values: a command they name gets its record's
// type and, beside each argument shown, the member that holds it; a member that holds
// no argument (here the chosen command) stands beside the type, a hidden argument's
// nowhere; a command they do not name keeps the two-column tables.
TEST(Markdown, NamesEachCommandsRecordAndTheMemberOfEachArgument) {
  Command root("t");
  root.subcommand(Command("go")
                      .about("Go somewhere")
                      .arg(Arg("place").value_name("PLACE").required())
                      .arg(Arg("fast").long_name("fast").value_type(ValueType::Flag).help("Hurry"))
                      .arg(Arg("secret").long_name("secret").value_type(ValueType::Flag).hidden()));
  root.subcommand(Command("stay").about("Stay").arg(Arg("long").long_name("long").value_type(ValueType::Flag)));
  const std::vector<quib::pages::CommandRecord> records{
      {"", "t::Cli", {{"command", "command", "std::optional<t::Commands>"}}},
      {"go",
       "t::Go",
       {{"place", "place", "std::string"}, {"fast", "quick", "bool"}, {"secret", "secret", "bool"}, {"x", "x", "int"}}},
      {"nowhere", "t::Nowhere", {}},
  };
  const std::string text = quib::pages::markdown_reference(root, records);
  const auto section = [&](std::string_view heading) {
    const std::size_t begin = text.find(heading);
    return begin == std::string::npos ? std::string() : text.substr(begin, text.find("\n## ", begin + 1) - begin);
  };
  EXPECT_NE(section("## t\n").find("Record: `t::Cli`, holding `std::optional<t::Commands> command`\n\n**Commands**"),
            std::string::npos)
      << text;
  const std::string go = section("## t go\n");
  EXPECT_NE(go.find("```\n\nRecord: `t::Go`, holding `int x`\n\n**Arguments**\n\n"
                    "| Argument | Field | Description |\n|---|---|---|\n"
                    "| `<PLACE>` | `std::string place` | Required. |\n\n"
                    "**Options**\n\n"
                    "| Option | Field | Description |\n|---|---|---|\n"
                    "| `--fast` | `bool quick` | Hurry |\n"
                    "| `-h`, `--help` |  | Print help |\n"),
            std::string::npos)
      << go;
  EXPECT_EQ(go.find("secret"), std::string::npos) << go;
  const std::string stay = section("## t stay\n");
  EXPECT_EQ(stay.find("Record:"), std::string::npos) << stay;
  EXPECT_NE(stay.find("| Option | Description |\n|---|---|\n| `--long` |"), std::string::npos) << stay;
  EXPECT_EQ(text.find("Nowhere"), std::string::npos) << text;

  // Without records, no word of them.
  const std::string plain = quib::pages::markdown_reference(root);
  EXPECT_EQ(plain.find("Record"), std::string::npos) << plain;
  EXPECT_EQ(plain.find("Field"), std::string::npos) << plain;
}

}  // namespace
