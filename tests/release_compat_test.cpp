// The compatibility check: one row per kind of change made to the snapshot of a small
// tree, each with the classes expected; the exact report once; unusable input.
#include "release/compat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <quib/cli/grammar.h>
#include "cmdline_test_grammar.h"
#include "release/snapshot.h"
#include "snapshot_edit.h"

namespace {

using quib::release::Change;
using quib::release::Compat;
using quib::release::Kind;
using quib::release::Step;
using snapshot_edit::compare_snapshots;
using Json = nlohmann::ordered_json;

constexpr Compat B = Compat::Breaking;
constexpr Compat C = Compat::Compatible;

using snapshot_edit::arg;
using snapshot_edit::command;
using snapshot_edit::erase_arg;
using snapshot_edit::option;
using snapshot_edit::positional;
using snapshot_edit::rename_arg;

std::vector<Compat> classes(const std::vector<Change>& changes) {
  std::vector<Compat> out;
  out.reserve(changes.size());
  for (const Change& c : changes) out.push_back(c.compat);
  return out;
}

std::vector<Step> steps(const std::vector<Change>& changes) {
  std::vector<Step> out;
  out.reserve(changes.size());
  for (const Change& c : changes) out.push_back(c.step);
  return out;
}

std::string describe(const std::vector<Change>& changes) {
  std::string out;
  for (const Change& c : changes) {
    out += c.compat == B ? "breaking   " : "compatible ";
    out += c.where + ": " + c.what + '\n';
  }
  return out;
}

/// A command added under the command reached by `words`: a copy of `tool remote prune`
/// (no arguments of its own) with the word `word`.
void add_command(Json& snap, std::initializer_list<std::string_view> words, std::string_view word) {
  Json added = command(snap, {"remote", "prune"});
  added["word"] = word;
  added["hidden"] = false;
  command(snap, words)["subcommands"].push_back(added);
}

struct Row {
  std::string_view name;
  std::function<void(Json&)> change;
  std::vector<Compat> want;
  /// Made to both snapshots first, for a row that needs a tree `tool` does not have.
  std::function<void(Json&)> base = [](Json&) {};
  /// A piece of the refusal of the newer snapshot, whose tree has a declaration fault;
  /// empty when it is compared.
  std::string_view refused = {};
  /// The release step of each change, where the row says it.
  std::vector<Step> steps = {};
};

void nothing(Json& /*snapshot*/) {}

/// `base` edits: the root takes a positional <TOPIC> besides its commands; `note` takes
/// its number only.
void root_takes_a_topic(Json& s) { s["root"]["args"].push_back(positional("topic", "TOPIC")); }
void note_takes_a_number_only(Json& s) { erase_arg(s, {"note"}, "words"); }

TEST(Compat, ClassesEachKindOfChange) {
  // tool: fetch, note, list, sync (alias pull), export, remote {add, remove, prune
  // (hidden)}, debug-dump (hidden).
  const Json before = snapshot_edit::snapshot(cmdline_test::make_tool());
  const std::vector<Row> rows = {
      {"nothing changed", [](Json&) {}, {}},
      // Commands.
      {"command removed", [](Json& s) { s["root"]["subcommands"].erase(3); }, {B}},
      {"command renamed", [](Json& s) { command(s, {"fetch"})["word"] = "get"; }, {B, C}},
      {"command renamed, old word kept as alias",
       [](Json& s) {
         command(s, {"fetch"})["aliases"].push_back(Json{{"word", "fetch"}, {"hidden", true}});
         command(s, {"fetch"})["word"] = "get";
       },
       {C}},
      {"command added",
       [](Json& s) {
         Json added = command(s, {"remote", "prune"});
         added["word"] = "rename";
         command(s, {"remote"})["subcommands"].push_back(added);
       },
       {C}},
      // A word a positional took now selects a command: `tool note 7 edit` set <WORDS>.
      {"command added where a positional took its word", [](Json& s) { add_command(s, {"note"}, "edit"); }, {B, B}},
      {"command added where only a number positional was",
       [](Json& s) { add_command(s, {"note"}, "edit"); },
       {C},
       note_takes_a_number_only},
      {"command added whose word a number positional took",
       [](Json& s) { add_command(s, {"note"}, "42"); },
       {B},
       note_takes_a_number_only},
      {"command added beside others where a positional took its word",
       [](Json& s) { add_command(s, {}, "archive"); },
       {B},
       root_takes_a_topic},
      {"alias added where a positional took its word",
       [](Json& s) {
         command(s, {"list"})["aliases"].push_back(Json{{"word", "ls"}, {"hidden", true}});
       },
       {B},
       root_takes_a_topic},
      {"command renamed, old word kept, where a positional took the new word",
       [](Json& s) {
         command(s, {"fetch"})["aliases"].push_back(Json{{"word", "fetch"}, {"hidden", true}});
         command(s, {"fetch"})["word"] = "get";
       },
       {B},
       root_takes_a_topic},
      // An old word that is now another command's alias: paired by word first, whichever
      // comes first in the tree.
      {"earlier command's word made a later one's alias",
       [](Json& s) {
         command(s, {"sync"})["aliases"].push_back(Json{{"word", "list"}, {"hidden", true}});
         s["root"]["subcommands"].erase(2);  // list
       },
       {B, C}},
      {"later command's word made an earlier one's alias",
       [](Json& s) {
         command(s, {"list"})["aliases"].push_back(Json{{"word", "sync"}, {"hidden", true}});
         s["root"]["subcommands"].erase(3);  // sync
       },
       {C, B}},
      {"commands reordered", [](Json& s) { std::swap(s["root"]["subcommands"][0], s["root"]["subcommands"][1]); }, {C}},
      {"command hidden", [](Json& s) { command(s, {"fetch"})["hidden"] = true; }, {C}},
      {"hidden command shown", [](Json& s) { command(s, {"debug-dump"})["hidden"] = false; }, {C}},
      {"about changed", [](Json& s) { command(s, {"list"})["about"] = "List every entry"; }, {C}},
      {"long about added", [](Json& s) { command(s, {"list"})["long_about"] = "More words"; }, {C}},
      {"alias removed",
       [](Json& s) {
         command(s, {"remote", "remove"})["aliases"].erase(0);
       },
       {B}},
      {"alias added",
       [](Json& s) {
         command(s, {"list"})["aliases"].push_back(Json{{"word", "ls"}, {"hidden", true}});
       },
       {C}},
      {"version removed", [](Json& s) { s["root"]["version"] = nullptr; }, {B}},
      {"version changed", [](Json& s) { s["root"]["version"] = "2.5.0"; }, {C}},
      {"version added", [](Json& s) { command(s, {"remote"})["version"] = "1"; }, {C}},
      {"command now required after it", [](Json& s) { s["root"]["subcommand_required"] = true; }, {B}},
      {"command no longer required after it",
       [](Json& s) { command(s, {"remote"})["subcommand_required"] = false; },
       {C}},
      {"help when bare set", [](Json& s) { command(s, {"list"})["help_when_bare"] = true; }, {B}},
      {"help when bare dropped", [](Json& s) { command(s, {"remote"})["help_when_bare"] = false; }, {C}},
      {"program renamed", [](Json& s) { s["root"]["word"] = "tool2"; }, {B}},
      // Arguments.
      {"argument removed", [](Json& s) { erase_arg(s, {"fetch"}, "limit"); }, {B}},
      {"required argument added",
       [](Json& s) {
         Json added = option("token", "token");
         added["required"] = true;
         command(s, {"fetch"})["args"].push_back(added);
       },
       {B}},
      {"optional option added",
       [](Json& s) { command(s, {"fetch"})["args"].push_back(option("proxy", "proxy")); },
       {C}},
      {"optional positional added last",
       [](Json& s) {
         command(s, {"remote", "add"})["args"].push_back(positional("branch", "BRANCH"));
       },
       {C}},
      {"optional positional added before an existing one",
       [](Json& s) {
         Json& args = command(s, {"fetch"})["args"];
         args.insert(args.begin() + 1, positional("kind", "KIND"));  // url, kind, dest
       },
       {B}},
      {"positionals reordered",
       [](Json& s) {
         Json& args = command(s, {"remote", "add"})["args"];
         std::swap(args[0], args[1]);
       },
       {B}},
      {"option renamed", [](Json& s) { arg(s, {"fetch"}, "limit")["long"] = "max-bytes"; }, {B}},
      {"id changed, option name kept", [](Json& s) { rename_arg(s, {"fetch"}, "limit", "max_bytes"); }, {C}},
      // Callers only see a positional's place: its id is the program's name for it.
      {"positional's id changed",
       [](Json& s) {
         arg(s, {"remote", "add"}, "name")["id"] = "label";
       },
       {C}},
      {"positional's id changed and its type narrowed",
       [](Json& s) {
         Json& a = arg(s, {"remote", "add"}, "url");
         a["id"] = "address";
         a["type"] = "u64";
       },
       {C, B}},
      {"short name removed", [](Json& s) { arg(s, {"list"}, "all")["short"] = nullptr; }, {B}},
      {"short name changed", [](Json& s) { arg(s, {"list"}, "all")["short"] = "A"; }, {B}},
      {"short name added", [](Json& s) { arg(s, {"list"}, "offline")["short"] = "o"; }, {C}},
      {"flag made an option",
       [](Json& s) {
         Json& a = arg(s, {"list"}, "verbose");
         a["form"] = "option";
         a["type"] = "text";
         a["action"] = "store";
       },
       {B}},
      {"option made a flag",
       [](Json& s) {
         Json& a = arg(s, {"fetch"}, "limit");
         a["form"] = "flag";
         a["type"] = "flag";
         a["action"] = "set_true";
       },
       {B}},
      {"option turned positional",
       [](Json& s) {
         Json& a = arg(s, {"fetch"}, "limit");
         a["form"] = "positional";
         a["long"] = nullptr;
       },
       {B}},
      {"positional turned option",
       [](Json& s) {
         Json& a = arg(s, {"fetch"}, "dest");
         a["form"] = "option";
         a["long"] = "dest";
       },
       {B}},
      {"value type widened", [](Json& s) { arg(s, {"fetch"}, "retries")["type"] = "u64"; }, {C}},
      {"number widened to text", [](Json& s) { arg(s, {"note"}, "id")["type"] = "text"; }, {C}},
      {"value type narrowed", [](Json& s) { arg(s, {"fetch"}, "url")["type"] = "u64"; }, {B}},
      {"text made a path", [](Json& s) { arg(s, {"fetch"}, "url")["type"] = "path"; }, {B}},
      {"path made text", [](Json& s) { arg(s, {"fetch"}, "dest")["type"] = "text"; }, {B}},
      {"argument made required", [](Json& s) { arg(s, {"fetch"}, "dest")["required"] = true; }, {B}},
      {"argument made optional",
       [](Json& s) {
         arg(s, {"remote", "add"}, "url")["required"] = false;
       },
       {C}},
      {"default changed", [](Json& s) { arg(s, {"fetch"}, "retries")["default"] = "5"; }, {B}},
      {"default added to an optional argument", [](Json& s) { arg(s, {"fetch"}, "limit")["default"] = "10"; }, {B}},
      {"default added while made optional",
       [](Json& s) {
         Json& a = arg(s, {"remote", "add"}, "url");
         a["required"] = false;
         a["default"] = "https://example.org";
       },
       {C, C}},
      {"default removed", [](Json& s) { arg(s, {"list"}, "mode")["default"] = nullptr; }, {B}},
      {"conflict added", [](Json& s) { arg(s, {"list"}, "verbose")["conflicts"].push_back("all"); }, {B}},
      {"conflict removed", [](Json& s) { arg(s, {"list"}, "offline")["conflicts"] = Json::array(); }, {C}},
      // No old call gives an argument new in AFTER.
      {"conflict with a new argument",
       [](Json& s) {
         Json added = option("proxy", "proxy");
         added["conflicts"].push_back("limit");
         command(s, {"fetch"})["args"].push_back(added);
       },
       {C, C}},
      {"conflict with a new argument declared on the old side",
       [](Json& s) {
         command(s, {"fetch"})["args"].push_back(option("proxy", "proxy"));
         arg(s, {"fetch"}, "limit")["conflicts"].push_back("proxy");
       },
       {C, C}},
      {"conflict declared on the other side",
       [](Json& s) {
         arg(s, {"list"}, "offline")["conflicts"] = Json::array();
         arg(s, {"list"}, "all")["conflicts"].push_back("offline");
       },
       {}},
      {"option may be given more than once", [](Json& s) { arg(s, {"fetch"}, "limit")["action"] = "append"; }, {C}},
      {"option may be given once only", [](Json& s) { arg(s, {"note"}, "message")["action"] = "store"; }, {B}},
      {"positional takes several values",
       [](Json& s) {
         arg(s, {"remote", "add"}, "url")["multiple_values"] = true;
       },
       {C}},
      {"positional made a trailing list",
       [](Json& s) {
         Json& a = arg(s, {"remote", "add"}, "url");
         a["action"] = "append";
         a["multiple_values"] = true;
         a["trailing"] = true;
       },
       {C, C, B}},
      {"list no longer trailing", [](Json& s) { arg(s, {"note"}, "words")["trailing"] = false; }, {B}},
      {"list takes one value only", [](Json& s) { arg(s, {"note"}, "words")["multiple_values"] = false; }, {B}},
      // Deprecation marks: the command parses as before.
      {"command marked deprecated",
       [](Json& s) {
         command(s, {"sync"})["deprecated"] = Json{{"replacement", "fetch"}};
       },
       {C}},
      {"command marked deprecated with nothing to replace it",
       [](Json& s) {
         command(s, {"sync"})["deprecated"] = Json{{"replacement", nullptr}};
       },
       {C}},
      {"deprecation mark removed",
       [](Json& s) { command(s, {"sync"})["deprecated"] = nullptr; },
       {C},
       [](Json& s) {
         command(s, {"sync"})["deprecated"] = Json{{"replacement", "fetch"}};
       }},
      {"replacement changed",
       [](Json& s) { command(s, {"sync"})["deprecated"]["replacement"] = "list"; },
       {C},
       [](Json& s) {
         command(s, {"sync"})["deprecated"] = Json{{"replacement", "fetch"}};
       }},
      {"argument hidden", [](Json& s) { arg(s, {"list"}, "verbose")["hidden"] = true; }, {C}},
      {"help text changed", [](Json& s) { arg(s, {"list"}, "all")["help"] = "All of them"; }, {C}},
      {"long help added", [](Json& s) { arg(s, {"list"}, "all")["long_help"] = "All of them, also old ones"; }, {C}},
      {"value name changed", [](Json& s) { arg(s, {"fetch"}, "limit")["value_name"] = "BYTES"; }, {C}},
      // A value source changes what completion offers, not what the parser takes.
      {"value source added",
       [](Json& s) { arg(s, {"fetch"}, "url")["value_source"] = "urls"; },
       {C},
       nothing,
       {},
       {Step::Patch}},
      {"value source removed",
       [](Json& s) { arg(s, {"fetch"}, "url").erase("value_source"); },
       {C},
       [](Json& s) { arg(s, {"fetch"}, "url")["value_source"] = "urls"; },
       {},
       {Step::Patch}},
      {"value source changed",
       [](Json& s) { arg(s, {"fetch"}, "url")["value_source"] = "hosts"; },
       {C},
       [](Json& s) { arg(s, {"fetch"}, "url")["value_source"] = "urls"; },
       {},
       {Step::Patch}},
      // Argument groups.
      {"group made required",
       [](Json& s) { command(s, {"fetch"})["group"]["required"] = true; },
       {B},
       [](Json& s) { arg(s, {"fetch"}, "url")["required"] = false; }},
      // Every call gave one of its members already: url.
      {"group made required, a member required",
       [](Json& s) { command(s, {"fetch"})["group"]["required"] = true; },
       {C}},
      {"group made exclusive", [](Json& s) { command(s, {"fetch"})["group"]["multiple"] = false; }, {B}},
      // export's group lets several of its members stand together in these two rows, so
      // that only what it requires changes.
      {"required group gains a member",
       [](Json& s) { command(s, {"export"})["group"]["members"].push_back("xml"); },
       {C},
       [](Json& s) {
         command(s, {"export"})["args"].push_back(option("xml", "xml"));
         command(s, {"export"})["group"]["multiple"] = true;
       }},
      {"required group loses a member",
       [](Json& s) { command(s, {"export"})["group"]["members"].erase(1); },
       {B},
       [](Json& s) { command(s, {"export"})["group"]["multiple"] = true; }},
      // As declared, exclusive too: it now requires json, and no longer forbids json with csv.
      {"required exclusive group loses a member",
       [](Json& s) { command(s, {"export"})["group"]["members"].erase(1); },
       {B, C}},
      {"unconstraining group renamed", [](Json& s) { command(s, {"fetch"})["group"]["id"] = "Get"; }, {C}},
      {"group added",
       [](Json& s) {
         command(s, {"sync"})["group"] = {
             {"id", "Sync"}, {"members", {"file"}}, {"multiple", true}, {"required", false}};
       },
       {C}},
      // What the parser's first-match rule makes of a word: the older check asked only
      // whether some command had it. A grammar where an earlier command takes a later
      // one's word is refused, the fault named.
      {"alias added that a later hidden command has as its word",
       [](Json& s) {
         command(s, {"list"})["aliases"].push_back(Json{{"word", "debug-dump"}, {"hidden", true}});
       },
       {},
       nothing,
       "tool: the word 'debug-dump' of command 'debug-dump' is taken by the earlier command 'list'"},
      {"command added before one whose alias is its word",
       [](Json& s) {
         Json added = command(s, {"remote", "prune"});
         added["word"] = "pull";
         Json& subs = s["root"]["subcommands"];
         subs.insert(subs.begin() + 3, added);  // before sync, alias pull
       },
       {},
       nothing,
       "tool: the word 'pull' of command 'sync' is taken by the earlier command 'pull'"},
      // A group that requires nothing and excludes nothing constrains nothing: its members
      // are no change a caller can see (fetch's lists every argument, as quib's do).
      {"positional's id changed, the unconstraining group following it",
       [](Json& s) { rename_arg(s, {"fetch"}, "dest", "target"); },
       {C},
       nothing,
       {},
       {Step::Patch}},
      {"two flags swapped, the unconstraining group following them",
       [](Json& s) {
         Json& args = command(s, {"fetch"})["args"];
         std::swap(args[4], args[5]);  // quiet, dry_run
         Json& members = command(s, {"fetch"})["group"]["members"];
         std::swap(members[4], members[5]);
       },
       {}},
      // `tool fetch URL DEST` gave DEST; a list at URL takes it too.
      {"positional made a list while a positional follows it",
       [](Json& s) { arg(s, {"fetch"}, "url")["multiple_values"] = true; },
       {},
       nothing,
       "tool fetch: positional 'dest' can never be reached: the list 'url' before it takes every word left"},
      // A bare `tool remote add` was refused for its missing <NAME> already.
      {"help when bare set where a required argument refused the bare call",
       [](Json& s) {
         command(s, {"remote", "add"})["help_when_bare"] = true;
       },
       {C},
       nothing,
       {},
       {Step::Patch}},
      {"help when bare dropped where a required argument refuses the bare call",
       [](Json& s) {
         command(s, {"remote", "add"})["help_when_bare"] = false;
       },
       {C},
       [](Json& s) {
         command(s, {"remote", "add"})["help_when_bare"] = true;
       },
       {},
       {Step::Patch}},
      // A group that constrains is compared as a set, its members paired as the arguments are.
      {"required group's members reordered",
       [](Json& s) {
         std::swap(command(s, {"export"})["group"]["members"][0], command(s, {"export"})["group"]["members"][1]);
       },
       {}},
      {"required group's member renamed with its id",
       [](Json& s) { rename_arg(s, {"export"}, "json", "as_json"); },
       {C},
       nothing,
       {},
       {Step::Patch}},
      {"exclusive group gains a new argument",
       [](Json& s) {
         command(s, {"export"})["args"].push_back(option("xml", "xml"));
         command(s, {"export"})["group"]["members"].push_back("xml");
       },
       {C},
       [](Json& s) { command(s, {"export"})["group"]["required"] = false; }},
      {"exclusive group gains an old argument",
       [](Json& s) { command(s, {"export"})["group"]["members"].push_back("xml"); },
       {B},
       [](Json& s) {
         command(s, {"export"})["args"].push_back(option("xml", "xml"));
         command(s, {"export"})["group"]["required"] = false;
       }},
      {"unconstraining group made to constrain nothing else",
       [](Json& s) { command(s, {"fetch"})["group"]["members"].erase(0); },
       {}},
      // Allowed values, needs and an argument that stands alone.
      {"allowed values given",
       [](Json& s) {
         arg(s, {"list"}, "mode")["allowed_values"] = {"short", "long"};
       },
       {B},
       nothing,
       {},
       {Step::Major}},
      {"a value no longer allowed",
       [](Json& s) {
         arg(s, {"list"}, "mode")["allowed_values"] = {"short", "long"};
       },
       {B},
       [](Json& s) {
         arg(s, {"list"}, "mode")["allowed_values"] = {"short", "long", "wide"};
       }},
      {"a value allowed besides",
       [](Json& s) {
         arg(s, {"list"}, "mode")["allowed_values"] = {"short", "long", "wide"};
       },
       {C},
       [](Json& s) {
         arg(s, {"list"}, "mode")["allowed_values"] = {"short", "long"};
       },
       {},
       {Step::Minor}},
      {"allowed values dropped",
       [](Json& s) { arg(s, {"list"}, "mode").erase("allowed_values"); },
       {C},
       [](Json& s) {
         arg(s, {"list"}, "mode")["allowed_values"] = {"short", "long"};
       }},
      {"a default outside the allowed values",
       [](Json& s) { arg(s, {"list"}, "mode")["allowed_values"] = {"long"}; },
       {},
       nothing,
       "is none of its allowed values"},
      {"a need added",
       [](Json& s) { arg(s, {"list"}, "verbose")["needs"] = {"all"}; },
       {B},
       nothing,
       {},
       {Step::Major}},
      {"a need dropped",
       [](Json& s) { arg(s, {"list"}, "verbose").erase("needs"); },
       {C},
       [](Json& s) { arg(s, {"list"}, "verbose")["needs"] = {"all"}; }},
      {"an argument made to stand alone",
       [](Json& s) { arg(s, {"list"}, "verbose")["alone"] = true; },
       {B},
       nothing,
       {},
       {Step::Major}},
      {"an argument no longer standing alone",
       [](Json& s) { arg(s, {"list"}, "verbose").erase("alone"); },
       {C},
       [](Json& s) { arg(s, {"list"}, "verbose")["alone"] = true; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Json base = before;
    row.base(base);
    Json after = base;
    row.change(after);
    std::vector<Change> changes;
    std::string refusal;
    try {
      changes = compare_snapshots(base, after);
    } catch (const quib::release::RefusedSnapshot& error) {
      refusal = error.what();
    }
    if (row.refused.empty()) {
      EXPECT_EQ(refusal, "");
      EXPECT_EQ(classes(changes), row.want) << describe(changes);
      if (!row.steps.empty()) {
        EXPECT_EQ(steps(changes), row.steps) << describe(changes);
      }
    } else {
      EXPECT_NE(refusal.find(row.refused), std::string::npos) << "refusal: " << refusal << '\n' << describe(changes);
    }
  }
}

/// Keeps every pair of `members` apart by conflicts declared on the later one, in place
/// of any the command's arguments declared.
void conflicts_between(Json& s, std::initializer_list<std::string_view> words,
                       std::initializer_list<std::string_view> members) {
  for (Json& a : command(s, words)["args"]) a["conflicts"] = Json::array();
  for (const auto* later = members.begin(); later != members.end(); ++later) {
    for (const auto* earlier = members.begin(); earlier != later; ++earlier) {
      arg(s, words, *later)["conflicts"].push_back(*earlier);
    }
  }
}

/// Sets the command's group: `id`, `members`, whether several may stand together and
/// whether one is required.
void group_of(Json& s, std::initializer_list<std::string_view> words, std::string_view id,
              const std::vector<std::string_view>& members, bool multiple, bool required) {
  Json list = Json::array();
  for (const std::string_view m : members) list.push_back(m);
  command(s, words)["group"] = {{"id", id}, {"members", list}, {"multiple", multiple}, {"required", required}};
}

TEST(Compat, JudgesConflictsAndGroupsByWhatTheyForbid) {
  // Each row that keeps every line accepted or refused as before sits beside one that
  // forbids one pair more, or requires more.
  const Json quib = snapshot_edit::snapshot(quib::cli::root_command());
  const Json tool = snapshot_edit::snapshot(cmdline_test::make_tool());
  struct Case {
    std::string_view name;
    const Json& grammar;
    std::function<void(Json&)> base;  // made to both
    std::function<void(Json&)> change;
    std::vector<Compat> want;
  };
  // The members are copied: an initializer list's own array ends with the call.
  const auto list_group = [](std::vector<std::string_view> members) {
    return [members = std::move(members)](Json& s) {
      conflicts_between(s, {"list"}, {});
      group_of(s, {"list"}, "List", members, false, false);
    };
  };
  const std::vector<Case> rows = {
      // quib list: --offline conflicts with --all; its group lists every flag and constrains nothing.
      {"quib list: the conflict made an exclusive group of the two", quib, nothing, list_group({"all", "offline"}), {}},
      {"... of three", quib, nothing, list_group({"all", "offline", "here"}), {B}},
      {"quib list: the exclusive group of two made the conflict",
       quib,
       list_group({"all", "offline"}),
       [](Json& s) {
         arg(s, {"list"}, "offline")["conflicts"].push_back("all");
         group_of(s, {"list"}, "List", {"all", "offline", "here", "verbose"}, true, false);
       },
       {}},
      {"... and one conflict more",
       quib,
       list_group({"all", "offline"}),
       [](Json& s) {
         arg(s, {"list"}, "offline")["conflicts"].push_back("all");
         arg(s, {"list"}, "verbose")["conflicts"].push_back("here");
       },
       {B}},
      // tool list (mode, all, offline, verbose) has no group; the group only shows in the snapshot.
      {"three conflict pairs made an exclusive group of three",
       tool,
       [](Json& s) {
         conflicts_between(s, {"list"}, {"all", "offline", "verbose"});
       },
       [](Json& s) {
         conflicts_between(s, {"list"}, {});
         group_of(s, {"list"}, "List", {"all", "offline", "verbose"}, false, false);
       },
       {C}},
      {"... for two of the pairs",
       tool,
       [](Json& s) {
         conflicts_between(s, {"list"}, {"all", "offline"});
       },
       [](Json& s) {
         conflicts_between(s, {"list"}, {});
         group_of(s, {"list"}, "List", {"all", "offline", "verbose"}, false, false);
       },
       {B}},
      {"an exclusive group of three made its three conflict pairs",
       tool,
       [](Json& s) {
         conflicts_between(s, {"list"}, {});
         group_of(s, {"list"}, "List", {"all", "offline", "verbose"}, false, false);
       },
       [](Json& s) {
         command(s, {"list"})["group"] = nullptr;
         conflicts_between(s, {"list"}, {"all", "offline", "verbose"});
       },
       {C}},
      {"... with a pair more",
       tool,
       [](Json& s) {
         conflicts_between(s, {"list"}, {});
         group_of(s, {"list"}, "List", {"all", "offline", "verbose"}, false, false);
       },
       [](Json& s) {
         command(s, {"list"})["group"] = nullptr;
         conflicts_between(s, {"list"}, {"all", "offline", "verbose"});
         arg(s, {"list"}, "mode")["conflicts"].push_back("all");
       },
       {B, C}},
      {"a group that constrains nothing added",
       tool,
       nothing,
       [](Json& s) {
         group_of(s, {"list"}, "List", {"mode", "all", "offline", "verbose"}, true, false);
       },
       {C}},
      {"an exclusive group of one added",
       tool,
       nothing,
       [](Json& s) { group_of(s, {"sync"}, "Sync", {"file"}, false, false); },
       {C}},
      {"... an exclusive group of two",
       tool,
       nothing,
       [](Json& s) {
         group_of(s, {"list"}, "List", {"all", "verbose"}, false, false);
       },
       {B}},
      {"a group that constrains nothing removed",
       tool,
       nothing,
       [](Json& s) { command(s, {"fetch"})["group"] = nullptr; },
       {C}},
      {"... a required exclusive one",
       tool,
       nothing,
       [](Json& s) { command(s, {"export"})["group"] = nullptr; },
       {C, C}},
      {"... one that requires one of two added",
       tool,
       nothing,
       [](Json& s) {
         group_of(s, {"list"}, "List", {"all", "offline"}, true, true);
       },
       {B}},
      // One of a group of one is that argument, required.
      {"a required argument made a required group of it alone",
       tool,
       [](Json& s) { arg(s, {"sync"}, "file")["required"] = true; },
       [](Json& s) {
         arg(s, {"sync"}, "file")["required"] = false;
         group_of(s, {"sync"}, "Sync", {"file"}, true, true);
       },
       {C, C}},
      {"... and back",
       tool,
       [](Json& s) { group_of(s, {"sync"}, "Sync", {"file"}, true, true); },
       [](Json& s) {
         arg(s, {"sync"}, "file")["required"] = true;
         command(s, {"sync"})["group"] = nullptr;
       },
       {C, C}},
      {"an optional argument made a required group of it alone",
       tool,
       nothing,
       [](Json& s) { group_of(s, {"sync"}, "Sync", {"file"}, true, true); },
       {B}},
      {"a required exclusive group made a required one and a conflict",
       tool,
       nothing,
       [](Json& s) {
         command(s, {"export"})["group"]["multiple"] = true;
         arg(s, {"export"}, "csv")["conflicts"].push_back("json");
       },
       {}},
      {"... without the conflict",
       tool,
       nothing,
       [](Json& s) { command(s, {"export"})["group"]["multiple"] = true; },
       {C}},
  };
  for (const Case& row : rows) {
    SCOPED_TRACE(row.name);
    Json base = row.grammar;
    row.base(base);
    Json after = base;
    row.change(after);
    const std::vector<Change> changes = compare_snapshots(base, after);
    EXPECT_EQ(classes(changes), row.want) << describe(changes);
  }
}

TEST(Compat, ReportsWhereAndWhatInWords) {
  const Json before = snapshot_edit::snapshot(cmdline_test::make_tool());
  Json after = before;
  arg(after, {"list"}, "all")["short"] = nullptr;
  arg(after, {"list"}, "verbose")["conflicts"].push_back("all");
  command(after, {"remote", "remove"})["aliases"].erase(0);
  erase_arg(after, {"remote", "add"}, "url");
  command(after, {"remote", "prune"})["hidden"] = false;
  command(after, {"sync"})["deprecated"] = Json{{"replacement", "fetch"}};
  EXPECT_EQ(
      compare_snapshots(before, after),
      (std::vector<Change>{
          {B, "tool list --all", "short name -a removed", Step::Major, Kind::Removed},
          {B, "tool list", "conflict added: --all and --verbose may not be given together", Step::Major, Kind::Added},
          {C, "tool sync", "now deprecated: use \"fetch\" instead", Step::Patch, Kind::Deprecated},
          {B, "tool remote add <URL>", "argument removed", Step::Major, Kind::Removed},
          {B, "tool remote remove", "alias \"rm\" removed", Step::Major, Kind::Removed},
          {C, "tool remote prune", "now shown", Step::Patch, Kind::Changed},
      }))
      << describe(compare_snapshots(before, after));
}

TEST(Compat, NamesTheWordAPositionalUsedToTake) {
  // `tool note 7 edit` and `tool note 7 help` set <WORDS>; now the words select commands.
  const Json before = snapshot_edit::snapshot(cmdline_test::make_tool());
  Json after = before;
  add_command(after, {"note"}, "edit");
  EXPECT_EQ(compare_snapshots(before, after),
            (std::vector<Change>{
                {B, "tool note", "built-in help command added, taking the word \"help\" from <WORDS>", Step::Major,
                 Kind::Added},
                {B, "tool note edit", "command added, taking the word \"edit\" from <WORDS>", Step::Major, Kind::Added},
            }))
      << describe(compare_snapshots(before, after));
}

TEST(Compat, RefusesWhatIsNoSnapshot) {
  const Json good = snapshot_edit::snapshot(cmdline_test::make_tool());
  struct Bad {
    std::string_view name;
    std::function<void(Json&)> spoil;
    std::string_view says;
  };
  const std::vector<Bad> rows = {
      {"not an object", [](Json& s) { s = Json::array(); }, "the older snapshot is not an object"},
      {"unknown format", [](Json& s) { s["snapshot_format"] = 2; }, "format this check does not know"},
      {"no root", [](Json& s) { s.erase("root"); }, R"(has no "root")"},
      {"word not a string", [](Json& s) { command(s, {"list"})["word"] = 7; }, R"("word" is not a string)"},
      {"flag not a boolean", [](Json& s) { command(s, {"list"})["hidden"] = "no"; },
       R"(command "tool list" "hidden" is not true or false)"},
      {"unknown form", [](Json& s) { arg(s, {"list"}, "all")["form"] = "switch"; }, R"("form" is "switch")"},
      // The form follows from the names and the action, as the engine has it.
      {"form unlike the names", [](Json& s) { arg(s, {"list"}, "all")["form"] = "positional"; },
       R"(command "tool list" argument all "form" is "positional", but its names and action make it a flag)"},
      {"form unlike the action", [](Json& s) { arg(s, {"fetch"}, "limit")["form"] = "flag"; },
       R"(argument limit "form" is "flag", but its names and action make it an option)"},
      {"missing key", [](Json& s) { arg(s, {"fetch"}, "limit").erase("default"); },
       R"(command "tool fetch" argument limit has no "default")"},
  };
  for (const Bad& row : rows) {
    SCOPED_TRACE(row.name);
    Json bad = good;
    row.spoil(bad);
    try {
      static_cast<void>(compare_snapshots(bad, good));
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(row.says), std::string::npos) << error.what();
    }
  }
}

}  // namespace
