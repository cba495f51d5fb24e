// Release notes written from the difference of two snapshots: grouped, in the check's
// words, in Markdown and as Debian change lines.
#include "release/notes.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "cmdline_test_grammar.h"
#include "release/snapshot.h"
#include "snapshot_edit.h"

namespace {

using quib::release::NotesFormat;
using Json = nlohmann::ordered_json;

using snapshot_edit::add_proxy;
using snapshot_edit::arg;
using snapshot_edit::command;
using snapshot_edit::remove_limit;

std::string notes(const Json& before, const Json& after, std::string_view date, NotesFormat format) {
  return quib::release::release_notes(quib::release::from_json(before), quib::release::from_json(after), date, format);
}

TEST(ReleaseNotes, GroupTheChangesInTheChecksWords) {
  const Json before = snapshot_edit::snapshot(cmdline_test::make_tool());
  Json after = before;
  after["root"]["version"] = "3.0.0";
  remove_limit(after);
  add_proxy(after);
  command(after, {"fetch"})["hidden"] = true;
  command(after, {"sync"})["deprecated"] = Json{{"replacement", "fetch"}};
  arg(after, {"list"}, "offline")["conflicts"] = Json::array();
  arg(after, {"list"}, "all")["help"] = "All <entries>, *even* old ones";
  command(after, {"remote", "remove"})["aliases"].erase(0);

  EXPECT_EQ(notes(before, after, "2026-12-14", NotesFormat::Markdown),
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
            "- `tool sync`: now deprecated: use \"fetch\" instead.\n"
            "\n"
            "### Removed\n"
            "\n"
            "- `tool list`: conflict removed: --all and --offline may be given together.\n");

  EXPECT_EQ(notes(before, after, "", NotesFormat::Debian),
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
            "    - tool sync: now deprecated: use \"fetch\" instead.\n"
            "  * Removed:\n"
            "    - tool list: conflict removed: --all and --offline may be given together.\n");
}

TEST(ReleaseNotes, OfNoChangeSaySoAndLeaveTheVersionToTheHeading) {
  const Json before = snapshot_edit::snapshot(cmdline_test::make_tool());
  Json after = before;
  after["root"]["version"] = "2.4.2";
  EXPECT_EQ(notes(before, after, "", NotesFormat::Markdown), "## 2.4.2\n\nNo command-line changes since 2.4.1.\n");
  EXPECT_EQ(notes(before, after, "", NotesFormat::Debian), "  * No command-line changes since 2.4.1.\n");
  // A removed version is a change of the grammar, not the heading's business.
  after["root"]["version"] = nullptr;
  EXPECT_NE(notes(before, after, "", NotesFormat::Markdown).find("- `tool`: version removed: --version is refused.\n"),
            std::string::npos);
}

}  // namespace
