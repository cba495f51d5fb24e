// The grammar snapshot: its exact layout once, that the quib tree's snapshot holds every
// command, hidden ones and aliases marked, in a stable order, and that it reads back as
// the model it was written from.
#include "release/snapshot.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <quib/cli/grammar.h>
#include <quib/cmdline/command.h>
#include <quib/cmdline/parse.h>
#include <quib/cmdline/terminal.h>
#include "cmdline_test_grammar.h"
#include "snapshot_edit.h"

namespace {

using quib::cmdline::Action;
using quib::cmdline::Arg;
using quib::cmdline::ArgGroup;
using quib::cmdline::Command;
using quib::cmdline::ValueType;
using Json = nlohmann::ordered_json;

constexpr std::array<std::string_view, 1> go_aliases{"g"};
constexpr std::array<std::string_view, 1> fast_conflicts{"slow"};
constexpr std::array<std::string_view, 2> go_members{"fast", "rest"};

TEST(Snapshot, WritesEveryPropertyInAFixedOrder) {
  Command root("t");
  root.about("Tiny").version("1.0").help_when_bare();
  root.subcommand(Command("go")
                      .about("Go somewhere")
                      .long_about("Go somewhere,\nslowly or fast")
                      .hidden()
                      .deprecated("went")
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
  EXPECT_EQ(quib::release::to_text(quib::release::snapshot_of(root)), R"({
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
        "deprecated": {
          "replacement": "went"
        },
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
  const Json snap = snapshot_edit::snapshot(quib::cli::root_command());
  const Json& root = snap["root"];
  EXPECT_EQ(root["word"], "quib");
  EXPECT_EQ(root["version"], quib::cli::root_command().get_version());
  ASSERT_EQ(root["subcommands"].size(), 29U);

  std::set<std::string> hidden;
  std::set<std::string> aliases;
  const Json* live = nullptr;
  for (const Json& command : root["subcommands"]) {
    if (command["hidden"] == true) hidden.insert(command["word"].get<std::string>());
    for (const Json& alias : command["aliases"]) {
      EXPECT_EQ(alias["hidden"], true);
      aliases.insert(command["word"].get<std::string>() + "=" + alias["word"].get<std::string>());
    }
    if (command["word"] == "live") live = &command;
  }
  EXPECT_EQ(hidden, (std::set<std::string>{"signoff", "stash", "reply", "version-remind", "hook-subagent-start",
                                           "hook-subagent-stop", "hook-check", "hook-idle", "hook-prompt",
                                           "_psyche-wrapper", "_spine-wrapper", "_touch-wrapper", "_echo-commune"}));
  EXPECT_EQ(aliases, (std::set<std::string>{"send=deliver", "ring=ask"}));
  ASSERT_NE(live, nullptr);
  EXPECT_EQ((*live)["subcommands"].size(), 16U);
  EXPECT_EQ((*live)["subcommand_required"], true);
}

/// "path id" of every argument of `command` and below that names a value source, which
/// is `source`; fails on a source key written empty.
void collect_sources(const Json& command, const std::string& path, std::set<std::string>& out) {
  for (const Json& arg : command["args"]) {
    if (!arg.contains("value_source")) continue;
    EXPECT_EQ(arg["value_source"], "perch") << path;
    out.insert(path + " " + arg["id"].get<std::string>());
  }
  for (const Json& sub : command["subcommands"]) {
    collect_sources(sub, (path.empty() ? "" : path + " ") + sub["word"].get<std::string>(), out);
  }
}

std::string_view refuses_nothing(std::string_view /*value*/) noexcept { return {}; }

// Allowed values, needs, an argument that stands alone and a colour choice are held, and
// the tree a snapshot stands for reads lines as the tree it was made from; a value rule,
// a function of the program's own, is not, and is named so that the release check is
// never asked to judge a change it cannot see. quib's tree has none.
TEST(Snapshot, HoldsAllowedValuesNeedsAndWhatStandsAloneAndNamesWhatItCannot) {
  using quib::cmdline::Arg;
  using quib::cmdline::Command;
  using quib::cmdline::DeclarationFault;
  using quib::cmdline::ValueType;
  static constexpr std::array<std::string_view, 2> modes{"fast", "slow"};
  static constexpr std::array<std::string_view, 1> needs_mode{"mode"};
  Command root("tool");
  root.arg(quib::cmdline::color_arg());
  root.add_subcommand("run")
      .arg(Arg("mode").long_name("mode").allowed_values(modes))
      .arg(Arg("fast").long_name("fast").value_type(ValueType::Flag).needs(needs_mode))
      .arg(Arg("alone").long_name("alone").value_type(ValueType::Flag).exclusive());
  const quib::release::Snapshot snapshot = quib::release::snapshot_of(root);
  EXPECT_EQ(quib::release::from_text(quib::release::to_text(snapshot), "test"), snapshot);
  const quib::release::DeclaredTree declared(snapshot);
  EXPECT_EQ(quib::release::snapshot_of(declared.root()), snapshot);
  for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
           {"tool", "run", "--mode", "fast"},
           {"tool", "run", "--mode", "medium"},
           {"tool", "run", "--fast"},
           {"tool", "run", "--fast", "--mode=slow"},
           {"tool", "run", "--alone", "--mode", "fast"},
           {"tool", "--color", "never", "run", "--bogus"},
       }) {
    SCOPED_TRACE(words.back());
    const auto theirs = quib::cmdline::parse(root, words);
    const auto ours = quib::cmdline::parse(declared.root(), words);
    ASSERT_EQ(ours.has_value(), theirs.has_value());
    if (!ours) {
      EXPECT_EQ(ours.error().message(), theirs.error().message());
      EXPECT_EQ(ours.error().facts().color, theirs.error().facts().color);
    }
  }
  EXPECT_EQ(quib::release::unrecorded(root), std::vector<DeclarationFault>{});
  root.add_subcommand("name").arg(Arg("name").long_name("name").value_rule(refuses_nothing));
  EXPECT_EQ(quib::release::unrecorded(root), (std::vector<DeclarationFault>{{"tool name", "'name' has a value rule"}}));
  EXPECT_EQ(quib::release::unrecorded(quib::cli::root_command()), std::vector<DeclarationFault>{});
}

TEST(Snapshot, RecordsAValueSourceOnlyWhereOneIsDeclared) {
  // Only the arguments naming an existing perch or agent take the `perch` source; no
  // other argument gains a key, so a grammar without sources keeps its snapshot.
  std::set<std::string> sources;
  collect_sources(snapshot_edit::snapshot(quib::cli::root_command())["root"], "", sources);
  EXPECT_EQ(sources, (std::set<std::string>{"send target", "ring target", "stop id", "reboot id", "live stop id",
                                            "live revive id", "live fork src"}));
}

TEST(Snapshot, IsTheSameForEveryBuildOfTheTreeAndComparesEqualToItself) {
  const std::string first = quib::release::to_text(quib::release::snapshot_of(quib::cli::root_command()));
  EXPECT_EQ(first, quib::release::to_text(quib::release::snapshot_of(quib::cli::root_command())));
  const Json snap = Json::parse(first);
  EXPECT_TRUE(snapshot_edit::compare_snapshots(snap, snap).empty());
}

TEST(Snapshot, ReadsBackAsTheModelItWasWrittenFrom) {
  for (const Command& root : {quib::cli::root_command(), cmdline_test::make_tool()}) {
    SCOPED_TRACE(root.name());
    const quib::release::Snapshot model = quib::release::snapshot_of(root);
    const Json json = Json::parse(quib::release::to_text(model));
    EXPECT_EQ(json, quib::release::to_json(model));
    EXPECT_EQ(quib::release::from_json(json), model);
  }
}

TEST(Snapshot, ReadingRefusesWhatNoTreeDeclares) {
  const Json good = snapshot_edit::snapshot(cmdline_test::make_tool());
  struct Bad {
    std::string_view name;
    std::function<void(Json&)> spoil;
    std::string_view says;
  };
  const std::vector<Bad> rows = {
      {"empty object", [](Json& s) { s = Json::object(); }, R"(the snapshot has no "snapshot_format")"},
      {"short name of two letters", [](Json& s) { snapshot_edit::arg(s, {"list"}, "all")["short"] = "ab"; },
       R"(command "tool list" argument all "short" is not one character)"},
      {"a value type on a flag", [](Json& s) { snapshot_edit::arg(s, {"list"}, "all")["type"] = "text"; },
       R"(argument all "action" is "set_true", but the type is "text")"},
      // The engine lists no alias: one marked shown stands for no tree, and its line in
      // the compatibility report could never come from a real grammar.
      {"an alias shown", [](Json& s) { snapshot_edit::command(s, {"sync"})["aliases"][0]["hidden"] = false; },
       R"(alias "hidden" is false, but an alias is never listed)"},
  };
  for (const Bad& row : rows) {
    SCOPED_TRACE(row.name);
    Json bad = good;
    row.spoil(bad);
    try {
      static_cast<void>(quib::release::from_json(bad));
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(row.says), std::string::npos) << error.what();
    }
  }
}

// A chain of `levels` commands below the root, written as text: each adds two levels of
// nesting (the command, its list of commands).
std::string nested_snapshot(std::size_t levels) {
  const std::string fields =
      R"("about":"","long_about":"","version":null,"hidden":false,"aliases":[],"subcommand_required":false,)"
      R"("help_when_bare":false,"group":null,"args":[],"subcommands":[)";
  std::string text = R"({"snapshot_format":1,"root":{"word":"t",)" + fields;
  // Hidden, so that the deepest command is no tool: its name, "c_c_..._c", would be
  // longer than the protocol allows a tool's, a declaration fault of its own.
  std::string hidden = fields;
  hidden.replace(hidden.find(R"("hidden":false)"), 14, R"("hidden":true)");
  for (std::size_t i = 0; i < levels; ++i) text += R"({"word":"c",)" + hidden;
  for (std::size_t i = 0; i < levels; ++i) text += "]}";
  return text + "]}}";
}

TEST(Snapshot, TextIsReadStrictlyAndRefusedWithThePlace) {
  const std::string good = quib::release::to_text(quib::release::snapshot_of(cmdline_test::make_tool()));
  const auto with = [&good](std::string_view from, std::string_view to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Row {
    std::string_view name;
    std::string text;
    std::string_view says;  // empty: read
    bool not_json = false;
  };
  const std::vector<Row> rows = {
      {"as written", good, ""},
      {"10 levels deep", nested_snapshot(4), ""},
      {"the deepest allowed", nested_snapshot(quib::release::max_snapshot_depth / 2 - 2), ""},
      {"1,000 levels deep", nested_snapshot(500), "nested deeper than 512"},
      {"100,000 levels deep", nested_snapshot(50'000), "nested deeper than 512"},
      {"a NUL after the document", good + std::string(1, '\0') + "garbage", "a NUL at byte", true},
      {"a NUL inside it", with("\"tool\"", std::string("\"to\0ol\"", 7)), "a NUL at byte", true},
      {"bytes after the document", good + "{}", "bytes after the document, at byte", true},
      {"a key twice", with(R"("snapshot_format": 1,)", R"("snapshot_format": 1, "snapshot_format": 1,)"),
       R"(the key "snapshot_format" stands twice in the object at /)"},
      {"a key twice below", with(R"("about": "Fetch)", R"("about": "", "about": "Fetch)"),
       R"(stands twice in the object at /root/subcommands/)"},
      {"format 2^32 + 1", with(R"("snapshot_format": 1)", R"("snapshot_format": 4294967297)"),
       "of a format this check does not know"},
      {"format 2^64 + 1", with(R"("snapshot_format": 1)", R"("snapshot_format": 18446744073709551617)"),
       "of a format this check does not know"},
      {"a number past the largest", with(R"("snapshot_format": 1)", R"("snapshot_format": 1e999)"), "overflow", true},
      {"a key no snapshot has", with(R"("word": "tool",)", R"("word": "tool", "extra": 1,)"),
       R"(command "tool" has a key no snapshot uses: "extra")"},
      {"not JSON", "{ this is not JSON", "syntax error", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    try {
      static_cast<void>(quib::release::from_text(row.text));
      EXPECT_TRUE(row.says.empty()) << "accepted";
    } catch (const quib::release::NotJson& error) {
      EXPECT_TRUE(row.not_json) << error.what();
      EXPECT_NE(std::string(error.what()).find(row.says), std::string::npos) << error.what();
    } catch (const std::invalid_argument& error) {
      EXPECT_FALSE(row.not_json || row.says.empty()) << error.what();
      EXPECT_NE(std::string(error.what()).find(row.says), std::string::npos) << error.what();
    }
  }
}

}  // namespace
