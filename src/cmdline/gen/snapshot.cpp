#include "snapshot.h"

#include <string_view>

#include "cmdline/value.h"

namespace cmdline::gen {
namespace {

using Json = nlohmann::ordered_json;

/// A text that may be left undeclared: null then, so that "none" and "empty" differ.
Json optional_text(std::string_view text) { return text.empty() ? Json(nullptr) : Json(text); }

Json id_list(std::span<const std::string_view> ids) {
  Json out = Json::array();
  for (const std::string_view id : ids) out.push_back(id);
  return out;
}

Json arg_json(const Arg& arg) {
  Json out = Json::object();
  out["id"] = arg.id();
  out["form"] = form_name(form_of(!arg.is_positional(), arg.get_action()));
  out["long"] = optional_text(arg.get_long_name());
  out["short"] = arg.get_short_name() == 0 ? Json(nullptr) : Json(std::string(1, arg.get_short_name()));
  out["value_name"] = arg.get_value_name();
  out["type"] = type_name(arg.get_value_type());
  out["action"] = action_name(arg.get_action());
  out["required"] = arg.is_required();
  out["default"] = arg.has_default() ? Json(arg.get_default()) : Json(nullptr);
  out["conflicts"] = id_list(arg.get_conflicts());
  out["multiple_values"] = arg.takes_multiple_values();
  out["trailing"] = arg.is_trailing();
  out["hidden"] = arg.is_hidden();
  out["help"] = arg.get_help();
  out["long_help"] = arg.get_long_help();
  return out;
}

Json command_json(const Command& command) {
  Json out = Json::object();
  out["word"] = command.name();
  out["about"] = command.get_about();
  out["long_about"] = command.get_long_about();
  out["version"] = optional_text(command.get_version());
  out["hidden"] = command.is_hidden();
  // The parser never lists an alias, so each is marked hidden here: a reader of the
  // snapshot sees which words only older callers know.
  Json aliases = Json::array();
  for (const std::string_view alias : command.get_aliases()) {
    Json entry = Json::object();
    entry["word"] = alias;
    entry["hidden"] = true;
    aliases.push_back(std::move(entry));
  }
  out["aliases"] = std::move(aliases);
  out["subcommand_required"] = command.is_subcommand_required();
  out["help_when_bare"] = command.is_help_when_bare();
  if (const ArgGroup* group = command.get_group()) {
    Json g = Json::object();
    g["id"] = group->id();
    g["members"] = id_list(group->get_members());
    g["multiple"] = group->is_multiple();
    g["required"] = group->is_required();
    out["group"] = std::move(g);
  } else {
    out["group"] = nullptr;
  }
  Json args = Json::array();
  for (const Arg& arg : command.get_args()) args.push_back(arg_json(arg));
  out["args"] = std::move(args);
  Json subcommands = Json::array();
  for (const Command& sub : command.get_subcommands()) subcommands.push_back(command_json(sub));
  out["subcommands"] = std::move(subcommands);
  return out;
}

}  // namespace

ArgForm form_of(bool named, Action action) noexcept {
  if (!named) return ArgForm::Positional;
  return action == Action::SetTrue ? ArgForm::Flag : ArgForm::Option;
}

std::string_view form_name(ArgForm form) noexcept {
  switch (form) {
    case ArgForm::Positional:
      return "positional";
    case ArgForm::Option:
      return "option";
    case ArgForm::Flag:
      break;
  }
  return "flag";
}

std::string_view action_name(Action action) noexcept {
  switch (action) {
    case Action::Store:
      return "store";
    case Action::Append:
      return "append";
    case Action::SetTrue:
      break;
  }
  return "set_true";
}

nlohmann::ordered_json snapshot(const Command& root) {
  Json out = Json::object();
  // Lets the compatibility check tell a snapshot from any other JSON, and a later
  // layout from this one.
  out["snapshot_format"] = 1;
  out["root"] = command_json(root);
  return out;
}

std::string snapshot_text(const Command& root) {
  // A text that is not valid UTF-8 is written with replacement characters rather than
  // refused: the snapshot is for reading, and the parser accepts any declaration.
  return snapshot(root).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n';
}

}  // namespace cmdline::gen
