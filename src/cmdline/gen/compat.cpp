#include "compat.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace cmdline::gen {
namespace {

using Json = nlohmann::ordered_json;

// The snapshot read back into plain values, checked on the way, so that the comparison
// below never meets a missing key or a value of the wrong kind.

struct SnapArg {
  std::string id;
  std::string form;
  std::optional<std::string> long_name;
  std::optional<std::string> short_name;
  std::string value_name;
  std::string type;
  std::string action;
  bool required = false;
  std::optional<std::string> default_value;
  std::vector<std::string> conflicts;
  bool multiple_values = false;
  bool trailing = false;
  bool hidden = false;
  std::string help;
  std::string long_help;
};

struct SnapAlias {
  std::string word;
  bool hidden = true;
};

struct SnapGroup {
  std::string id;
  std::vector<std::string> members;
  bool multiple = false;
  bool required = false;
};

struct SnapCommand {
  std::string word;
  std::string about;
  std::string long_about;
  std::optional<std::string> version;
  bool hidden = false;
  std::vector<SnapAlias> aliases;
  bool subcommand_required = false;
  bool help_when_bare = false;
  std::optional<SnapGroup> group;
  std::vector<SnapArg> args;
  std::vector<SnapCommand> subcommands;
};

class Reader {
 public:
  Reader(const Json& json, std::string place) : json_(json), place_(std::move(place)) {
    if (!json_.is_object()) fail("is not an object");
  }

  [[nodiscard]] const Json& at(std::string_view key) const {
    const auto it = json_.find(key);
    if (it == json_.end()) fail("has no \"" + std::string(key) + "\"");
    return *it;
  }
  [[nodiscard]] std::string text(std::string_view key) const {
    const Json& v = at(key);
    if (!v.is_string()) fail("\"" + std::string(key) + "\" is not a string");
    return v.get<std::string>();
  }
  [[nodiscard]] std::optional<std::string> optional_text(std::string_view key) const {
    if (at(key).is_null()) return std::nullopt;
    return text(key);
  }
  [[nodiscard]] bool boolean(std::string_view key) const {
    const Json& v = at(key);
    if (!v.is_boolean()) fail("\"" + std::string(key) + "\" is not true or false");
    return v.get<bool>();
  }
  [[nodiscard]] const Json& array(std::string_view key) const {
    const Json& v = at(key);
    if (!v.is_array()) fail("\"" + std::string(key) + "\" is not an array");
    return v;
  }
  [[nodiscard]] std::vector<std::string> texts(std::string_view key) const {
    std::vector<std::string> out;
    for (const Json& v : array(key)) {
      if (!v.is_string()) fail("\"" + std::string(key) + "\" holds a value that is not a string");
      out.push_back(v.get<std::string>());
    }
    return out;
  }
  [[nodiscard]] const std::string& place() const noexcept { return place_; }
  [[noreturn]] void fail(const std::string& why) const { throw std::invalid_argument(place_ + ' ' + why); }

 private:
  const Json& json_;
  std::string place_;
};

void check_one_of(const Reader& r, const std::string& value, std::string_view key,
                  std::initializer_list<std::string_view> allowed) {
  if (std::find(allowed.begin(), allowed.end(), value) == allowed.end()) {
    r.fail("\"" + std::string(key) + "\" is \"" + value + "\", which no snapshot uses");
  }
}

SnapArg read_arg(const Json& json, const std::string& place) {
  const Reader r(json, place);
  SnapArg a;
  a.id = r.text("id");
  const Reader named(json, place + ' ' + a.id);
  a.form = named.text("form");
  check_one_of(named, a.form, "form", {"positional", "option", "flag"});
  a.long_name = named.optional_text("long");
  a.short_name = named.optional_text("short");
  a.value_name = named.text("value_name");
  a.type = named.text("type");
  check_one_of(named, a.type, "type", {"text", "u64", "u32", "path", "flag"});
  a.action = named.text("action");
  check_one_of(named, a.action, "action", {"store", "append", "set_true"});
  a.required = named.boolean("required");
  a.default_value = named.optional_text("default");
  a.conflicts = named.texts("conflicts");
  a.multiple_values = named.boolean("multiple_values");
  a.trailing = named.boolean("trailing");
  a.hidden = named.boolean("hidden");
  a.help = named.text("help");
  a.long_help = named.text("long_help");
  return a;
}

SnapCommand read_command(const Json& json, const std::string& parent) {
  const Reader first(json, parent.empty() ? "the root command" : "a command of " + parent);
  SnapCommand c;
  c.word = first.text("word");
  const std::string path = parent.empty() ? c.word : parent + ' ' + c.word;
  const Reader r(json, "command \"" + path + "\"");
  c.about = r.text("about");
  c.long_about = r.text("long_about");
  c.version = r.optional_text("version");
  c.hidden = r.boolean("hidden");
  for (const Json& alias : r.array("aliases")) {
    const Reader ar(alias, r.place() + " alias");
    c.aliases.push_back({ar.text("word"), ar.boolean("hidden")});
  }
  c.subcommand_required = r.boolean("subcommand_required");
  c.help_when_bare = r.boolean("help_when_bare");
  if (!r.at("group").is_null()) {
    const Reader gr(r.at("group"), r.place() + " group");
    c.group = SnapGroup{gr.text("id"), gr.texts("members"), gr.boolean("multiple"), gr.boolean("required")};
  }
  for (const Json& arg : r.array("args")) c.args.push_back(read_arg(arg, r.place() + " argument"));
  for (const Json& sub : r.array("subcommands")) c.subcommands.push_back(read_command(sub, path));
  return c;
}

SnapCommand read_snapshot(const Json& json, std::string_view which) {
  const Reader r(json, std::string("the ") + std::string(which) + " snapshot");
  const Json& format = r.at("snapshot_format");
  if (!format.is_number_integer() || format.get<int>() != 1) r.fail("is of a format this check does not know");
  return read_command(r.at("root"), "");
}

// The comparison.

std::string in_quotes(std::string_view text) { return '"' + std::string(text) + '"'; }

/// How a caller writes the argument: `--all`, `-m`, `<ID>`.
std::string label(const SnapArg& a) {
  if (a.form == "positional") {
    std::string name = a.value_name;
    if (name.empty()) {
      name = a.id;
      for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    return '<' + name + '>';
  }
  if (a.long_name) return "--" + *a.long_name;
  if (a.short_name) return '-' + *a.short_name;
  return a.id;
}

/// Whether every value accepted by type `from` is accepted by type `to`.
bool accepts_all_of(std::string_view to, std::string_view from) {
  if (to == from) return true;
  // u32 ⊂ u64; a decimal number is valid text and a non-empty path.
  if (from == "u32") return to == "u64" || to == "text" || to == "path";
  if (from == "u64") return to == "text" || to == "path";
  return false;  // text holds the empty word, a path any bytes: neither holds the other
}

bool is_subset(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
  return std::all_of(part.begin(), part.end(),
                     [&](const std::string& x) { return std::find(whole.begin(), whole.end(), x) != whole.end(); });
}

std::string joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
  return out;
}

class Comparer {
 public:
  std::vector<Change> changes;

  void command(const SnapCommand& b, const SnapCommand& a, const std::string& where) {
    texts(where, "about text", b.about, a.about);
    texts(where, "long about text", b.long_about, a.long_about);
    if (b.version != a.version) {
      if (!a.version) {
        add(Step::Major, Kind::Removed, where, "version removed: --version is refused");
      } else if (!b.version) {
        add(Step::Minor, Kind::Added, where, "version added: " + in_quotes(*a.version));
      } else {
        add(Step::Patch, Kind::Changed, where,
            "version changed from " + in_quotes(*b.version) + " to " + in_quotes(*a.version));
      }
    }
    hidden(b.hidden, a.hidden, where);
    aliases(b, a, where);
    if (b.subcommand_required != a.subcommand_required) {
      add(a.subcommand_required ? Step::Major : Step::Minor, Kind::Changed, where,
          a.subcommand_required ? "a command is now required after it" : "a command is no longer required after it");
    }
    if (b.help_when_bare != a.help_when_bare) {
      add(a.help_when_bare ? Step::Major : Step::Minor, Kind::Changed, where,
          a.help_when_bare ? "given alone, it now fails with its help"
                           : "given alone, it no longer fails with its help");
    }
    const std::map<std::string, std::string> after_to_before = arguments(b, a, where);
    conflicts(b, a, after_to_before, where);
    group(b, a, after_to_before, where);
    subcommands(b, a, where);
  }

 private:
  // A major step is what a breaking difference needs, and only a breaking one.
  void add(Step step, Kind kind, const std::string& where, std::string what) {
    const Compat compat = step == Step::Major ? Compat::Breaking : Compat::Compatible;
    changes.push_back({compat, where, std::move(what), step, kind});
  }

  void texts(const std::string& where, std::string_view name, const std::string& b, const std::string& a) {
    if (b != a) {
      add(Step::Patch, Kind::Changed, where,
          std::string(name) + " changed from " + in_quotes(b) + " to " + in_quotes(a));
    }
  }

  // Hiding is how the tool deprecates: the word still works for the callers that have it.
  void hidden(bool b, bool a, const std::string& where, const std::string& what = "") {
    if (b == a) return;
    add(a ? Step::Minor : Step::Patch, a ? Kind::Hidden : Kind::Changed, where,
        what + (a ? "now hidden" : "now shown"));
  }

  void aliases(const SnapCommand& b, const SnapCommand& a, const std::string& where) {
    for (const SnapAlias& old : b.aliases) {
      const auto it =
          std::find_if(a.aliases.begin(), a.aliases.end(), [&](const SnapAlias& x) { return x.word == old.word; });
      if (it == a.aliases.end()) {
        // A word the command now answers to itself is no loss.
        if (a.word != old.word) add(Step::Major, Kind::Removed, where, "alias " + in_quotes(old.word) + " removed");
      } else {
        hidden(old.hidden, it->hidden, where, "alias " + in_quotes(old.word) + ' ');
      }
    }
    for (const SnapAlias& added : a.aliases) {
      const bool known =
          std::any_of(b.aliases.begin(), b.aliases.end(), [&](const SnapAlias& x) { return x.word == added.word; });
      if (!known && added.word != b.word) {
        add(Step::Minor, Kind::Added, where, "alias " + in_quotes(added.word) + " added");
      }
    }
  }

  /// Pairs the arguments (by id, then an option by its long name), compares each pair
  /// and reports the rest; returns each paired argument's id in `a` → its id in `b`.
  std::map<std::string, std::string> arguments(const SnapCommand& b, const SnapCommand& a, const std::string& where) {
    std::vector<int> partner(b.args.size(), -1);
    std::vector<bool> taken(a.args.size(), false);
    for (std::size_t i = 0; i < b.args.size(); ++i) {
      for (std::size_t j = 0; j < a.args.size(); ++j) {
        if (!taken[j] && a.args[j].id == b.args[i].id) {
          partner[i] = static_cast<int>(j);
          taken[j] = true;
          break;
        }
      }
    }
    for (std::size_t i = 0; i < b.args.size(); ++i) {
      if (partner[i] >= 0 || !b.args[i].long_name) continue;
      for (std::size_t j = 0; j < a.args.size(); ++j) {
        if (!taken[j] && a.args[j].long_name == b.args[i].long_name) {
          partner[i] = static_cast<int>(j);
          taken[j] = true;
          break;
        }
      }
    }

    std::map<std::string, std::string> after_to_before;
    for (std::size_t i = 0; i < b.args.size(); ++i) {
      const SnapArg& old = b.args[i];
      if (partner[i] < 0) {
        add(Step::Major, Kind::Removed, where + ' ' + label(old), "argument removed");
        continue;
      }
      const SnapArg& now = a.args[static_cast<std::size_t>(partner[i])];
      after_to_before[now.id] = old.id;
      argument(old, now, where + ' ' + label(old));
    }

    // Positionals are told apart by their place alone: the paired ones must keep their
    // order, and a new one may only come after all of them.
    std::vector<std::pair<std::size_t, std::string>> positionals;  // (place in `a`, label), in `b`'s order
    for (std::size_t i = 0; i < b.args.size(); ++i) {
      if (partner[i] >= 0 && b.args[i].form == "positional" &&
          a.args[static_cast<std::size_t>(partner[i])].form == "positional") {
        positionals.emplace_back(static_cast<std::size_t>(partner[i]), label(b.args[i]));
      }
    }
    if (!std::is_sorted(positionals.begin(), positionals.end())) {
      const auto labels = [&] {
        std::vector<std::string> out;
        out.reserve(positionals.size());
        for (const auto& entry : positionals) out.push_back(entry.second);
        return out;
      };
      const std::vector<std::string> was = labels();
      std::sort(positionals.begin(), positionals.end());
      const std::vector<std::string> now = labels();
      add(Step::Major, Kind::Changed, where, "positionals reordered: " + joined(was) + " → " + joined(now));
    }
    std::size_t last_paired_positional = 0;
    for (const auto& entry : positionals) last_paired_positional = std::max(last_paired_positional, entry.first);

    for (std::size_t j = 0; j < a.args.size(); ++j) {
      if (taken[j]) continue;
      const SnapArg& added = a.args[j];
      const std::string at = where + ' ' + label(added);
      if (added.required) {
        add(Step::Major, Kind::Added, at, "required argument added");
      } else if (added.form == "positional" && !positionals.empty() && j < last_paired_positional) {
        add(Step::Major, Kind::Added, at, "positional added before an existing one: the words after it move");
      } else {
        add(Step::Minor, Kind::Added, at, "optional argument added");
      }
    }
    return after_to_before;
  }

  void argument(const SnapArg& b, const SnapArg& a, const std::string& where) {
    if (b.id != a.id) {
      add(Step::Patch, Kind::Changed, where, "id changed from " + in_quotes(b.id) + " to " + in_quotes(a.id));
    }
    if (b.form != a.form) {
      // A different form reads different words: the rest follows from it.
      add(Step::Major, Kind::Changed, where, "was " + article(b.form) + ", now " + article(a.form));
      return;
    }
    if (b.long_name != a.long_name) {
      if (!b.long_name) {
        add(Step::Minor, Kind::Added, where, "long name --" + *a.long_name + " added");
      } else if (!a.long_name) {
        add(Step::Major, Kind::Removed, where, "long name --" + *b.long_name + " removed");
      } else {
        add(Step::Major, Kind::Changed, where, "renamed to --" + *a.long_name);
      }
    }
    if (b.short_name != a.short_name) {
      if (!b.short_name) {
        add(Step::Minor, Kind::Added, where, "short name -" + *a.short_name + " added");
      } else if (!a.short_name) {
        add(Step::Major, Kind::Removed, where, "short name -" + *b.short_name + " removed");
      } else {
        add(Step::Major, Kind::Changed, where, "short name -" + *b.short_name + " changed to -" + *a.short_name);
      }
    }
    if (b.value_name != a.value_name) {
      add(Step::Patch, Kind::Changed, where, "value name changed from " + b.value_name + " to " + a.value_name);
    }
    if (b.type != a.type) {
      const bool widened = accepts_all_of(a.type, b.type);
      add(widened ? Step::Minor : Step::Major, Kind::Changed, where,
          std::string(widened ? "value type widened" : "value type narrowed") + " from " + b.type + " to " + a.type);
    }
    if (b.action != a.action) {
      const bool more = b.action == "store" && a.action == "append";
      add(more ? Step::Minor : Step::Major, Kind::Changed, where,
          "action changed from " + b.action + " to " + a.action);
    }
    if (b.required != a.required) {
      add(a.required ? Step::Major : Step::Minor, Kind::Changed, where, a.required ? "now required" : "now optional");
    }
    if (b.default_value != a.default_value) {
      if (!b.default_value) {
        // Callers that had to give a required argument never meet its default.
        add(b.required ? Step::Patch : Step::Major, Kind::Changed, where,
            "default " + in_quotes(*a.default_value) + " added");
      } else if (!a.default_value) {
        add(Step::Major, Kind::Changed, where, "default " + in_quotes(*b.default_value) + " removed");
      } else {
        add(Step::Major, Kind::Changed, where,
            "default changed from " + in_quotes(*b.default_value) + " to " + in_quotes(*a.default_value));
      }
    }
    if (b.multiple_values != a.multiple_values) {
      add(a.multiple_values ? Step::Minor : Step::Major, Kind::Changed, where,
          a.multiple_values ? "now takes several values" : "now takes one value only");
    }
    if (b.trailing != a.trailing) {
      add(Step::Major, Kind::Changed, where,
          a.trailing ? "now takes every word after its first value, options too"
                     : "no longer takes every word after its first value: hyphen words become options");
    }
    hidden(b.hidden, a.hidden, where);
    texts(where, "help text", b.help, a.help);
    texts(where, "long help text", b.long_help, a.long_help);
  }

  static std::string article(const std::string& form) { return (form == "option" ? "an " : "a ") + form; }

  void conflicts(const SnapCommand& b, const SnapCommand& a, const std::map<std::string, std::string>& after_to_before,
                 const std::string& where) {
    const auto pairs = [](const SnapCommand& c, const std::map<std::string, std::string>* rename) {
      const auto id = [&](const std::string& x) {
        if (rename == nullptr) return x;
        const auto it = rename->find(x);
        return it == rename->end() ? x : it->second;
      };
      std::set<std::pair<std::string, std::string>> out;
      for (const SnapArg& arg : c.args) {
        for (const std::string& other : arg.conflicts) {
          std::string x = id(arg.id);
          std::string y = id(other);
          if (y < x) std::swap(x, y);
          out.emplace(std::move(x), std::move(y));
        }
      }
      return out;
    };
    const auto before_pairs = pairs(b, nullptr);
    const auto after_pairs = pairs(a, &after_to_before);
    const auto name = [&](const std::string& id) {
      for (const SnapArg& arg : b.args) {
        if (arg.id == id) return label(arg);
      }
      for (const SnapArg& arg : a.args) {
        if (arg.id == id) return label(arg);
      }
      return id;
    };
    for (const auto& [x, y] : after_pairs) {
      if (!before_pairs.contains({x, y})) {
        add(Step::Major, Kind::Added, where,
            "conflict added: " + name(x) + " and " + name(y) + " may not be given together");
      }
    }
    for (const auto& [x, y] : before_pairs) {
      if (!after_pairs.contains({x, y})) {
        add(Step::Minor, Kind::Removed, where,
            "conflict removed: " + name(x) + " and " + name(y) + " may be given together");
      }
    }
  }

  void group(const SnapCommand& b, const SnapCommand& a, const std::map<std::string, std::string>& after_to_before,
             const std::string& where) {
    const auto same = [](const std::optional<SnapGroup>& x, const std::optional<SnapGroup>& y) {
      if (!x || !y) return !x && !y;
      return x->id == y->id && x->members == y->members && x->multiple == y->multiple && x->required == y->required;
    };
    if (same(b.group, a.group)) return;
    std::vector<std::string> after_members;
    if (a.group) {
      for (const std::string& m : a.group->members) {
        const auto it = after_to_before.find(m);
        after_members.push_back(it == after_to_before.end() ? m : it->second);
      }
    }
    const std::vector<std::string> before_members = b.group ? b.group->members : std::vector<std::string>{};
    const bool before_requires = b.group && b.group->required;
    const bool after_requires = a.group && a.group->required;
    const bool before_exclusive = b.group && !b.group->multiple;
    // Only arguments that existed before can make a pair a caller may have given.
    std::vector<std::string> old_after_members;
    for (const std::string& m : after_members) {
      if (std::any_of(b.args.begin(), b.args.end(), [&](const SnapArg& x) { return x.id == m; })) {
        old_after_members.push_back(m);
      }
    }
    const bool after_exclusive = a.group && !a.group->multiple && old_after_members.size() >= 2;
    const std::string id = a.group ? a.group->id : b.group->id;
    bool breaking = false;
    if (after_requires && (!before_requires || !is_subset(before_members, after_members))) {
      add(Step::Major, Kind::Changed, where,
          "group " + in_quotes(id) + " now requires one of: " + joined(after_members));
      breaking = true;
    }
    if (after_exclusive && (!before_exclusive || !is_subset(old_after_members, before_members))) {
      add(Step::Major, Kind::Changed, where,
          "group " + in_quotes(id) + " now allows only one of: " + joined(after_members));
      breaking = true;
    }
    // Other changes may let callers combine members in new ways: a minor step, to be safe.
    if (!breaking) add(Step::Minor, Kind::Changed, where, "group " + in_quotes(id) + " changed");
  }

  void subcommands(const SnapCommand& b, const SnapCommand& a, const std::string& where) {
    std::vector<bool> taken(a.subcommands.size(), false);
    std::vector<std::size_t> kept_order;
    for (const SnapCommand& old : b.subcommands) {
      const std::string at = where + ' ' + old.word;
      std::size_t j = 0;
      while (j < a.subcommands.size() && a.subcommands[j].word != old.word) ++j;
      if (j == a.subcommands.size()) {
        // Renamed, with the old word kept as an alias: callers still reach it.
        j = 0;
        while (j < a.subcommands.size() &&
               std::none_of(a.subcommands[j].aliases.begin(), a.subcommands[j].aliases.end(),
                            [&](const SnapAlias& x) { return x.word == old.word; })) {
          ++j;
        }
        if (j == a.subcommands.size() || taken[j]) {
          add(Step::Major, Kind::Removed, at, "command removed");
          continue;
        }
        add(Step::Minor, Kind::Changed, at,
            "renamed to " + in_quotes(a.subcommands[j].word) + ", the old word kept as an alias");
      }
      taken[j] = true;
      kept_order.push_back(j);
      command(old, a.subcommands[j], at);
    }
    if (!std::is_sorted(kept_order.begin(), kept_order.end())) {
      add(Step::Patch, Kind::Changed, where, "commands reordered");
    }
    for (std::size_t j = 0; j < a.subcommands.size(); ++j) {
      if (!taken[j]) add(Step::Minor, Kind::Added, where + ' ' + a.subcommands[j].word, "command added");
    }
  }
};

}  // namespace

std::string_view step_name(Step step) noexcept {
  switch (step) {
    case Step::Major:
      return "major";
    case Step::Minor:
      return "minor";
    case Step::Patch:
      break;
  }
  return "patch";
}

std::string report_line(const Change& change) {
  std::string line = change.compat == Compat::Breaking ? "breaking   " : "compatible ";
  line += step_name(change.step);
  line += "  ";
  return line + change.where + ": " + change.what;
}

std::vector<Change> compare_snapshots(const nlohmann::ordered_json& before, const nlohmann::ordered_json& after) {
  const SnapCommand b = read_snapshot(before, "older");
  const SnapCommand a = read_snapshot(after, "newer");
  Comparer comparer;
  if (b.word != a.word) {
    comparer.changes.push_back(
        {Compat::Breaking, b.word, "program renamed to " + in_quotes(a.word), Step::Major, Kind::Changed});
  }
  comparer.command(b, a, b.word);
  return std::move(comparer.changes);
}

}  // namespace cmdline::gen
