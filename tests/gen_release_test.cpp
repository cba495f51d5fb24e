// Releases: the version text, the step each kind of difference calls for, the release
// check's decision on pairs of grammars, and the release notes of known pairs.
#include "cmdline/gen/release.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/gen/snapshot.h"
#include "cmdline_test_grammar.h"
#include "snapshot_edit.h"

namespace {

using cmdline::gen::Change;
using cmdline::gen::Hold;
using cmdline::gen::Kind;
using cmdline::gen::NotesFormat;
using cmdline::gen::parse_version;
using cmdline::gen::Step;
using cmdline::gen::Version;
using Json = nlohmann::ordered_json;

using snapshot_edit::arg;
using snapshot_edit::command;
using snapshot_edit::option;

// Unwraps the optional from parse_version for texts the tests know to be good. A mistyped version
// throws with its text in the message, so the test fails there instead of reading an empty
// optional.
Version v(std::string_view text) {
  const auto version = parse_version(text);
  if (!version) throw std::logic_error("not a version: " + std::string(text));
  return *version;
}

// The edits the tables below make to the test tool's snapshot (the tool is at 2.4.1).
void remove_limit(Json& s) {
  // Must be a reference: a copy would take the erase and leave the snapshot as it was.
  Json& args = command(s, {"fetch"})["args"];
  // Erases by position, not by id, so it depends on the order in which the test tool declares
  // fetch's arguments. An argument put in front of limit there would make this drop the wrong one,
  // and the rows that name `--limit` would fail.
  args.erase(3);  // url, dest, retries, limit, …
}
// Appends at the end, so the positions of the existing arguments stay put and this can be combined
// with remove_limit in either order.
void add_proxy(Json& s) { command(s, {"fetch"})["args"].push_back(option("proxy", "proxy")); }
void reword_help(Json& s) { arg(s, {"list"}, "all")["help"] = "All of them"; }

TEST(Release, ReadsOnlyPlainVersions) {
  // The middle part has two digits and the last part differs from it, so a parser that reads one
  // digit per part or swaps parts is caught.
  EXPECT_EQ(parse_version("1.10.23"), (Version{1, 10, 23}));
  EXPECT_EQ(parse_version("0.0.0"), (Version{0, 0, 0}));
  EXPECT_EQ(v("2.0.10").text(), "2.0.10");
  // Each text misses the form by one thing: too few or too many parts, a prefix or suffix, a
  // leading zero, an empty part, a sign, or a space at either end. The last has 20 digits in its
  // first part, more than 64 bits can hold (at most 18446744073709551615), so overflow must give
  // nullopt and not a wrapped number.
  for (const std::string_view bad : {"", "1", "1.10", "1.10.", "1.10.23.4", "v1.10.23", "1.10.23-rc1", "01.2.3",
                                     "1.02.3", "1..3", "1.2.-3", " 1.2.3", "1.2.3 ", "99999999999999999999.0.0"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(parse_version(bad), std::nullopt);
  }
  EXPECT_LT(v("1.10.23"), v("1.11.0"));
  EXPECT_LT(v("1.9.99"), v("1.10.0"));  // numbers, not text
  // The first part that differs decides: from 1.10.23 to 2.0.0 both later parts fall, yet the step
  // is major.
  EXPECT_EQ(cmdline::gen::step_between(v("1.10.23"), v("2.0.0")), Step::Major);
  EXPECT_EQ(cmdline::gen::step_between(v("1.10.23"), v("1.11.0")), Step::Minor);
  EXPECT_EQ(cmdline::gen::step_between(v("1.10.23"), v("1.10.24")), Step::Patch);
  EXPECT_EQ(cmdline::gen::step_between(v("1.10.23"), v("1.10.23")), std::nullopt);
  // The patch number rises from 23 to 30 but the minor falls from 10 to 9, so the version is lower
  // and there is no step at all.
  EXPECT_EQ(cmdline::gen::step_between(v("1.10.23"), v("1.9.30")), std::nullopt);
}

// Every row makes one edit to a fresh snapshot and expects exactly one change from it, so an edit
// that touched two properties would not fit this table.
TEST(Release, EachDifferenceSaysItsStepAndWhatItDoes) {
  struct Row {
    std::string_view name;
    std::function<void(Json&)> change;
    Step step;
    Kind kind;
  };
  const std::vector<Row> rows = {
      {"command added",
       [](Json& s) {
         // A copy of an existing command brings along every property a snapshot command has. Its
         // word is changed so that it counts as new, and it is made visible so that the row tests
         // a plain addition. Editing through a reference would rename the original instead.
         Json added = command(s, {"remote", "prune"});
         added["word"] = "rename";
         added["hidden"] = false;
         command(s, {"remote"})["subcommands"].push_back(added);
       },
       Step::Minor, Kind::Added},
      {"option added", add_proxy, Step::Minor, Kind::Added},
      {"alias added",
       [](Json& s) {
         // Even an alias added as hidden calls for a minor step, while merely showing an existing
         // one, two rows on, is a patch.
         command(s, {"list"})["aliases"].push_back(Json{{"word", "ls"}, {"hidden", true}});
       },
       Step::Minor, Kind::Added},
      {"short name added", [](Json& s) { arg(s, {"list"}, "offline")["short"] = "o"; }, Step::Minor, Kind::Added},
      {"command hidden", [](Json& s) { command(s, {"fetch"})["hidden"] = true; }, Step::Minor, Kind::Hidden},
      {"argument hidden", [](Json& s) { arg(s, {"list"}, "verbose")["hidden"] = true; }, Step::Minor, Kind::Hidden},
      {"alias shown", [](Json& s) { command(s, {"sync"})["aliases"][0]["hidden"] = false; }, Step::Patch,
       Kind::Changed},
      {"conflict removed", [](Json& s) { arg(s, {"list"}, "offline")["conflicts"] = Json::array(); }, Step::Minor,
       Kind::Removed},
      {"argument made optional",
       [](Json& s) {
         // Loosening a rule is minor: calls that give the url still parse. The widened value type
         // below follows the same reasoning.
         arg(s, {"remote", "add"}, "url")["required"] = false;
       },
       Step::Minor, Kind::Changed},
      {"value type widened", [](Json& s) { arg(s, {"fetch"}, "retries")["type"] = "u64"; }, Step::Minor, Kind::Changed},
      {"hidden command shown", [](Json& s) { command(s, {"debug-dump"})["hidden"] = false; }, Step::Patch,
       Kind::Changed},
      {"help text changed", reword_help, Step::Patch, Kind::Changed},
      {"value name changed", [](Json& s) { arg(s, {"fetch"}, "limit")["value_name"] = "BYTES"; }, Step::Patch,
       Kind::Changed},
      {"commands reordered", [](Json& s) { std::swap(s["root"]["subcommands"][0], s["root"]["subcommands"][1]); },
       Step::Patch, Kind::Changed},
      {"argument removed", remove_limit, Step::Major, Kind::Removed},
      {"default changed", [](Json& s) { arg(s, {"fetch"}, "retries")["default"] = "5"; }, Step::Major, Kind::Changed},
  };
  const Json before = cmdline::gen::snapshot(cmdline_test::make_tool());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh copy per row keeps the edits from piling up, which the count of one below relies on.
    Json after = before;
    row.change(after);
    const std::vector<Change> changes = cmdline::gen::compare_snapshots(before, after);
    // ASSERT, not EXPECT, because the next lines read changes[0], which does not exist when the
    // list is empty. A failure here ends the whole test, so later rows are not tried.
    ASSERT_EQ(changes.size(), 1U);
    EXPECT_EQ(changes[0].step, row.step);
    EXPECT_EQ(changes[0].kind, row.kind);
    // Compares two truth values, so it fails both for a breaking change with a smaller step and
    // for a major step not marked as breaking.
    EXPECT_EQ(changes[0].compat == cmdline::gen::Compat::Breaking, row.step == Step::Major);
  }
}

TEST(Release, HoldsTheGrammarToTheLastRelease) {
  // The version is the one proposed after 2.4.1, and the hold picks the rules. Removing `--limit`
  // at 2.5.0 is refused under both holds but in different words, while adding `--proxy` without a
  // minor step passes in development and is refused as release 2.4.2.
  struct Row {
    std::string_view name;
    std::function<void(Json&)> change;
    std::string_view version;
    Hold hold;
    std::string_view refusal;  ///< a piece of the refusal; empty when the version passes
  };
  // Leaves the copy untouched, so the list of changes is empty and the version alone decides.
  const auto same = [](Json&) {};
  const std::vector<Row> rows = {
      // Between releases: the project's version may stay; only a breaking change is held.
      {"identical", same, "2.4.1", Hold::Development, ""},
      {"compatible addition", add_proxy, "2.4.1", Hold::Development, ""},
      {"text only", reword_help, "2.4.1", Hold::Development, ""},
      {"breaking, version unchanged", remove_limit, "2.4.1", Hold::Development, "fetch --limit: argument removed"},
      {"breaking, minor step", remove_limit, "2.5.0", Hold::Development, "is not a major step above it"},
      {"breaking, major step", remove_limit, "3.0.0", Hold::Development, ""},
      {"version below the release", same, "2.4.0", Hold::Development, "lower than the last release, 2.4.1"},
      // A release: higher, by the step the changes call for.
      {"release not higher", same, "2.4.1", Hold::Release, "not higher than the last release, 2.4.1"},
      {"release lower", same, "1.0.0", Hold::Release, "not higher"},
      {"release of nothing new", same, "2.4.2", Hold::Release, ""},
      {"text only, patch step", reword_help, "2.4.2", Hold::Release, ""},
      {"addition, patch step", add_proxy, "2.4.2", Hold::Release, "call for a minor step"},
      {"addition, minor step", add_proxy, "2.5.0", Hold::Release, ""},
      {"breaking, minor step release", remove_limit, "2.5.0", Hold::Release, "needs a major one"},
      {"breaking, major step release", remove_limit, "3.0.0", Hold::Release, ""},
  };
  const Json before = cmdline::gen::snapshot(cmdline_test::make_tool());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Json after = before;
    row.change(after);
    // Both versions go in as arguments. The edits leave the version inside the snapshots alone, so
    // it adds no change of its own to the list.
    const auto refusal = cmdline::gen::release_refusal(v("2.4.1"), v(row.version),
                                                       cmdline::gen::compare_snapshots(before, after), row.hold);
    if (row.refusal.empty()) {
      // The streamed part is evaluated only when the expectation fails, and then the optional
      // holds a value, so reading it here is sound.
      EXPECT_EQ(refusal, std::nullopt) << *refusal;
    } else {
      // Stops before the next line reads through an empty optional.
      ASSERT_NE(refusal, std::nullopt);
      EXPECT_NE(refusal->find(row.refusal), std::string::npos) << *refusal;
    }
  }
}

TEST(Release, RefusalListsTheBreakingChangesAndTheWaysOut) {
  const Json before = cmdline::gen::snapshot(cmdline_test::make_tool());
  Json after = before;
  remove_limit(after);
  add_proxy(after);
  // The first alias is "rm", as the expected text shows; this too goes by position.
  command(after, {"remote", "remove"})["aliases"].erase(0);
  // Three edits are made but only two are listed: the added `--proxy` breaks no caller and stays
  // out. The suggested version raises the major of 2.4.1 by one and sets the rest to zero, giving
  // 3.0.0.
  EXPECT_EQ(cmdline::gen::release_refusal(v("2.4.1"), v("2.5.0"), cmdline::gen::compare_snapshots(before, after),
                                          Hold::Development),
            "The grammar breaks callers of release 2.4.1:\n"
            "  breaking   major  tool fetch --limit: argument removed\n"
            "  breaking   major  tool remote remove: alias \"rm\" removed\n"
            "Version 2.5.0 is not a major step above it. Either restore what those callers rely on, or raise the "
            "major version to 3.0.0.\n");
}

TEST(Release, NotesGroupTheChangesInTheChecksWords) {
  const Json before = cmdline::gen::snapshot(cmdline_test::make_tool());
  Json after = before;
  // The new version ends up in the Markdown heading and is not listed as a change.
  after["root"]["version"] = "3.0.0";
  remove_limit(after);
  add_proxy(after);
  command(after, {"fetch"})["hidden"] = true;
  arg(after, {"list"}, "offline")["conflicts"] = Json::array();
  // The new help holds characters that Markdown reads as markup, so the two formats must differ:
  // escaped in the first, left as they are in the second.
  arg(after, {"list"}, "all")["help"] = "All <entries>, *even* old ones";
  command(after, {"remote", "remove"})["aliases"].erase(0);

  // Breaking takes precedence over the kind: the removed argument and alias stand under Breaking,
  // and Removed keeps only the conflict, whose removal breaks nobody. Hidden commands go under
  // Deprecated.
  EXPECT_EQ(cmdline::gen::release_notes(before, after, "2026-12-14", NotesFormat::Markdown),
            "## 3.0.0 (2026-12-14)\n"
            "\n"
            "Command-line changes since 2.4.1.\n"
            "\n"
            "### Breaking\n"
            "\n"
            "- `tool fetch --limit`: argument removed.\n"
            "- `tool remote remove`: alias \"rm\" removed.\n"
            "\n"
            "### Added\n"
            "\n"
            "- `tool fetch --proxy`: optional argument added.\n"
            "\n"
            "### Changed\n"
            "\n"
            "- `tool list --all`: help text changed from \"Every entry\" to \"All \\<entries\\>, \\*even\\* old "
            "ones\".\n"
            "\n"
            "### Deprecated\n"
            "\n"
            "- `tool fetch`: now hidden.\n"
            "\n"
            "### Removed\n"
            "\n"
            "- `tool list`: conflict removed: --all and --offline may be given together.\n");

  // The long entry must wrap: its first line is 78 characters, and the next word would bring it to
  // 85. The continuation is indented by six spaces to line up with the text after the dash.
  EXPECT_EQ(cmdline::gen::release_notes(before, after, "", NotesFormat::Debian),
            "  * Command-line changes since 2.4.1.\n"
            "  * Breaking:\n"
            "    - tool fetch --limit: argument removed.\n"
            "    - tool remote remove: alias \"rm\" removed.\n"
            "  * Added:\n"
            "    - tool fetch --proxy: optional argument added.\n"
            "  * Changed:\n"
            "    - tool list --all: help text changed from \"Every entry\" to \"All <entries>,\n"
            "      *even* old ones\".\n"
            "  * Deprecated:\n"
            "    - tool fetch: now hidden.\n"
            "  * Removed:\n"
            "    - tool list: conflict removed: --all and --offline may be given together.\n");
}

TEST(Release, NotesOfNoChangeSaySoAndLeaveTheVersionToTheHeading) {
  const Json before = cmdline::gen::snapshot(cmdline_test::make_tool());
  Json after = before;
  after["root"]["version"] = "2.4.2";
  // An empty date leaves out the parentheses after the version.
  EXPECT_EQ(cmdline::gen::release_notes(before, after, "", NotesFormat::Markdown),
            "## 2.4.2\n\nNo command-line changes since 2.4.1.\n");
  // The Debian form has no heading, so 2.4.2 appears nowhere and only the earlier version is
  // named.
  EXPECT_EQ(cmdline::gen::release_notes(before, after, "", NotesFormat::Debian),
            "  * No command-line changes since 2.4.1.\n");
  // A removed version is a change of the grammar, not the heading's business.
  after["root"]["version"] = nullptr;
  // With null there is no new version for a heading to show, so the difference must turn up as an
  // entry. Only that entry is checked, not the heading.
  EXPECT_NE(cmdline::gen::release_notes(before, after, "", NotesFormat::Markdown)
                .find("- `tool`: version removed: --version is refused.\n"),
            std::string::npos);
}

TEST(Release, NotesRefuseWhatIsNoSnapshot) {
  const Json good = cmdline::gen::snapshot(cmdline_test::make_tool());
  // The bad snapshot is the earlier one here and the later one below, so both sides must be
  // checked. The cast discards the result, since only the throw matters.
  EXPECT_THROW(static_cast<void>(cmdline::gen::release_notes(Json::object(), good, "", NotesFormat::Markdown)),
               std::invalid_argument);
  // Format 1 is what the snapshots carry; everything else in this copy stays valid, so the number
  // alone must cause the refusal.
  Json other_format = good;
  other_format["snapshot_format"] = 2;
  EXPECT_THROW(static_cast<void>(cmdline::gen::release_notes(good, other_format, "", NotesFormat::Debian)),
               std::invalid_argument);
}

}  // namespace
