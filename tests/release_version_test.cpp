// The version policy: the version text, the step each kind of difference calls for, and
// the release check's decision on pairs of grammars.
#include "release/version.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline_test_grammar.h"
#include "release/snapshot.h"
#include "snapshot_edit.h"

namespace {

using quib::release::Change;
using quib::release::Hold;
using quib::release::Kind;
using quib::release::parse_version;
using quib::release::Step;
using quib::release::Version;
using Json = nlohmann::ordered_json;

using snapshot_edit::add_proxy;
using snapshot_edit::arg;
using snapshot_edit::command;
using snapshot_edit::remove_limit;

Version v(std::string_view text) {
  const auto version = parse_version(text);
  if (!version) throw std::logic_error("not a version: " + std::string(text));
  return *version;
}

// The tables below also edit the test tool's snapshot (the tool is at 2.4.1) by these.
void reword_help(Json& s) { arg(s, {"list"}, "all")["help"] = "All of them"; }

TEST(Release, ReadsOnlyPlainVersions) {
  EXPECT_EQ(parse_version("1.10.23"), (Version{1, 10, 23}));
  EXPECT_EQ(parse_version("0.0.0"), (Version{0, 0, 0}));
  EXPECT_EQ(v("2.0.10").text(), "2.0.10");
  for (const std::string_view bad : {"", "1", "1.10", "1.10.", "1.10.23.4", "v1.10.23", "1.10.23-rc1", "01.2.3",
                                     "1.02.3", "1..3", "1.2.-3", " 1.2.3", "1.2.3 ", "99999999999999999999.0.0"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(parse_version(bad), std::nullopt);
  }
  EXPECT_LT(v("1.10.23"), v("1.11.0"));
  EXPECT_LT(v("1.9.99"), v("1.10.0"));  // numbers, not text
  EXPECT_EQ(quib::release::step_between(v("1.10.23"), v("2.0.0")), Step::Major);
  EXPECT_EQ(quib::release::step_between(v("1.10.23"), v("1.11.0")), Step::Minor);
  EXPECT_EQ(quib::release::step_between(v("1.10.23"), v("1.10.24")), Step::Patch);
  EXPECT_EQ(quib::release::step_between(v("1.10.23"), v("1.10.23")), std::nullopt);
  EXPECT_EQ(quib::release::step_between(v("1.10.23"), v("1.9.30")), std::nullopt);
}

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
         Json added = command(s, {"remote", "prune"});
         added["word"] = "rename";
         added["hidden"] = false;
         command(s, {"remote"})["subcommands"].push_back(added);
       },
       Step::Minor, Kind::Added},
      {"option added", add_proxy, Step::Minor, Kind::Added},
      {"alias added",
       [](Json& s) {
         command(s, {"list"})["aliases"].push_back(Json{{"word", "ls"}, {"hidden", true}});
       },
       Step::Minor, Kind::Added},
      {"short name added", [](Json& s) { arg(s, {"list"}, "offline")["short"] = "o"; }, Step::Minor, Kind::Added},
      {"command hidden", [](Json& s) { command(s, {"fetch"})["hidden"] = true; }, Step::Minor, Kind::Hidden},
      {"argument hidden", [](Json& s) { arg(s, {"list"}, "verbose")["hidden"] = true; }, Step::Minor, Kind::Hidden},
      {"conflict removed", [](Json& s) { arg(s, {"list"}, "offline")["conflicts"] = Json::array(); }, Step::Minor,
       Kind::Removed},
      {"argument made optional",
       [](Json& s) {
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
  const Json before = snapshot_edit::snapshot(cmdline_test::make_tool());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Json after = before;
    row.change(after);
    const std::vector<Change> changes = snapshot_edit::compare_snapshots(before, after);
    ASSERT_EQ(changes.size(), 1U);
    EXPECT_EQ(changes[0].step, row.step);
    EXPECT_EQ(changes[0].kind, row.kind);
    EXPECT_EQ(changes[0].compat == quib::release::Compat::Breaking, row.step == Step::Major);
  }
}

TEST(Release, HoldsTheGrammarToTheLastRelease) {
  struct Row {
    std::string_view name;
    std::function<void(Json&)> change;
    std::string_view version;
    Hold hold;
    std::string_view refusal;  ///< a piece of the refusal; empty when the version passes
  };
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
  const Json before = snapshot_edit::snapshot(cmdline_test::make_tool());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Json after = before;
    row.change(after);
    const auto refusal = quib::release::release_refusal(v("2.4.1"), v(row.version),
                                                        snapshot_edit::compare_snapshots(before, after), row.hold);
    if (row.refusal.empty()) {
      EXPECT_EQ(refusal, std::nullopt) << *refusal;
    } else {
      ASSERT_NE(refusal, std::nullopt);
      EXPECT_NE(refusal->find(row.refusal), std::string::npos) << *refusal;
    }
  }
}

TEST(Release, RefusalListsTheBreakingChangesAndTheWaysOut) {
  const Json before = snapshot_edit::snapshot(cmdline_test::make_tool());
  Json after = before;
  remove_limit(after);
  add_proxy(after);
  command(after, {"remote", "remove"})["aliases"].erase(0);
  EXPECT_EQ(quib::release::release_refusal(v("2.4.1"), v("2.5.0"), snapshot_edit::compare_snapshots(before, after),
                                           Hold::Development),
            "The grammar breaks callers of release 2.4.1:\n"
            "  breaking   major  tool fetch --limit: argument removed\n"
            "  breaking   major  tool remote remove: alias \"rm\" removed\n"
            "Version 2.5.0 is not a major step above it. Either restore what those callers rely on, or raise the "
            "major version to 3.0.0.\n");
}

}  // namespace
