// The grammar snapshot: its exact layout once, and that the quib tree's snapshot holds
// every command, hidden ones and aliases marked, in a stable order.
#include "cmdline/gen/snapshot.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <string_view>

#include "cli/grammar.h"
#include "cmdline/command.h"
#include "cmdline/gen/compat.h"

namespace {

using cmdline::Action;
using cmdline::Arg;
using cmdline::ArgGroup;
using cmdline::Command;
using cmdline::ValueType;
using Json = nlohmann::ordered_json;

constexpr std::array<std::string_view, 1> go_aliases{"g"};
// No argument called slow exists in the tree below. The snapshot writes conflict names as given
// and does not look them up.
constexpr std::array<std::string_view, 1> fast_conflicts{"slow"};
constexpr std::array<std::string_view, 2> go_members{"fast", "rest"};

// The root leaves most properties unset and its subcommand sets them, so both forms of a property
// are seen: a group as null and as an object, a version as text and as null. An unset long_about
// is an empty string, not null.
TEST(Snapshot, WritesEveryPropertyInAFixedOrder) {
  Command root("t");
  root.about("Tiny").version("1.0").help_when_bare();
  // Some expected values are derived, not set here: the flag gets the action set_true from its
  // value type, and the argument without a long or short name becomes a positional of type text.
  root.subcommand(Command("go")
                      .about("Go somewhere")
                      .long_about("Go somewhere,\nslowly or fast")
                      .hidden()
                      .aliases(go_aliases)
                      .group(ArgGroup("Go").members(go_members).required())
                      .arg(Arg("fast")
                               .long_name("fast")
                               .short_name('f')
                               .value_type(ValueType::Flag)
                               .conflicts_with(fast_conflicts)
                               .help("Hurry"))
                      .arg(Arg("rest")
                               .value_name("REST")
                               .action(Action::Append)
                               .multiple_values()
                               .trailing()
                               .long_help("The rest of the words")));
  // Compares the whole text, so key order, the two-space indent and the final newline all count.
  // In this raw string the \n inside long_about is a backslash and an n, the JSON escape for the
  // line break given above. A new property in the snapshot means editing this text.
  EXPECT_EQ(cmdline::gen::snapshot_text(root), R"({
  "snapshot_format": 1,
  "root": {
    "word": "t",
    "about": "Tiny",
    "long_about": "",
    "version": "1.0",
    "hidden": false,
    "aliases": [],
    "subcommand_required": false,
    "help_when_bare": true,
    "group": null,
    "args": [],
    "subcommands": [
      {
        "word": "go",
        "about": "Go somewhere",
        "long_about": "Go somewhere,\nslowly or fast",
        "version": null,
        "hidden": true,
        "aliases": [
          {
            "word": "g",
            "hidden": true
          }
        ],
        "subcommand_required": false,
        "help_when_bare": false,
        "group": {
          "id": "Go",
          "members": [
            "fast",
            "rest"
          ],
          "multiple": false,
          "required": true
        },
        "args": [
          {
            "id": "fast",
            "form": "flag",
            "long": "fast",
            "short": "f",
            "value_name": "",
            "type": "flag",
            "action": "set_true",
            "required": false,
            "default": null,
            "conflicts": [
              "slow"
            ],
            "multiple_values": false,
            "trailing": false,
            "hidden": false,
            "help": "Hurry",
            "long_help": ""
          },
          {
            "id": "rest",
            "form": "positional",
            "long": null,
            "short": null,
            "value_name": "REST",
            "type": "text",
            "action": "append",
            "required": false,
            "default": null,
            "conflicts": [],
            "multiple_values": true,
            "trailing": true,
            "hidden": false,
            "help": "",
            "long_help": "The rest of the words"
          }
        ],
        "subcommands": []
      }
    ]
  }
}
)");
}

TEST(Snapshot, HoldsTheWholeQuibTreeWithHiddenCommandsAndAliasesMarked) {
  const Json snap = cmdline::gen::snapshot(cli::root_command());
  // Refers into snap, as does the pointer kept below; both hold because snap is const and lives to
  // the end of the test.
  const Json& root = snap["root"];
  EXPECT_EQ(root["word"], "quib");
  EXPECT_EQ(root["version"], cli::root_command().get_version());
  // Counts direct subcommands with hidden ones included: 13 hidden and 16 visible. Adding or
  // removing a command means updating this number, and the set of hidden words if it is hidden.
  ASSERT_EQ(root["subcommands"].size(), 29U);

  // Sets make the comparisons below independent of the order in which the tree declares its
  // commands.
  std::set<std::string> hidden;
  std::set<std::string> aliases;
  const Json* live = nullptr;
  for (const Json& command : root["subcommands"]) {
    if (command["hidden"] == true) hidden.insert(command["word"].get<std::string>());
    for (const Json& alias : command["aliases"]) {
      EXPECT_EQ(alias["hidden"], true);
      // Joins the command's word and the alias, so an alias that moved to another command is
      // noticed: "send=deliver" says that deliver stands for send.
      aliases.insert(command["word"].get<std::string>() + "=" + alias["word"].get<std::string>());
    }
    if (command["word"] == "live") live = &command;
  }
  EXPECT_EQ(hidden, (std::set<std::string>{"signoff", "stash", "reply", "version-remind", "hook-subagent-start",
                                           "hook-subagent-stop", "hook-check", "hook-idle", "hook-prompt",
                                           "_psyche-wrapper", "_spine-wrapper", "_touch-wrapper", "_echo-commune"}));
  EXPECT_EQ(aliases, (std::set<std::string>{"send=deliver", "ring=ask"}));
  // Without a live command the pointer stays null, and the lines below would read through it.
  ASSERT_NE(live, nullptr);
  EXPECT_EQ((*live)["subcommands"].size(), 16U);
  EXPECT_EQ((*live)["subcommand_required"], true);
}

TEST(Snapshot, IsTheSameForEveryBuildOfTheTreeAndComparesEqualToItself) {
  // The tree is built anew for each text, so anything that varies between builds, such as an
  // unstable order, shows as a difference.
  const std::string first = cmdline::gen::snapshot_text(cli::root_command());
  EXPECT_EQ(first, cmdline::gen::snapshot_text(cli::root_command()));
  // Parsing the text back compares what a stored snapshot would hold, not the value in memory. A
  // comparison that reported a change here would find differences where there are none.
  const Json snap = Json::parse(first);
  EXPECT_TRUE(cmdline::gen::compare_snapshots(snap, snap).empty());
}

}  // namespace
