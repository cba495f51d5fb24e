// Manual pages: which pages are written and what one holds, the roff escaping of awkward
// texts, and every page as mandoc's lint and man itself (through groff) see it.
#include "pages/man.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <quib/cli/grammar.h>
#include <quib/cmdline/command.h>
#include "cmdline_test_grammar.h"
#include "test_process.h"

namespace {

using quib::cmdline::Arg;
using quib::cmdline::ArgGroup;
using quib::cmdline::Command;
using quib::cmdline::ValueType;
using quib::pages::ManPage;

const quib::pages::ManOptions options{.date = "2026-12-14", .source = "tool 2.4.1", .manual = "User Commands"};

const ManPage* find_page(const std::vector<ManPage>& pages, std::string_view name) {
  const auto it = std::find_if(pages.begin(), pages.end(), [&](const ManPage& p) { return p.file_name == name; });
  return it == pages.end() ? nullptr : &*it;
}

TEST(Man, OnePagePerVisibleCommandAtEveryLevel) {
  std::vector<std::string> names;
  for (const ManPage& page : quib::pages::man_pages(cmdline_test::make_tool(), options))
    names.push_back(page.file_name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"tool.1", "tool-fetch.1", "tool-note.1", "tool-list.1", "tool-sync.1",
                                      "tool-export.1", "tool-remote.1", "tool-remote-add.1", "tool-remote-remove.1"}));
}

TEST(Man, CommandPageHoldsSynopsisArgumentsOptionsDefaultsConflictsAndSeeAlso) {
  const auto pages = quib::pages::man_pages(cmdline_test::make_tool(), options);
  const ManPage* list = find_page(pages, "tool-list.1");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->text,
            ".TH \"TOOL\\-LIST\" \"1\" \"2026-12-14\" \"tool 2.4.1\" \"User Commands\"\n"
            ".nh\n"
            ".nr HY 0\n"
            ".ad l\n"
            ".SH NAME\n"
            "tool\\-list \\- List entries\n"
            ".SH SYNOPSIS\n"
            ".SY \"tool list\"\n"
            "[\\fB\\-a\\fR|\\fB\\-\\-all\\fR]\n"
            "[\\fB\\-\\-offline\\fR]\n"
            "[\\fB\\-v\\fR|\\fB\\-\\-verbose\\fR]\n"
            "[\\fIMODE\\fR]\n"
            ".YS\n"
            ".SH DESCRIPTION\n"
            "List entries\n"
            ".SH ARGUMENTS\n"
            ".TP\n"
            "\\fIMODE\\fR\n"
            "Layout of the list\n"
            ".br\n"
            "Optional.\n"
            ".br\n"
            "Default: \\fBshort\\fR.\n"
            ".SH OPTIONS\n"
            ".TP\n"
            "\\fB\\-a\\fR, \\fB\\-\\-all\\fR\n"
            "Every entry\n"
            ".br\n"
            "Cannot be used with \\fB\\-\\-offline\\fR.\n"
            ".TP\n"
            "\\fB\\-\\-offline\\fR\n"
            "Only entries not reachable now\n"
            ".br\n"
            "Cannot be used with \\fB\\-a\\fR, \\fB\\-\\-all\\fR.\n"
            ".TP\n"
            "\\fB\\-v\\fR, \\fB\\-\\-verbose\\fR\n"
            ".TP\n"
            "\\fB\\-h\\fR, \\fB\\-\\-help\\fR\n"
            "Print help\n"
            ".SH SEE ALSO\n"
            ".BR \"tool\" \"(1)\"\n");

  // The program's page: its version, its commands with `help`, and a page per command.
  const std::string& root = pages.front().text;
  for (const std::string_view part :
       {".SH VERSION\n2.4.1\n", ".TP\n\\fBsync\\fR\nSynchronise with the remote\n",
        ".TP\n\\fBhelp\\fR [\\fICOMMAND\\fR]...\nPrint this message or the help of the given subcommand(s)\n",
        "\\fB\\-V\\fR, \\fB\\-\\-version\\fR\nPrint version\n",
        ".BR \"tool\\-export\" \"(1)\",\n.BR \"tool\\-remote\" \"(1)\"\n"}) {
    EXPECT_NE(root.find(part), std::string::npos) << part;
  }
  for (const std::string_view absent : {"debug", "pull", "prune", "Hidden:"}) {
    for (const ManPage& page : pages) EXPECT_EQ(page.text.find(absent), std::string::npos) << page.file_name;
  }
  const ManPage* add = find_page(pages, "tool-remote-add.1");
  ASSERT_NE(add, nullptr);
  EXPECT_NE(add->text.find(".SH SEE ALSO\n.BR \"tool\\-remote\" \"(1)\"\n"), std::string::npos);
  const ManPage* note = find_page(pages, "tool-note.1");
  ASSERT_NE(note, nullptr);
  EXPECT_NE(note->text.find("\\fIID\\fR\nEntry number\n.br\nRequired.\n.br\nA whole number from 0 to "
                            "18446744073709551615.\n"),
            std::string::npos);
  EXPECT_NE(note->text.find("[\\fIWORDS\\fR...]\n"), std::string::npos);
}

TEST(Man, EscapesTextsSoThatEachCharacterShowsAsWritten) {
  struct Row {
    std::string_view help;
    std::string_view want;  // the help's lines in the page
  };
  const std::string long_line = std::string(78, 'a') + " .dot";
  const std::string long_want = std::string(78, 'a') + "\n\\&.dot";
  const std::vector<Row> rows = {
      {".TH looks like a request", R"(\&.TH looks like a request)"},
      {"'quote first", R"(\(aqquote first)"},
      {R"(back\slash \fBnot bold\fR)", R"(back\eslash \efBnot bold\efR)"},
      {R"("double" `tick` ~ ^)", R"(\(dqdouble\(dq \(gatick\(ga \(ti \(ha)"},
      {"use --dry-run", R"(use \-\-dry\-run)"},
      {"caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x90\xa6", R"(caf\[u00E9] \[u2014] \[u1F426])"},
      {"bad \xff byte", R"(bad \[uFFFD] byte)"},
      // Each maximal ill-formed subpart is one replacement character, as everywhere else:
      // an overlong, a surrogate and a code point above U+10FFFF are one per byte.
      {"over \xe0\x80\x80 long", R"(over \[uFFFD]\[uFFFD]\[uFFFD] long)"},
      {"sur \xed\xa0\x80 rogate", R"(sur \[uFFFD]\[uFFFD]\[uFFFD] rogate)"},
      {"big \xf4\x90\x80\x80 one", R"(big \[uFFFD]\[uFFFD]\[uFFFD]\[uFFFD] one)"},
      {"cut \xe2\x82 short", R"(cut \[uFFFD] short)"},
      {"first\n.second\n  'third", "first\n\\&.second\n\\(aqthird"},
      {"one\n\ntwo", "one\n.sp\ntwo"},
      {long_line, long_want},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.help);
    Command root("t");
    root.subcommand(Command("x").arg(Arg("opt").long_name("opt").value_name("OPT").help(row.help)));
    const auto pages = quib::pages::man_pages(root, options);
    const ManPage* page = find_page(pages, "t-x.1");
    ASSERT_NE(page, nullptr);
    EXPECT_NE(page->text.find("\\fB\\-\\-opt\\fR \\fIOPT\\fR\n" + std::string(row.want) + "\n"), std::string::npos)
        << page->text;
  }
}

constexpr std::array<std::string_view, 2> hurry_conflicts{"secret", "slow"};
constexpr std::array<std::string_view, 1> help_word{"help"};

// Trees quib does not have, each of which once gave a faulty page.
TEST(Man, TreesQuibDoesNotHave) {
  struct Row {
    std::string_view what;
    Command tree;
    std::string_view date;
    std::string_view page;
    std::vector<std::string> want;    // in the page
    std::vector<std::string> absent;  // nowhere in it
  };
  const std::string xs(90, 'x');
  const std::string space_first = "\x01 " + xs;  // escaped, it starts with a space
  Command own("own");
  own.version("1.0").subcommand(Command("help").about("My own help")).subcommand(Command("go").about("Go"));
  Command own_hidden("own");
  own_hidden.subcommand(Command("assist").aliases(help_word).hidden()).subcommand(Command("go").about("Go"));
  std::vector<Row> rows;
  // The tag's roff line is 82 bytes long: escapes take room that the reader never sees.
  rows.push_back({"a tag is never split, however long",
                  Command("t").arg(Arg("v")
                                       .long_name("a-rather-long-option-name-for-testing")
                                       .value_name("VALUE_NAME_THAT_GOES_ON")
                                       .help("Its help")),
                  "2026-12-14",
                  "t.1",
                  {".TP\n\\fB\\-\\-a\\-rather\\-long\\-option\\-name\\-for\\-testing\\fR "
                   "\\fIVALUE_NAME_THAT_GOES_ON\\fR\nIts help\n"},
                  {}});
  rows.push_back({"a long text that starts with a space once escaped",
                  Command("t").arg(Arg("sp").long_name("sp").value_name("SP").help(space_first)),
                  "2026-12-14",
                  "t.1",
                  {".TP\n\\fB\\-\\-sp\\fR \\fISP\\fR\n" + xs + "\n"},
                  {"\n\n"}});
  rows.push_back({"every non-ASCII byte of the date kept",
                  Command("t"),
                  "1 d\xc3\xa9"
                  "cembre 2026",
                  "t.1",
                  {".TH \"T\" \"1\" \"1 d\\[u00E9]cembre 2026\" "},
                  {}});
  rows.push_back({"one of a required group's members stands as one choice",
                  Command("t")
                      .group(ArgGroup("Format").members(cmdline_test::format_members).required())
                      .arg(Arg("json").long_name("json").value_type(ValueType::Flag))
                      .arg(Arg("csv").long_name("csv").value_type(ValueType::Flag)),
                  "2026-12-14",
                  "t.1",
                  {".SY \"t\"\n{\\fB\\-\\-json\\fR|\\fB\\-\\-csv\\fR}\n.YS\n",
                   "\\fB\\-\\-json\\fR\nCannot be used with \\fB\\-\\-csv\\fR.\n"},
                  {"[\\fB\\-\\-json"}});
  rows.push_back({"a hidden argument is never named",
                  Command("t")
                      .arg(Arg("fast").long_name("fast").value_type(ValueType::Flag).conflicts_with(hurry_conflicts))
                      .arg(Arg("slow").long_name("slow").value_type(ValueType::Flag))
                      .arg(Arg("secret").long_name("secret").value_type(ValueType::Flag).hidden()),
                  "2026-12-14",
                  "t.1",
                  {"\\fB\\-\\-fast\\fR\nCannot be used with \\fB\\-\\-slow\\fR.\n"},
                  {"secret"}});
  rows.push_back({"the tree's own help command takes the built-in one's place",
                  std::move(own),
                  "2026-12-14",
                  "own.1",
                  {".SH COMMANDS\n.TP\n\\fBhelp\\fR\nMy own help\n.TP\n\\fBgo\\fR\nGo\n.SH VERSION\n"},
                  {"[\\fICOMMAND\\fR]...", "Print this message"}});
  rows.push_back({"a hidden own help command, by its alias, takes its place too",
                  std::move(own_hidden),
                  "2026-12-14",
                  "own.1",
                  {".SH COMMANDS\n.TP\n\\fBgo\\fR\nGo\n.SH SEE ALSO\n"},
                  {"[\\fICOMMAND\\fR]...", "Print this message"}});
  rows.push_back({"no blank at the end of the name line",
                  Command("t").about("About\n"),
                  "2026-12-14",
                  "t.1",
                  {".SH NAME\nt \\- About\n"},
                  {" \n"}});
  rows.push_back({"a line that shows nothing starts no paragraph",
                  Command("t").about("About").long_about("\x01\n\nText\n\x02 \x03\n\nMore"),
                  "2026-12-14",
                  "t.1",
                  {".SH DESCRIPTION\nText\n.sp\nMore\n"},
                  {".sp\n.sp\n"}});
  rows.push_back({"a description that shows nothing has no section",
                  Command("t").about("About").long_about("\x01\x02"),
                  "2026-12-14",
                  "t.1",
                  {},
                  {"DESCRIPTION"}});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const auto pages = quib::pages::man_pages(row.tree, {.date = row.date, .source = "t 1.0", .manual = "M"});
    const ManPage* page = find_page(pages, row.page);
    ASSERT_NE(page, nullptr);
    for (const std::string& want : row.want) EXPECT_NE(page->text.find(want), std::string::npos) << want << page->text;
    for (const std::string& absent : row.absent)
      EXPECT_EQ(page->text.find(absent), std::string::npos) << absent << page->text;
  }
}

// The pages as their readers' tools see them.

struct RunResult {
  int status = -1;
  std::string output;
};

RunResult run(const std::string& command) {
  const test_process::Finished finished = test_process::shell(command);
  return {finished.status, finished.out};
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// Runs of white space made one space: line breaks and filling are the formatter's.
std::string squeezed(std::string_view text) {
  std::string out;
  bool space = false;
  for (const char c : text) {
    if (c == ' ' || c == '\n' || c == '\t') {
      space = true;
      continue;
    }
    if (space && !out.empty()) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

/// Each page's command, by the page's file name.
void collect(const Command& command, const std::string& name,
             std::vector<std::pair<std::string, const Command*>>& out) {
  out.emplace_back(name + ".1", &command);
  for (const Command& child : command.get_subcommands()) {
    if (!child.is_hidden()) collect(child, name + '-' + std::string(child.name()), out);
  }
}

class ManTools : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("gen_man_test_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    ASSERT_EQ(run("command -v mandoc >/dev/null && command -v man >/dev/null").status, 0)
        << "mandoc and man are needed: run scripts/deps.sh";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path write(const ManPage& page) {
    std::filesystem::path path = dir_ / page.file_name;
    std::ofstream(path, std::ios::binary) << page.text;
    return path;
  }

  /// What a reader sees: man on the file, at a fixed width, in a UTF-8 locale, without
  /// the terminal's bold and underline. Warnings of the formatter fail the test.
  std::string rendered(const std::filesystem::path& page) {
    const std::filesystem::path errors = dir_ / "stderr";
    const RunResult man =
        run("env -u MAN_KEEP_FORMATTING -u LC_ALL -u MANOPT MANWIDTH=80 COLUMNS=80 LANG=C.UTF-8 man -l '" +
            page.string() + "' 2>'" + errors.string() + "'");
    EXPECT_EQ(man.status, 0) << page;
    EXPECT_EQ(read_file(errors), "") << page;
    return man.output;
  }

  void expect_lint_clean(const std::filesystem::path& page) {
    const RunResult lint = run("mandoc -Tlint '" + page.string() + "' 2>&1");
    EXPECT_EQ(lint.status, 0) << page;
    EXPECT_EQ(lint.output, "") << page;
  }

  std::filesystem::path dir_;
};

TEST_F(ManTools, EveryQuibPageIsLintCleanAndRendersItsTextsIntact) {
  const Command root = quib::cli::root_command();
  const quib::pages::ManOptions quib_options{.date = "2026-12-14", .source = "quib 1.10.23", .manual = "User Commands"};
  const std::vector<ManPage> pages = quib::pages::man_pages(root, quib_options);
  std::vector<std::pair<std::string, const Command*>> commands;
  collect(root, "quib", commands);
  ASSERT_EQ(pages.size(), commands.size());
  ASSERT_EQ(pages.size(), 33U);  // quib, its 16 visible commands, the 16 of live

  for (std::size_t i = 0; i < pages.size(); ++i) {
    const auto& [name, command] = commands[i];
    SCOPED_TRACE(name);
    ASSERT_EQ(pages[i].file_name, name);
    const std::filesystem::path path = write(pages[i]);
    expect_lint_clean(path);
    const std::string seen = rendered(path);
    const std::string text = squeezed(seen);
    EXPECT_NE(text.find(squeezed(command->get_about())), std::string::npos) << seen;
    for (const Arg& shown : command->get_args()) {
      if (shown.is_hidden()) continue;
      const Arg* arg = &shown;
      if (!arg->get_long_name().empty()) {
        // Plain ASCII hyphens, so that the option copied from the page works.
        EXPECT_NE(text.find("--" + std::string(arg->get_long_name())), std::string::npos) << arg->id();
      }
      EXPECT_NE(text.find(squeezed(arg->get_help())), std::string::npos) << arg->id();
    }
    // Typographic hyphens, minus signs and quotes would not work when copied.
    for (const std::string_view glyph : {"\u2010", "\u2212", "\u2018", "\u2019"}) {
      EXPECT_EQ(seen.find(glyph), std::string::npos) << seen;
    }
  }
}

TEST_F(ManTools, AwkwardTextsSurviveLintAndRendering) {
  constexpr std::array<std::string_view, 7> texts{
      ".TH looks like a request",
      "'quote first",
      R"(back\slash and \fBnot bold\fR)",
      R"("double" and 'single' and `tick` ~ ^)",
      "use --dry-run-now, then -x",
      "caf\xc3\xa9 \xe2\x80\x94 na\xc3\xafve",
      "first line\n.second line\n'third line",
  };
  Command root("odd");
  root.about(texts[0]).version("0.1");
  Command& sub = root.add_subcommand("x");
  sub.about(texts[1]);
  sub.arg(Arg("opt").long_name("dry-run-now").short_name('x').value_name("OPT").help(texts[2]));
  sub.arg(Arg("place").value_name("PLACE").required().help(texts[3]));
  sub.arg(Arg("other").long_name("other").value_type(ValueType::Flag).help(texts[4]));
  sub.arg(Arg("name").long_name("name").value_name("NAME").default_value(texts[5]).help(texts[6]));

  std::string seen;
  for (const ManPage& page : quib::pages::man_pages(root, options)) {
    const std::filesystem::path path = write(page);
    expect_lint_clean(path);
    seen += rendered(path);
  }
  const std::string text = squeezed(seen);
  for (const std::string_view expected : texts) {
    EXPECT_NE(text.find(squeezed(expected)), std::string::npos) << expected << "\n" << seen;
  }
  EXPECT_NE(text.find("-x, --dry-run-now OPT"), std::string::npos) << seen;
}

// What the readers of those trees' pages see: a long tag whole with its value name, no
// blank line where a line break once fell, and the date with its letters (which mandoc
// cannot parse, and says so, so that page is only read).
TEST_F(ManTools, TreesQuibDoesNotHaveAreLintCleanAndReadWhole) {
  // Escaped, it starts with a space and has none in its first 80 bytes.
  std::string space_first = "\x01 ";
  for (int i = 0; i < 12; ++i) space_first += "\xc3\xa9";
  space_first += " end";
  Command t("t");
  t.arg(Arg("v")
            .long_name("a-rather-long-option-name-for-testing")
            .value_name("VALUE_NAME_THAT_GOES_ON")
            .help("Its help"));
  t.arg(Arg("sp").long_name("sp").value_name("SP").help(space_first));
  const auto pages = quib::pages::man_pages(t, options);
  ASSERT_EQ(pages.size(), 1U);
  const std::filesystem::path path = write(pages.front());
  expect_lint_clean(path);
  const std::string seen = rendered(path);
  EXPECT_NE(seen.find("--a-rather-long-option-name-for-testing VALUE_NAME_THAT_GOES_ON\n"), std::string::npos) << seen;
  EXPECT_NE(seen.find("--sp SP\n" + std::string(14, ' ') + space_first.substr(2) + "\n"), std::string::npos) << seen;

  const auto dated = quib::pages::man_pages(Command("d"), {.date = "1 d\xc3\xa9"
                                                                   "cembre 2026",
                                                           .source = "d 1.0",
                                                           .manual = "User Commands"});
  ASSERT_EQ(dated.size(), 1U);
  const std::string dated_seen = rendered(write(dated.front()));
  EXPECT_NE(dated_seen.find("1 d\xc3\xa9"
                            "cembre 2026"),
            std::string::npos)
      << dated_seen;
}

}  // namespace
