// Edits of a grammar snapshot's JSON in place, for the tests that compare two snapshots:
// find a command by its words and an argument of it by its id, and make new arguments;
// then read both back and compare them as the release tools do.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>
#include <vector>

#include "release/compat.h"
#include "release/snapshot.h"

namespace snapshot_edit {

using Json = nlohmann::ordered_json;

/// The JSON snapshot of the tree `root`, to be edited.
inline Json snapshot(const quib::cmdline::Command& root) {
  return quib::release::to_json(quib::release::snapshot_of(root));
}

/// Every difference from `before` to `after`, both read as the release tools read a file.
inline std::vector<quib::release::Change> compare_snapshots(const Json& before, const Json& after) {
  return quib::release::compare(quib::release::from_json(before, "older"), quib::release::from_json(after, "newer"));
}

/// The command reached from the root by `words`; throws when there is none.
inline Json& command(Json& snap, std::initializer_list<std::string_view> words) {
  Json* at = &snap["root"];
  for (const std::string_view word : words) {
    Json& subs = (*at)["subcommands"];
    const auto it = std::find_if(subs.begin(), subs.end(), [&](const Json& s) { return s["word"] == word; });
    if (it == subs.end()) throw std::logic_error("no command " + std::string(word));
    at = &*it;
  }
  return *at;
}

/// The argument `id` of the command reached by `words`; throws when there is none.
inline Json& arg(Json& snap, std::initializer_list<std::string_view> words, std::string_view id) {
  Json& args = command(snap, words)["args"];
  const auto it = std::find_if(args.begin(), args.end(), [&](const Json& a) { return a["id"] == id; });
  if (it == args.end()) throw std::logic_error("no argument " + std::string(id));
  return *it;
}

/// Every place `old_id` stands as a reference in the command `c`: its group's members and
/// the arguments' conflicts.
template <class Edit>
void each_reference(Json& c, std::string_view old_id, Edit edit) {
  std::vector<Json*> lists;
  if (c["group"].is_object()) lists.push_back(&c["group"]["members"]);
  for (Json& a : c["args"]) lists.push_back(&a["conflicts"]);
  for (Json* list : lists) {
    for (std::size_t i = list->size(); i-- > 0;) {
      if ((*list)[i] == old_id) edit(*list, i);
    }
  }
}

/// Removes the argument `id` of the command reached by `words`, and its id wherever the
/// command names it (group, conflicts), as a tree without the argument declares it.
inline void erase_arg(Json& snap, std::initializer_list<std::string_view> words, std::string_view id) {
  Json& c = command(snap, words);
  Json& args = c["args"];
  const auto it = std::find_if(args.begin(), args.end(), [&](const Json& a) { return a["id"] == id; });
  if (it == args.end()) throw std::logic_error("no argument " + std::string(id));
  args.erase(it);
  each_reference(c, id, [](Json& list, std::size_t i) { list.erase(i); });
}

/// Gives the argument `id` of the command reached by `words` the id `now`, wherever the
/// command names it too.
inline void rename_arg(Json& snap, std::initializer_list<std::string_view> words, std::string_view id,
                       std::string_view now) {
  Json& c = command(snap, words);
  arg(snap, words, id)["id"] = now;
  each_reference(c, id, [&](Json& list, std::size_t i) { list[i] = now; });
}

/// A new optional positional, ready to be placed.
inline Json positional(std::string_view id, std::string_view value_name) {
  Json a = Json::object();
  a["id"] = id;
  a["form"] = "positional";
  a["long"] = nullptr;
  a["short"] = nullptr;
  a["value_name"] = value_name;
  a["type"] = "text";
  a["action"] = "store";
  a["required"] = false;
  a["default"] = nullptr;
  a["conflicts"] = Json::array();
  a["multiple_values"] = false;
  a["trailing"] = false;
  a["hidden"] = false;
  a["help"] = "";
  a["long_help"] = "";
  return a;
}

/// A new optional option `--name`.
inline Json option(std::string_view id, std::string_view name) {
  Json a = positional(id, "VALUE");
  a["form"] = "option";
  a["long"] = name;
  return a;
}

/// Edits of the test tool's snapshot that several tests make: `tool fetch --limit`
/// removed (breaking), `tool fetch --proxy` added (compatible).
inline void remove_limit(Json& s) { erase_arg(s, {"fetch"}, "limit"); }
inline void add_proxy(Json& s) { command(s, {"fetch"})["args"].push_back(option("proxy", "proxy")); }

}  // namespace snapshot_edit
