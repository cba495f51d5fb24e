// The snapshot model made from a command tree, written as JSON and read back. The keys
// stand once, each beside the member it holds (the `fields` functions below); writing
// and reading both go through them, so a property added to the model is one line there
// and one where the tree is read.
#include "release/snapshot.h"

#include <array>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <unordered_set>
#include <utility>

#include <quib/cmdline/value.h>

namespace quib::release {
namespace {

using Json = nlohmann::ordered_json;

// The JSON text read strictly: one document, each key once per object, every number
// finite, no deeper than the limit. A SAX handler builds the document, so each check is
// made where the parser stands, in one pass.

class StrictBuilder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  bool null() { return add(Json(nullptr)); }
  bool boolean(bool v) { return add(Json(v)); }
  bool number_integer(number_integer_t v) { return add(Json(v)); }
  bool number_unsigned(number_unsigned_t v) { return add(Json(v)); }
  bool number_float(number_float_t v, const string_t& text) {
    // Past the largest double the parser gives infinity: a number that means nothing here.
    if (!std::isfinite(v)) return refuse("the number " + text + " is out of range at " + pointer());
    return add(Json(v));
  }
  bool string(string_t& v) { return add(Json(std::move(v))); }
  bool binary(binary_t& /*unused*/) { return refuse("binary data at " + pointer()); }
  bool start_object(std::size_t /*unused*/) { return open(Json::object()); }
  bool start_array(std::size_t /*unused*/) { return open(Json::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool key(string_t& name) {
    Frame& top = frames_.back();
    if (!top.keys.insert(name).second) {
      top.key = std::move(name);
      return refuse("the key \"" + top.key + "\" stands twice in the object at " + pointer(frames_.size() - 1));
    }
    top.key = std::move(name);
    return true;
  }
  bool parse_error(std::size_t position, const std::string& /*unused*/, const nlohmann::detail::exception& error) {
    const std::string_view what = error.what();
    syntax_ = true;
    problem_ = what.find("expected end of input") != std::string_view::npos
                   ? "bytes after the document, at byte " + std::to_string(position)
                   : std::string(what.substr(what.find("] ") == std::string_view::npos ? 0 : what.find("] ") + 2));
    return false;
  }

  [[nodiscard]] Json take() { return std::move(root_); }
  [[nodiscard]] const std::string& problem() const noexcept { return problem_; }
  [[nodiscard]] bool syntax() const noexcept { return syntax_; }

 private:
  struct Frame {
    Json* value;
    std::string key;                         // the object's key being read
    std::size_t items = 0;                   // the array's elements so far
    std::unordered_set<std::string> keys{};  // the object's keys so far
  };

  bool refuse(std::string why) {
    problem_ = std::move(why);
    return false;
  }

  /// Where the parser stands, as a JSON pointer (RFC 6901) to the value being read, for
  /// the first `levels` frames (all of them by default).
  [[nodiscard]] std::string pointer(std::size_t levels = static_cast<std::size_t>(-1)) const {
    std::string out;
    for (std::size_t i = 0; i < std::min(levels, frames_.size()); ++i) {
      const Frame& frame = frames_[i];
      out += '/';
      if (frame.value->is_array()) {
        // An array below the top holds the element being read as its last; the top's is
        // yet to be placed.
        out += std::to_string(i + 1 < frames_.size() ? frame.items - 1 : frame.items);
        continue;
      }
      for (const char c : frame.key) {
        if (c == '~') {
          out += "~0";
        } else if (c == '/') {
          out += "~1";
        } else {
          out += c;
        }
      }
    }
    return out.empty() ? "/" : out;
  }

  /// Puts `v` where the parser stands; its place, or nullptr when refused.
  Json* place(Json&& v) {
    if (frames_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Frame& top = frames_.back();
    if (top.value->is_array()) {
      auto& items = top.value->get_ref<Json::array_t&>();
      items.push_back(std::move(v));
      ++top.items;
      return &items.back();
    }
    // Each key is known to stand once: appended, not looked up again, so a wide object
    // costs its size.
    auto& members = static_cast<Json::object_t::Container&>(top.value->get_ref<Json::object_t&>());
    members.emplace_back(top.key, std::move(v));
    return &members.back().second;
  }

  bool add(Json&& v) { return place(std::move(v)) != nullptr; }

  bool open(Json&& container) {
    if (frames_.size() >= max_snapshot_depth) {
      return refuse("nested deeper than " + std::to_string(max_snapshot_depth));
    }
    Json* at = place(std::move(container));
    frames_.push_back({at, {}});
    return true;
  }

  bool close() {
    frames_.pop_back();
    return true;
  }

  Json root_;
  std::vector<Frame> frames_;
  std::string problem_;
  bool syntax_ = false;
};

/// The one JSON document `text` holds, read strictly (see from_text).
Json parse_snapshot_json(std::string_view text) {
  // The parser takes a NUL for the end of its input: none may stand anywhere in JSON.
  if (const void* nul = std::memchr(text.data(), '\0', text.size()); nul != nullptr) {
    const auto at = static_cast<std::size_t>(static_cast<const char*>(nul) - text.data());
    throw NotJson(at == 0 ? "a NUL byte at byte 1"
                          : "bytes after the document, a NUL at byte " + std::to_string(at + 1));
  }
  StrictBuilder builder;
  if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
    if (builder.syntax()) throw NotJson(builder.problem());
    throw std::invalid_argument(builder.problem());
  }
  return builder.take();
}

// The tree read into the model.

std::optional<std::string> optional_text(std::string_view text) {
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

std::vector<std::string> texts(std::span<const std::string_view> views) { return {views.begin(), views.end()}; }

SnapArg arg_of(const cmdline::Arg& arg) {
  SnapArg a;
  a.id = arg.id();
  a.form = form_of(!arg.is_positional(), arg.get_action());
  a.long_name = optional_text(arg.get_long_name());
  if (arg.get_short_name() != 0) a.short_name = std::string(1, arg.get_short_name());
  a.value_name = arg.get_value_name();
  a.type = arg.get_value_type();
  a.action = arg.get_action();
  a.required = arg.is_required();
  if (arg.has_default()) a.default_value = std::string(arg.get_default());
  a.conflicts = texts(arg.get_conflicts());
  a.multiple_values = arg.takes_multiple_values();
  a.trailing = arg.is_trailing();
  a.hidden = arg.is_hidden();
  a.help = arg.get_help();
  a.long_help = arg.get_long_help();
  a.value_source = arg.get_value_source();
  a.allowed_values = texts(arg.get_allowed_values());
  a.needs = texts(arg.get_needs());
  a.alone = arg.is_exclusive();
  a.color_choice = arg.is_color_choice();
  return a;
}

SnapCommand command_of(const cmdline::Command& command) {
  SnapCommand c;
  c.word = command.name();
  c.about = command.get_about();
  c.long_about = command.get_long_about();
  c.version = optional_text(command.get_version());
  c.hidden = command.is_hidden();
  if (command.is_deprecated()) c.deprecated = SnapDeprecation{optional_text(command.get_replacement())};
  for (const std::string_view alias : command.get_aliases()) c.aliases.push_back({std::string(alias), true});
  c.subcommand_required = command.is_subcommand_required();
  c.help_when_bare = command.is_help_when_bare();
  if (const cmdline::ArgGroup* group = command.get_group()) {
    c.group =
        SnapGroup{std::string(group->id()), texts(group->get_members()), group->is_multiple(), group->is_required()};
  }
  for (const cmdline::Arg& arg : command.get_args()) c.args.push_back(arg_of(arg));
  for (const cmdline::Command& sub : command.get_subcommands()) c.subcommands.push_back(command_of(sub));
  return c;
}

// The keys. Each `fields` calls `visit(key, member, presence)` for every member in the
// order the JSON holds them; `Self` is the model type, const for writing.

/// Whether a snapshot must hold a key. A key added after snapshots were kept for
/// releases is `MayBeAbsent`: an older snapshot reads as the member's default.
enum class Presence : std::uint8_t { Required, MayBeAbsent };

template <class Self, class Visit>
void fields(Self& a, Visit&& visit) requires std::is_same_v<std::remove_const_t<Self>, SnapArg> {
  visit("id", a.id, Presence::Required);
  visit("form", a.form, Presence::Required);
  visit("long", a.long_name, Presence::Required);
  visit("short", a.short_name, Presence::Required);
  visit("value_name", a.value_name, Presence::Required);
  visit("type", a.type, Presence::Required);
  visit("action", a.action, Presence::Required);
  visit("required", a.required, Presence::Required);
  visit("default", a.default_value, Presence::Required);
  visit("conflicts", a.conflicts, Presence::Required);
  visit("multiple_values", a.multiple_values, Presence::Required);
  visit("trailing", a.trailing, Presence::Required);
  visit("hidden", a.hidden, Presence::Required);
  visit("help", a.help, Presence::Required);
  visit("long_help", a.long_help, Presence::Required);
  visit("value_source", a.value_source, Presence::MayBeAbsent);
  visit("allowed_values", a.allowed_values, Presence::MayBeAbsent);
  visit("needs", a.needs, Presence::MayBeAbsent);
  visit("alone", a.alone, Presence::MayBeAbsent);
  visit("color_choice", a.color_choice, Presence::MayBeAbsent);
}

template <class Self, class Visit>
void fields(Self& a, Visit&& visit) requires std::is_same_v<std::remove_const_t<Self>, SnapAlias> {
  visit("word", a.word, Presence::Required);
  visit("hidden", a.hidden, Presence::Required);
}

template <class Self, class Visit>
void fields(Self& d, Visit&& visit) requires std::is_same_v<std::remove_const_t<Self>, SnapDeprecation> {
  visit("replacement", d.replacement, Presence::Required);
}

template <class Self, class Visit>
void fields(Self& g, Visit&& visit) requires std::is_same_v<std::remove_const_t<Self>, SnapGroup> {
  visit("id", g.id, Presence::Required);
  visit("members", g.members, Presence::Required);
  visit("multiple", g.multiple, Presence::Required);
  visit("required", g.required, Presence::Required);
}

template <class Self, class Visit>
void fields(Self& c, Visit&& visit) requires std::is_same_v<std::remove_const_t<Self>, SnapCommand> {
  visit("word", c.word, Presence::Required);
  visit("about", c.about, Presence::Required);
  visit("long_about", c.long_about, Presence::Required);
  visit("version", c.version, Presence::Required);
  visit("hidden", c.hidden, Presence::Required);
  // Kept releases from before deprecation marks read as marking nothing.
  visit("deprecated", c.deprecated, Presence::MayBeAbsent);
  visit("aliases", c.aliases, Presence::Required);
  visit("subcommand_required", c.subcommand_required, Presence::Required);
  visit("help_when_bare", c.help_when_bare, Presence::Required);
  visit("group", c.group, Presence::Required);
  visit("args", c.args, Presence::Required);
  visit("subcommands", c.subcommands, Presence::Required);
}

/// The snapshot's layout: a later one that this code cannot read raises it.
constexpr int format = 1;

// Writing.

Json json_of(const std::string& v) { return v; }
Json json_of(bool v) { return v; }
Json json_of(ArgForm v) { return form_name(v); }
Json json_of(cmdline::ValueType v) { return cmdline::type_name(v); }
Json json_of(cmdline::Action v) { return action_name(v); }
template <class T>
requires std::is_class_v<T> &&(!std::is_same_v<T, std::string>)Json json_of(const T& object);

template <class T>
Json json_of(const std::optional<T>& v) {
  return v ? json_of(*v) : Json(nullptr);
}

template <class T>
Json json_of(const std::vector<T>& items) {
  Json out = Json::array();
  for (const T& item : items) out.push_back(json_of(item));
  return out;
}

template <class T>
requires std::is_class_v<T> &&(!std::is_same_v<T, std::string>)Json json_of(const T& object) {
  Json out = Json::object();
  fields(object, [&out](std::string_view key, const auto& member, Presence presence) {
    // A key added later is written only where it says something, so the snapshot of a
    // grammar that does not use it stays as it was.
    if (presence == Presence::MayBeAbsent && member == std::remove_cvref_t<decltype(member)>{}) return;
    out[key] = json_of(member);
  });
  return out;
}

// Reading, checked on the way, so that no user of the model meets a missing key or a
// value of the wrong kind.

class Reader {
 public:
  /// `path` is the words of the command being read, when it is one: its commands' parent.
  Reader(const Json& json, std::string place, std::string path = {})
      : json_(json), place_(std::move(place)), path_(std::move(path)) {
    if (!json_.is_object()) fail("is not an object");
  }

  /// The value at `key`; nullptr when it is absent and may be.
  [[nodiscard]] const Json* find(std::string_view key, Presence presence) const {
    const auto it = json_.find(key);
    if (it != json_.end()) return &*it;
    if (presence == Presence::Required) fail("has no \"" + std::string(key) + "\"");
    return nullptr;
  }
  [[nodiscard]] const Json& at(std::string_view key) const { return *find(key, Presence::Required); }
  [[nodiscard]] const std::string& place() const noexcept { return place_; }
  [[nodiscard]] const std::string& path() const noexcept { return path_; }
  [[noreturn]] void fail(const std::string& why) const { throw std::invalid_argument(place_ + ' ' + why); }
  [[noreturn]] void fail(std::string_view key, const std::string& why) const {
    fail('"' + std::string(key) + "\" " + why);
  }

 private:
  const Json& json_;
  std::string place_;
  std::string path_;
};

SnapArg read_arg(const Json& json, const std::string& place);
SnapCommand read_command(const Json& json, const std::string& parent);

// Every value of the enumerations a snapshot names, to read a name back by.
constexpr std::array forms{ArgForm::Positional, ArgForm::Option, ArgForm::Flag};
constexpr std::array value_types{cmdline::ValueType::Text, cmdline::ValueType::U64, cmdline::ValueType::U32,
                                 cmdline::ValueType::Path, cmdline::ValueType::Flag};
constexpr std::array actions{cmdline::Action::Store, cmdline::Action::Append, cmdline::Action::SetTrue};

/// The value of `all` that `name_of` names as `v` does; refuses any other text.
template <class Enum, std::size_t N, class NameOf>
Enum one_of(const Reader& r, std::string_view key, const Json& v, const std::array<Enum, N>& all, NameOf name_of) {
  if (!v.is_string()) r.fail(key, "is not a string");
  const auto& text = v.get_ref<const std::string&>();
  for (const Enum value : all) {
    if (name_of(value) == text) return value;
  }
  r.fail(key, "is \"" + text + "\", which no snapshot uses");
}

void read_value(const Reader& r, std::string_view key, const Json& v, std::string& out) {
  if (!v.is_string()) r.fail(key, "is not a string");
  out = v.get<std::string>();
}
void read_value(const Reader& r, std::string_view key, const Json& v, bool& out) {
  if (!v.is_boolean()) r.fail(key, "is not true or false");
  out = v.get<bool>();
}
void read_value(const Reader& r, std::string_view key, const Json& v, ArgForm& out) {
  out = one_of(r, key, v, forms, form_name);
}
void read_value(const Reader& r, std::string_view key, const Json& v, cmdline::ValueType& out) {
  out = one_of(r, key, v, value_types, cmdline::type_name);
}
void read_value(const Reader& r, std::string_view key, const Json& v, cmdline::Action& out) {
  out = one_of(r, key, v, actions, action_name);
}
void read_value(const Reader& r, std::string_view key, const Json& v, std::vector<std::string>& out) {
  if (!v.is_array()) r.fail(key, "is not an array");
  for (const Json& item : v) {
    if (!item.is_string()) r.fail(key, "holds a value that is not a string");
    out.push_back(item.get<std::string>());
  }
}
void read_value(const Reader& r, std::string_view key, const Json& v, std::optional<std::string>& out) {
  if (v.is_null()) return;
  read_value(r, key, v, out.emplace());
}
void read_value(const Reader& r, std::string_view /*key*/, const Json& v, std::optional<SnapGroup>& out);
void read_value(const Reader& r, std::string_view /*key*/, const Json& v, std::optional<SnapDeprecation>& out);
void read_value(const Reader& r, std::string_view key, const Json& v, std::vector<SnapAlias>& out);
void read_value(const Reader& r, std::string_view key, const Json& v, std::vector<SnapArg>& out) {
  if (!v.is_array()) r.fail(key, "is not an array");
  for (const Json& item : v) out.push_back(read_arg(item, r.place() + " argument"));
}
void read_value(const Reader& r, std::string_view key, const Json& v, std::vector<SnapCommand>& out);

/// Refuses a key of `r`'s object that `known` (the number of its keys that are known)
/// leaves over: a snapshot holds what to_json writes and nothing else.
template <class IsKnown>
void refuse_unknown_keys(const Reader& r, const Json& json, std::size_t known, IsKnown is_known) {
  if (json.size() == known) return;
  for (const auto& [key, value] : json.items()) {
    if (!is_known(key)) r.fail("has a key no snapshot uses: \"" + key + '"');
  }
}

/// Reads every field of `object` from `r`, which holds `json`.
template <class T>
void read_fields(const Reader& r, const Json& json, T& object) {
  std::size_t found = 0;
  fields(object, [&](std::string_view key, auto& member, Presence presence) {
    if (const Json* v = r.find(key, presence)) {
      ++found;
      read_value(r, key, *v, member);
    }
  });
  refuse_unknown_keys(r, json, found, [&object](const std::string& key) {
    bool known = false;
    fields(object,
           [&](std::string_view name, const auto& /*unused*/, Presence /*unused*/) { known = known || name == key; });
    return known;
  });
}

void read_value(const Reader& r, std::string_view /*key*/, const Json& v, std::optional<SnapGroup>& out) {
  if (v.is_null()) return;
  read_fields(Reader(v, r.place() + " group"), v, out.emplace());
}
void read_value(const Reader& r, std::string_view /*key*/, const Json& v, std::optional<SnapDeprecation>& out) {
  if (v.is_null()) return;
  read_fields(Reader(v, r.place() + " deprecation"), v, out.emplace());
}
void read_value(const Reader& r, std::string_view key, const Json& v, std::vector<SnapAlias>& out) {
  if (!v.is_array()) r.fail(key, "is not an array");
  for (const Json& item : v) {
    const Reader alias(item, r.place() + " alias");
    read_fields(alias, item, out.emplace_back());
    // Written for readers: the engine lists no alias, so no tree declares one shown.
    if (!out.back().hidden) alias.fail("hidden", "is false, but an alias is never listed");
  }
}

SnapArg read_arg(const Json& json, const std::string& place) {
  SnapArg a;
  const Reader unnamed(json, place);
  read_value(unnamed, "id", unnamed.at("id"), a.id);
  const Reader r(json, place + ' ' + a.id);
  read_fields(r, json, a);
  // The form is written for readers; the engine decides it from the names and action.
  if (const ArgForm implied = form_of(a.long_name || a.short_name, a.action); a.form != implied) {
    r.fail("form", "is \"" + std::string(form_name(a.form)) + "\", but its names and action make it " +
                       form_with_article(implied));
  }
  if (a.short_name && a.short_name->size() != 1) r.fail("short", "is not one character");
  // An argument that sets true takes no value: the engine gives it the flag type.
  if (a.action == cmdline::Action::SetTrue && a.type != cmdline::ValueType::Flag) {
    r.fail("action", R"(is "set_true", but the type is ")" + std::string(cmdline::type_name(a.type)) + '"');
  }
  return a;
}

void read_value(const Reader& r, std::string_view key, const Json& v, std::vector<SnapCommand>& out) {
  if (!v.is_array()) r.fail(key, "is not an array");
  for (const Json& item : v) out.push_back(read_command(item, r.path()));
}

SnapCommand read_command(const Json& json, const std::string& parent) {
  SnapCommand c;
  const Reader first(json, parent.empty() ? "the root command" : "a command of " + parent);
  read_value(first, "word", first.at("word"), c.word);
  const std::string path = parent.empty() ? c.word : parent + ' ' + c.word;
  read_fields(Reader(json, "command \"" + path + "\"", path), json, c);
  return c;
}

}  // namespace

ArgForm form_of(bool named, cmdline::Action action) noexcept {
  if (!named) return ArgForm::Positional;
  return action == cmdline::Action::SetTrue ? ArgForm::Flag : ArgForm::Option;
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

std::string form_with_article(ArgForm form) {
  return (form == ArgForm::Option ? "an " : "a ") + std::string(form_name(form));
}

std::string_view action_name(cmdline::Action action) noexcept {
  switch (action) {
    case cmdline::Action::Store:
      return "store";
    case cmdline::Action::Append:
      return "append";
    case cmdline::Action::SetTrue:
      break;
  }
  return "set_true";
}

Snapshot snapshot_of(const cmdline::Command& root) { return {command_of(root)}; }

DeclaredTree::DeclaredTree(const Snapshot& snapshot) : root_(snapshot.root.word) { declare(snapshot.root, root_); }

std::span<const std::string_view> DeclaredTree::views(const std::vector<std::string>& texts) {
  return lists_.emplace_back(texts.begin(), texts.end());
}

void DeclaredTree::declare(const SnapCommand& model, cmdline::Command& command) {
  command.about(model.about).long_about(model.long_about).hidden(model.hidden);
  if (model.version) command.version(*model.version);
  if (!model.aliases.empty()) {
    std::vector<std::string_view>& words = lists_.emplace_back();
    for (const SnapAlias& alias : model.aliases) words.push_back(alias.word);
    command.aliases(words);
  }
  command.subcommand_required(model.subcommand_required).help_when_bare(model.help_when_bare);
  if (model.group) {
    command.group(cmdline::ArgGroup(model.group->id)
                      .members(views(model.group->members))
                      .multiple(model.group->multiple)
                      .required(model.group->required));
  }
  command.reserve(model.args.size(), model.subcommands.size());
  for (const SnapArg& a : model.args) {
    // The type first: a flag's type makes the action SetTrue, which the action then sets.
    cmdline::Arg arg(a.id);
    arg.value_type(a.type).action(a.action).value_name(a.value_name).required(a.required).help(a.help);
    arg.long_help(a.long_help).multiple_values(a.multiple_values).trailing(a.trailing).hidden(a.hidden);
    if (a.long_name) arg.long_name(*a.long_name);
    if (a.short_name) arg.short_name(a.short_name->front());
    if (a.default_value) arg.default_value(*a.default_value);
    if (!a.value_source.empty()) arg.value_source(a.value_source);
    if (!a.conflicts.empty()) arg.conflicts_with(views(a.conflicts));
    if (!a.allowed_values.empty()) arg.allowed_values(views(a.allowed_values));
    if (!a.needs.empty()) arg.needs(views(a.needs));
    arg.exclusive(a.alone).chooses_color(a.color_choice);
    command.arg(arg);
  }
  for (const SnapCommand& sub : model.subcommands) declare(sub, command.add_subcommand(sub.word));
}

namespace {

void add_unrecorded(const cmdline::Command& command, const std::string& path,
                    std::vector<cmdline::DeclarationFault>& out) {
  for (const cmdline::Arg& arg : command.get_args()) {
    const std::string id = '\'' + std::string(arg.id()) + '\'';
    const auto say = [&](std::string_view what) { out.push_back({path, id + ' ' + std::string(what)}); };
    if (arg.get_value_rule() != nullptr) say("has a value rule");
  }
  for (const cmdline::Command& sub : command.get_subcommands()) {
    add_unrecorded(sub, path + ' ' + std::string(sub.name()), out);
  }
}

}  // namespace

std::vector<cmdline::DeclarationFault> unrecorded(const cmdline::Command& root) {
  std::vector<cmdline::DeclarationFault> out;
  add_unrecorded(root, std::string(root.name()), out);
  return out;
}

std::vector<cmdline::DeclarationFault> declaration_faults(const Snapshot& snapshot) {
  return declaration_faults(DeclaredTree(snapshot).root());
}

nlohmann::ordered_json to_json(const Snapshot& snapshot) {
  Json out = Json::object();
  // Lets a reader tell a snapshot from any other JSON, and a later layout from this one.
  out["snapshot_format"] = format;
  out["root"] = json_of(snapshot.root);
  return out;
}

std::string to_text(const Snapshot& snapshot) {
  // The snapshot is for reading, and the parser accepts any declaration: a text that is
  // not valid UTF-8 is written replaced rather than refused.
  return to_json(snapshot).dump(2, ' ', false, Json::error_handler_t::replace) + '\n';
}

Snapshot from_json(const nlohmann::ordered_json& json, std::string_view which) {
  const Reader r(json, which.empty() ? "the snapshot" : "the " + std::string(which) + " snapshot");
  const Json& version = r.at("snapshot_format");
  // Compared whole, as 64 bits: 2^32 + 1 is no format 1.
  if (!version.is_number_integer() || version.get<std::int64_t>() != format) {
    r.fail("is of a format this check does not know");
  }
  Snapshot snapshot{read_command(r.at("root"), "")};
  refuse_unknown_keys(r, json, 2, [](const std::string& key) { return key == "snapshot_format" || key == "root"; });
  if (const std::vector<cmdline::DeclarationFault> faults = declaration_faults(snapshot); !faults.empty()) {
    std::string why = r.place() + " is of a grammar with " +
                      (faults.size() == 1 ? std::string("a declaration fault") : "declaration faults") + ": ";
    for (std::size_t i = 0; i < faults.size(); ++i) why += (i == 0 ? "" : "; ") + faults[i].text();
    throw RefusedSnapshot(why);
  }
  return snapshot;
}

Snapshot from_text(std::string_view text, std::string_view which) {
  return from_json(parse_snapshot_json(text), which);
}

}  // namespace quib::release
