// Help, usage and version text: sections, alignment, wrapping and what stays hidden.
#include <quib/cmdline/render.h>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <quib/cmdline/parse.h>
#include "cmdline/doc_model.h"
#include "cmdline/message.h"
#include "cmdline/utf8.h"
#include "cmdline_test_grammar.h"

namespace {

using quib::cmdline::Arg;
using quib::cmdline::Command;
using quib::cmdline::ValueType;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t nl = text.find('\n', at);
    out.push_back(text.substr(at, nl - at));
    at = nl + 1;
  }
  return out;
}

std::string repeated_words(std::string_view word, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    if (i != 0) out += ' ';
    out += word;
  }
  return out;
}

TEST(Render, RootHelpListsVisibleCommandsWithHelpLast) {
  const auto tree = cmdline_test::make_tool();
  EXPECT_EQ(quib::cmdline::render_help(tree),
            "Move entries between places\n"
            "\n"
            "Usage: tool [COMMAND]\n"
            "\n"
            "Commands:\n"
            "  fetch   Fetch a resource from a URL\n"
            "  note    Attach a note to an entry\n"
            "  list    List entries\n"
            "  sync    Synchronise with the remote\n"
            "  export  Export entries\n"
            "  remote  Manage remotes\n"
            "  help    Print this message or the help of the given subcommand(s)\n"
            "\n"
            "Options:\n"
            "  -h, --help     Print help\n"
            "  -V, --version  Print version\n");
  const std::string help = quib::cmdline::render_help(tree);
  for (const std::string_view absent : {"debug-dump", "pull", "Hidden:"}) {
    EXPECT_EQ(help.find(absent), std::string::npos) << absent;
  }
}

TEST(Render, CommandHelpShowsArgumentsOptionsAndDefaults) {
  const auto tree = cmdline_test::make_tool();
  struct Row {
    std::string_view command;
    std::string_view expected;
  };
  const std::vector<Row> rows = {
      {"fetch",
       "Fetch a resource from a URL\n"
       "\n"
       "Usage: tool fetch [OPTIONS] <URL> [DEST]\n"
       "\n"
       "Arguments:\n"
       "  <URL>   Where to fetch from\n"
       "  [DEST]  Where to write it\n"
       "\n"
       "Options:\n"
       "      --retries <RETRIES>  How many times to retry [default: 3]\n"
       "      --limit <LIMIT>      Stop after this many bytes\n"
       "  -q, --quiet              Print nothing\n"
       "  -n, --dry-run            Only show what would be fetched\n"
       "  -h, --help               Print help\n"},
      {"note",
       "Attach a note to an entry\n"
       "\n"
       "Usage: tool note [OPTIONS] <ID> [WORDS]...\n"
       "\n"
       "Arguments:\n"
       "  <ID>        Entry number\n"
       "  [WORDS]...  Further words of the note\n"
       "\n"
       "Options:\n"
       "  -m, --message <MESSAGE>  A line of the note\n"
       "  -h, --help               Print help\n"},
      {"list",
       "List entries\n"
       "\n"
       "Usage: tool list [OPTIONS] [MODE]\n"
       "\n"
       "Arguments:\n"
       "  [MODE]  Layout of the list [default: short]\n"
       "\n"
       "Options:\n"
       "  -a, --all      Every entry\n"
       "      --offline  Only entries not reachable now\n"
       "  -v, --verbose\n"
       "  -h, --help     Print help\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    const Command* c = tree.find_subcommand(row.command);
    ASSERT_NE(c, nullptr);
    const std::string path = "tool " + std::string(row.command);
    EXPECT_EQ(quib::cmdline::render_help(*c, path), row.expected);
    // the help flag of that command gives the same text
    auto parsed = quib::cmdline::parse(tree, std::vector<std::string>{"tool", std::string(row.command), "-h"});
    ASSERT_FALSE(parsed.has_value());
    EXPECT_EQ(parsed.error().message(), row.expected);
  }
}

TEST(Render, UsageLines) {
  const auto tree = cmdline_test::make_tool();
  Command custom("x");
  custom.arg(Arg("name").long_name("name").value_name("NAME").required())
      .arg(Arg("files").value_name("FILE").required().multiple_values())
      .arg(Arg("secret").long_name("secret").value_type(ValueType::Flag).hidden())
      .arg(Arg("ghost").value_name("GHOST").hidden());
  Command with_options("y");
  with_options.arg(Arg("name").long_name("name").value_name("NAME").required())
      .arg(Arg("fast").long_name("fast").value_type(ValueType::Flag))
      .arg(Arg("out_dir"))
      .subcommand(Command("z"));
  struct Row {
    const Command* command;
    std::string_view path;
    std::string_view expected;
  };
  const std::vector<Row> rows = {
      {&tree, "", "Usage: tool [COMMAND]"},
      {tree.find_subcommand("fetch"), "", "Usage: fetch [OPTIONS] <URL> [DEST]"},
      {tree.find_subcommand("note"), "tool note", "Usage: tool note [OPTIONS] <ID> [WORDS]..."},
      {tree.find_subcommand("remote"), "tool remote", "Usage: tool remote <COMMAND>"},
      // One of a required group's members must be given: they stand as one choice.
      {tree.find_subcommand("export"), "tool export", "Usage: tool export <--json|--csv>"},
      {&custom, "", "Usage: x --name <NAME> <FILE>..."},
      {&with_options, "a b y", "Usage: a b y [OPTIONS] --name <NAME> [OUT_DIR] [COMMAND]"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected);
    ASSERT_NE(row.command, nullptr);
    EXPECT_EQ(quib::cmdline::render_usage(*row.command, row.path), row.expected);
  }
  const std::string help = quib::cmdline::render_help(custom);
  EXPECT_EQ(help.find("secret"), std::string::npos);
  EXPECT_EQ(help.find("GHOST"), std::string::npos);
}

TEST(Render, LongHelpBreaksBeforeColumnHundredWithHangingIndent) {
  // Entry "    --level <LEVEL>" is 19 wide, so help texts start at column 23; words of
  // four letters then fit fifteen to a line (23 + 15*5 - 1 = 97; one more is 102).
  const std::string text = repeated_words("abcd", 40);
  Command c("wrap");
  c.arg(Arg("level").long_name("level").value_name("LEVEL").help(text));
  const std::string indent(23, ' ');
  EXPECT_EQ(quib::cmdline::render_help(c),
            "Usage: wrap [OPTIONS]\n"
            "\n"
            "Options:\n"
            "      --level <LEVEL>  " +
                repeated_words("abcd", 15) + "\n" + indent + repeated_words("abcd", 15) + "\n" + indent +
                repeated_words("abcd", 10) +
                "\n"
                "  -h, --help           Print help\n");
}

// "[default: ...]" moves to the next line whole rather than breaking after "[default:".
TEST(Render, ADefaultAnnotationIsNeverSplit) {
  // Help starts at column 23 (see above): 13 words of four letters end at column 87, so
  // "[default:" would still fit on the line, and "two words]" would not.
  const std::string text = repeated_words("abcd", 13);
  Command c("wrap");
  c.arg(Arg("level").long_name("level").value_name("LEVEL").help(text).default_value("two words"));
  const auto lines = lines_of(quib::cmdline::render_help(c));
  ASSERT_GE(lines.size(), 5U);
  EXPECT_EQ(lines[3], "      --level <LEVEL>  " + text);
  EXPECT_EQ(lines[4], std::string(23, ' ') + "[default: two words]");
}

TEST(Render, WrappedTextKeepsEveryWordAndStaysWithinHundredColumns) {
  const std::string text =
      "Deliver the message to every listener of the target, retrying with a growing pause between attempts "
      "until the listener answers or the number of retries runs out; a listener that never answers is "
      "reported once at the end, with the reason the last attempt gave, so that nothing is lost silently.";
  Command c("wrap");
  c.about(text).arg(Arg("mode").value_name("MODE").help(text)).arg(Arg("force").long_name("force").help(text));
  const std::string help = quib::cmdline::render_help(c);
  std::string words_back;
  for (const std::string& line : lines_of(help)) {
    SCOPED_TRACE(line);
    EXPECT_LE(line.size(), 100U);
    EXPECT_FALSE(line.ends_with(' '));
  }
  // about, the positional's help and the option's help each wrap over several lines
  const auto lines = lines_of(help);
  std::size_t continuation = 0;
  for (const std::string& line : lines) {
    if (line.starts_with(std::string(23, ' ')) && line[23] != ' ') ++continuation;
  }
  EXPECT_GE(continuation, 2U);
  for (const std::string_view word : {"Deliver", "silently.", "growing", "answers"}) {
    EXPECT_NE(help.find(word), std::string::npos);
  }
}

TEST(Render, WideCharactersAndMarksWrapAtTheColumnsTheyTake) {
  // Japanese words of 2 to 8 columns, and Latin with combining marks, which take none.
  Command c("t");
  c.about("Te\u0301le\u0301charger le fichier: ce\u0301 ce\u0301 ce\u0301")
      .arg(Arg("name").long_name("name").value_name("NAME").help(
          "\u540d\u524d \u3092 \u5165\u529b \u3057\u3066 \u304f\u3060\u3055\u3044 "
          "\u65e5\u672c\u8a9e \u306e \u30c6\u30ad\u30b9\u30c8"));
  // From column 21, 40 columns: "テキスト" (8) no longer fits after "の" at column 57.
  EXPECT_EQ(quib::cmdline::render_help(c, {}, false, {.width = 61}),
            "Te\u0301le\u0301charger le fichier: ce\u0301 ce\u0301 ce\u0301\n"
            "\n"
            "Usage: t [OPTIONS]\n"
            "\n"
            "Options:\n"
            "      --name <NAME>  \u540d\u524d \u3092 \u5165\u529b \u3057\u3066 \u304f\u3060\u3055\u3044 "
            "\u65e5\u672c\u8a9e \u306e\n"
            "                     \u30c6\u30ad\u30b9\u30c8\n"
            "  -h, --help         Print help\n");
  // The about text's marks take no column: at 30 columns its first line takes 29.
  EXPECT_EQ(lines_of(quib::cmdline::render_help(c, {}, false, {.width = 30})).front(),
            "Te\u0301le\u0301charger le fichier: ce\u0301 ce\u0301");
}

TEST(Render, AnEntryFarWiderThanTheOthersPutsItsTextBelowIt) {
  using quib::cmdline::Section;
  using quib::cmdline::SectionEntry;
  using quib::cmdline::SectionKind;
  const std::string long_term(48, 'l');   // pushes the column past the middle of 100 columns
  const std::string other_long(47, 'm');  // as far, with the first
  const std::string forty(40, 'n');       // short of the middle
  const std::string text = repeated_words("word", 12);
  struct Case {
    std::string_view what;
    std::vector<SectionEntry> entries;
    std::size_t width;
    std::string expected;  ///< the section's rows
  };
  const std::vector<Case> cases = {
      {"one far wider: its text below, in the others' column",
       {{"ok", text, {}}, {long_term, text, {}}, {"status", text, {}}},
       100,
       "  ok      " + text + "\n  " + long_term + "\n          " + text + "\n  status  " + text + "\n"},
      {"two far wider than the rest: both texts below",
       {{long_term, "a", {}}, {"ok", "b", {}}, {other_long, "c", {}}},
       100,
       "  " + long_term + "\n      a\n  ok  b\n  " + other_long + "\n      c\n"},
      // Past the middle, but not far past the next: the column follows the widest.
      {"wide entries close together",
       {{long_term, "a", {}}, {forty, "b", {}}},
       100,
       "  " + long_term + "  a\n  " + forty + std::string(10, ' ') + "b\n"},
      // Far wider than the next, but short of the middle: nothing is squeezed.
      {"a wide entry short of the middle",
       {{forty, "a", {}}, {"ok", "b", {}}},
       100,
       "  " + forty + "  a\n  ok" + std::string(40, ' ') + "b\n"},
      // Too few columns after the widest: every text below its entry, as always.
      {"a narrow line",
       {{long_term, "a", {}}, {"ok", "b", {}}},
       80,
       "  " + long_term + "\n          a\n\n  ok\n          b\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::array<Section, 1> sections{{{SectionKind::Other, "terms", {}, c.entries}}};
    Command command("t");
    command.sections(sections);
    const std::string help = quib::cmdline::render_help(command, {}, true, {.width = c.width});
    const std::size_t at = help.find("Terms:\n");
    ASSERT_NE(at, std::string::npos) << help;
    EXPECT_EQ(help.substr(at + 7), c.expected);
  }
}

TEST(Render, NarrowHelpColumnPutsHelpOnTheNextLine) {
  // A 60-letter option name leaves fewer than 40 columns: help texts go below their
  // entries, indented 10, and wrap there (18 four-letter words from column 10 reach 99).
  const std::string name(60, 'o');
  const std::string text = repeated_words("abcd", 20);  // declarations keep views: it must outlive c
  Command c("n");
  c.arg(Arg("o").long_name(name).value_name("V").help(text));
  EXPECT_EQ(quib::cmdline::render_help(c),
            "Usage: n [OPTIONS]\n"
            "\n"
            "Options:\n"
            "      --" +
                name +
                " <V>\n"
                "          " +
                repeated_words("abcd", 18) +
                "\n"
                "          abcd abcd\n"
                "\n"
                "  -h, --help\n"
                "          Print help\n");
}

TEST(Render, LongFormUsesLongTexts) {
  Command c("lf");
  c.about("Short about").long_about("Long about\n\nwith a second paragraph");
  c.arg(Arg("x").long_name("x").value_name("X").help("short x").long_help("long x"));
  EXPECT_EQ(quib::cmdline::render_help(c, {}, false),
            "Short about\n"
            "\n"
            "Usage: lf [OPTIONS]\n"
            "\n"
            "Options:\n"
            "      --x <X>  short x\n"
            "  -h, --help   Print help (see more with '--help')\n");
  EXPECT_EQ(quib::cmdline::render_help(c, {}, true),
            "Long about\n"
            "\n"
            "with a second paragraph\n"
            "\n"
            "Usage: lf [OPTIONS]\n"
            "\n"
            "Options:\n"
            "      --x <X>  long x\n"
            "  -h, --help   Print help (see a summary with '-h')\n");
  auto short_flag = quib::cmdline::parse(c, std::vector<std::string>{"lf", "-h"});
  auto long_flag = quib::cmdline::parse(c, std::vector<std::string>{"lf", "--help"});
  ASSERT_FALSE(short_flag.has_value());
  ASSERT_FALSE(long_flag.has_value());
  EXPECT_EQ(short_flag.error().message(), quib::cmdline::render_help(c, {}, false));
  EXPECT_EQ(long_flag.error().message(), quib::cmdline::render_help(c, {}, true));
}

TEST(Render, OptionEntriesForEachNaming) {
  Command c("o");
  c.arg(Arg("m").short_name('m'))
      .arg(Arg("both").short_name('b').long_name("both").value_name("B"))
      .arg(Arg("flag").short_name('f').value_type(ValueType::Flag));
  EXPECT_EQ(quib::cmdline::render_help(c),
            "Usage: o [OPTIONS]\n"
            "\n"
            "Options:\n"
            "  -m <M>\n"
            "  -b, --both <B>\n"
            "  -f\n"
            "  -h, --help      Print help\n");
}

constexpr std::array<std::string_view, 1> assist_aliases{"help"};

// The parser prefers a command the tree declares with the word `help` (or an alias
// `help`) to the built-in one: help then lists no built-in row, and a missing command
// lists the word once.
TEST(Render, TheHelpCommandRowIsTheOneTheParserRuns) {
  Command own("own");
  own.subcommand_required().subcommand(Command("help").about("My own help")).subcommand(Command("go").about("Go"));
  EXPECT_EQ(quib::cmdline::render_help(own),
            "Usage: own <COMMAND>\n"
            "\n"
            "Commands:\n"
            "  help  My own help\n"
            "  go    Go\n"
            "\n"
            "Options:\n"
            "  -h, --help  Print help\n");
  Command hidden("own");
  hidden.subcommand(Command("assist").aliases(assist_aliases).hidden());
  EXPECT_EQ(quib::cmdline::render_help(hidden),
            "Usage: own [COMMAND]\n"
            "\n"
            "Options:\n"
            "  -h, --help  Print help\n");
  auto missing = quib::cmdline::parse(own, std::vector<std::string>{"own"});
  ASSERT_FALSE(missing.has_value());
  EXPECT_TRUE(missing.error().message().starts_with(
      "error: 'own' requires a subcommand but one was not provided\n  [subcommands: help, go]\n"))
      << missing.error().message();
}

// "--help" shows more only where a text the reader is shown has a longer form.
TEST(Render, AHiddenArgumentsLongHelpPromisesNothing) {
  Command c("c");
  c.arg(Arg("x").long_name("x").value_type(ValueType::Flag).hidden().help("short").long_help("long"));
  EXPECT_EQ(quib::cmdline::render_help(c),
            "Usage: c\n"
            "\n"
            "Options:\n"
            "  -h, --help  Print help\n");
}

// Declared texts are the program's, and may hold bytes that are not UTF-8; what is shown
// of them is always valid UTF-8, each ill-formed part replaced as in messages.
TEST(Render, TextsThatAreNotUtf8ComeOutReplaced) {
  Command c("c");
  c.about("Bad \xff about").version("1.0\xe2\x82");
  c.arg(Arg("word").value_name("W\xc3").help("bad \xed\xa0\x80 help"));
  const std::string r = "\xef\xbf\xbd";
  const std::vector<std::pair<std::string_view, std::string>> outputs = {
      {"help", quib::cmdline::render_help(c)},
      {"long help", quib::cmdline::render_help(c, {}, true)},
      {"usage", quib::cmdline::render_usage(c)},
      {"version", quib::cmdline::render_version(c)},
      {"error", quib::cmdline::detail::render_error("boom", {}, c, {}, {})},
  };
  for (const auto& [what, text] : outputs) {
    SCOPED_TRACE(what);
    EXPECT_TRUE(quib::cmdline::detail::is_valid_utf8(text)) << text;
  }
  EXPECT_NE(outputs[0].second.find("Bad " + r + " about"), std::string::npos) << outputs[0].second;
  EXPECT_NE(outputs[0].second.find("bad " + r + r + r + " help"), std::string::npos) << outputs[0].second;
  EXPECT_NE(outputs[2].second.find("[W" + r + "]"), std::string::npos) << outputs[2].second;
  EXPECT_EQ(outputs[3].second, "c 1.0" + r + "\n");
}

TEST(Render, VersionReport) {
  const auto tree = cmdline_test::make_tool();
  EXPECT_EQ(quib::cmdline::render_version(tree), "tool 2.4.1\n");
}

}  // namespace
