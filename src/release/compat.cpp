#include "release/compat.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <quib/cmdline/escape.h>
#include <quib/cmdline/value.h>
#include "cmdline/convert.h"
#include "cmdline/doc_model.h"
#include "cmdline/kept_apart.h"
#include "cmdline/validate.h"
#include "cmdline/word_rules.h"

namespace quib::cmdline::detail {

/// A release's snapshot, read by the parser's rules as the engine's declarations are.
template <>
struct CommandShape<release::SnapCommand> {
  static const std::vector<release::SnapArg>& args(const release::SnapCommand& c) noexcept { return c.args; }
  static std::string_view id(const release::SnapArg& a) noexcept { return a.id; }
  static const std::vector<std::string>& conflicts(const release::SnapArg& a) noexcept { return a.conflicts; }
  static bool alone(const release::SnapArg& a) noexcept { return a.alone; }
  static bool required(const release::SnapArg& a) noexcept { return a.required; }
  static bool group_exclusive(const release::SnapCommand& c) noexcept { return c.group && !c.group->multiple; }
  static bool group_required(const release::SnapCommand& c) noexcept { return c.group && c.group->required; }
  static std::span<const std::string> members(const release::SnapCommand& c) noexcept {
    return c.group ? std::span<const std::string>(c.group->members) : std::span<const std::string>{};
  }
  static bool command_required(const release::SnapCommand& c) noexcept { return c.subcommand_required; }
};

}  // namespace quib::cmdline::detail

namespace quib::release {
namespace {

std::string in_quotes(std::string_view text) { return '"' + std::string(text) + '"'; }

/// Words as a list, each in quotes: "a", "b" and "c".
std::string quoted_list(const std::vector<std::string>& words) {
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i != 0) out += i + 1 == words.size() ? " and " : ", ";
    out += in_quotes(words[i]);
  }
  return out;
}

/// How a caller writes the argument: `--all`, `-m`, `<ID>`.
std::string label(const SnapArg& a) {
  if (a.form == ArgForm::Positional) {
    return '<' + cmdline::detail::value_name(a.value_name, a.id) + '>';
  }
  if (a.long_name) return "--" + *a.long_name;
  if (a.short_name) return '-' + *a.short_name;
  return a.id;
}

/// Whether every value accepted by type `from` is accepted by type `to`.
bool accepts_all_of(cmdline::ValueType to, cmdline::ValueType from) {
  if (to == from) return true;
  // u32 ⊂ u64; a decimal number is valid text and a non-empty path.
  const bool text_or_path = to == cmdline::ValueType::Text || to == cmdline::ValueType::Path;
  if (from == cmdline::ValueType::U32) return to == cmdline::ValueType::U64 || text_or_path;
  if (from == cmdline::ValueType::U64) return text_or_path;
  return false;  // text holds the empty word, a path any bytes: neither holds the other
}

/// The words a command of a snapshot answers to, as the parser reads them: its own, then
/// its aliases.
constexpr auto words_of_snapshot = [](const SnapCommand& sub, const auto& each) {
  each(sub.word);
  for (const SnapAlias& alias : sub.aliases) each(alias.word);
};

/// A command with what each word selects among its commands, looked up once per level, so
/// that comparing a level costs its size whatever the number of siblings.
struct Level {
  explicit Level(const SnapCommand& c) : command(c), words(c.subcommands, words_of_snapshot) {}

  const SnapCommand& command;
  cmdline::detail::WordIndex words;
};

/// Whether `word` selects a command of `c`: a declared one, or the built-in `help`.
bool selects_command(const Level& c, std::string_view word) {
  const cmdline::detail::Selection chosen = c.words.select(word);
  return chosen.command < c.command.subcommands.size() || chosen.help;
}

/// The first positional of `level` that takes `word` as its value, where the word selects
/// no command of it (the parser asks that first) and is not read as an option.
const SnapArg* positional_taking(const Level& level, const std::string& word) {
  if (cmdline::detail::is_hyphen_word(word) || selects_command(level, word)) return nullptr;
  const SnapCommand& c = level.command;
  const auto it = std::find_if(c.args.begin(), c.args.end(), [&](const SnapArg& arg) {
    return arg.form == ArgForm::Positional &&
           cmdline::detail::convert(arg.type, word).fault == cmdline::detail::ConvertFault::None;
  });
  return it == c.args.end() ? nullptr : &*it;
}

std::string joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
  return out;
}

}  // namespace

std::vector<std::optional<std::size_t>> paired_arguments(const SnapCommand& b, const SnapCommand& a) {
  std::vector<std::optional<std::size_t>> partner(b.args.size());
  std::vector<bool> taken(a.args.size(), false);
  const auto pair = [&](std::size_t i, std::size_t j) {
    partner[i] = j;
    taken[j] = true;
  };
  // The arguments of `a` by a name, in order, each list with the place of its first one
  // not taken yet: an earlier one, once passed over, is taken for good.
  using Queue = std::pair<std::vector<std::size_t>, std::size_t>;
  const auto pair_up = [&](std::size_t i, std::unordered_map<std::string_view, Queue>& by_name,
                           const std::optional<std::string_view> name) {
    if (partner[i] || !name) return;
    const auto it = by_name.find(*name);
    if (it == by_name.end()) return;
    auto& [places, next] = it->second;
    while (next < places.size() && taken[places[next]]) ++next;
    if (next < places.size()) pair(i, places[next]);
  };
  std::unordered_map<std::string_view, Queue> by_id;
  std::unordered_map<std::string_view, Queue> by_long_name;
  std::unordered_set<std::string_view> ids_before;
  for (std::size_t j = 0; j < a.args.size(); ++j) {
    by_id[a.args[j].id].first.push_back(j);
    if (a.args[j].long_name) by_long_name[*a.args[j].long_name].first.push_back(j);
  }
  for (const SnapArg& arg : b.args) ids_before.insert(arg.id);
  const auto positionals_of = [](const SnapCommand& c) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < c.args.size(); ++i) {
      if (c.args[i].form == ArgForm::Positional) out.push_back(i);
    }
    return out;
  };
  const std::vector<std::size_t> b_places = positionals_of(b);
  const std::vector<std::size_t> a_places = positionals_of(a);
  for (std::size_t k = 0; k < std::min(b_places.size(), a_places.size()); ++k) {
    const SnapArg& old = b.args[b_places[k]];
    const SnapArg& now = a.args[a_places[k]];
    if (old.id == now.id || (!by_id.contains(old.id) && !ids_before.contains(now.id))) {
      pair(b_places[k], a_places[k]);
    }
  }
  for (std::size_t i = 0; i < b.args.size(); ++i) pair_up(i, by_id, b.args[i].id);
  for (std::size_t i = 0; i < b.args.size(); ++i) {
    pair_up(i, by_long_name,
            b.args[i].long_name ? std::optional<std::string_view>(*b.args[i].long_name) : std::nullopt);
  }
  return partner;
}

namespace {

class Comparer {
 public:
  std::vector<Change> changes;

  /// Compares command `b` with `a`, reached by `where`; `parent` is the command `b` was
  /// a command of, or nullptr for the root.
  void command(const SnapCommand& b, const SnapCommand& a, const std::string& where, const Level* parent = nullptr) {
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
    deprecation(b.deprecated, a.deprecated, where);
    aliases(b, a, where, parent);
    if (b.subcommand_required != a.subcommand_required) {
      add(a.subcommand_required ? Step::Major : Step::Minor, Kind::Changed, where,
          a.subcommand_required ? "a command is now required after it" : "a command is no longer required after it");
    }
    if (b.help_when_bare != a.help_when_bare) {
      // Given alone, the command was (or is) refused anyway where it needs an argument, a
      // member of a required group or a command: only the message differs.
      const bool refused_anyway =
          a.help_when_bare ? cmdline::detail::refuses_bare(b) : cmdline::detail::refuses_bare(a);
      add(refused_anyway     ? Step::Patch
          : a.help_when_bare ? Step::Major
                             : Step::Minor,
          Kind::Changed, where,
          a.help_when_bare ? "given alone, it now fails with its help"
                           : "given alone, it no longer fails with its help");
    }
    const std::map<std::string, std::string> after_to_before = arguments(b, a, where);
    constraints(b, a, after_to_before, where);
    subcommands(b, a, where);
  }

 private:
  // A major step is what a breaking difference needs, and only a breaking one.
  void add(Step step, Kind kind, const std::string& where, std::string what) {
    const Compat compat = step == Step::Major ? Compat::Breaking : Compat::Compatible;
    changes.push_back({compat, where, std::move(what), step, kind});
  }

  /// A difference that makes `words` select a command of `parent` (nullptr: the root has
  /// none). Where a positional of `parent` took one of them as its value, the calls that
  /// gave it now select the command: the difference is then breaking, and says so.
  void add_word(Step step, Kind kind, const std::string& where, std::string what, const Level* parent,
                const std::vector<std::string>& words) {
    for (const std::string& word : words) {
      const SnapArg* took = parent == nullptr ? nullptr : positional_taking(*parent, word);
      if (took != nullptr) {
        add(Step::Major, kind, where, what + taking(word, *took));
        return;
      }
    }
    add(step, kind, where, std::move(what));
  }

  static std::string taking(const std::string& word, const SnapArg& took) {
    return ", taking the word " + in_quotes(word) + " from " + label(took);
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

  // A deprecation mark changes what a program may tell its user, not what parses.
  void deprecation(const std::optional<SnapDeprecation>& b, const std::optional<SnapDeprecation>& a,
                   const std::string& where) {
    if (b == a) return;
    if (!a) {
      add(Step::Patch, Kind::Changed, where, "no longer deprecated");
    } else if (!b) {
      add(Step::Patch, Kind::Deprecated, where,
          a->replacement ? "now deprecated: use " + in_quotes(*a->replacement) + " instead" : "now deprecated");
    } else {
      add(Step::Patch, Kind::Changed, where,
          "replacement changed from " + (b->replacement ? in_quotes(*b->replacement) : std::string("none")) + " to " +
              (a->replacement ? in_quotes(*a->replacement) : std::string("none")));
    }
  }

  void aliases(const SnapCommand& b, const SnapCommand& a, const std::string& where, const Level* parent) {
    const auto words = [](const SnapCommand& c) {
      std::unordered_set<std::string_view> out;
      for (const SnapAlias& alias : c.aliases) out.insert(alias.word);
      return out;
    };
    const std::unordered_set<std::string_view> before = words(b);
    const std::unordered_set<std::string_view> after = words(a);
    for (const SnapAlias& old : b.aliases) {
      // A word the command now answers to itself is no loss. Every alias is hidden, in
      // both snapshots alike, so only its presence is compared.
      if (!after.contains(old.word) && a.word != old.word) {
        add(Step::Major, Kind::Removed, where, "alias " + in_quotes(old.word) + " removed");
      }
    }
    for (const SnapAlias& added : a.aliases) {
      if (!before.contains(added.word) && added.word != b.word) {
        add_word(Step::Minor, Kind::Added, where, "alias " + in_quotes(added.word) + " added", parent, {added.word});
      }
    }
  }

  /// Pairs the arguments (paired_arguments), compares each pair and reports the rest;
  /// returns each paired argument's id in `a` → its id in `b`. An id found at another
  /// place shows a positional that moved.
  std::map<std::string, std::string> arguments(const SnapCommand& b, const SnapCommand& a, const std::string& where) {
    const std::vector<std::optional<std::size_t>> partner = paired_arguments(b, a);
    std::vector<bool> taken(a.args.size(), false);
    for (const std::optional<std::size_t> j : partner) {
      if (j) taken[*j] = true;
    }

    std::map<std::string, std::string> after_to_before;
    for (std::size_t i = 0; i < b.args.size(); ++i) {
      const SnapArg& old = b.args[i];
      if (!partner[i]) {
        add(Step::Major, Kind::Removed, where + ' ' + label(old), "argument removed");
        continue;
      }
      const SnapArg& now = a.args[*partner[i]];
      after_to_before[now.id] = old.id;
      argument(old, now, where + ' ' + label(old), required_alone(now.required ? b : a, now.required ? old : now));
    }

    // Positionals are told apart by their place alone: the paired ones must keep their
    // order, and a new one may only come after all of them.
    std::vector<std::pair<std::size_t, std::string>> positionals;  // (place in `a`, label), in `b`'s order
    for (std::size_t i = 0; i < b.args.size(); ++i) {
      if (partner[i] && b.args[i].form == ArgForm::Positional && a.args[*partner[i]].form == ArgForm::Positional) {
        positionals.emplace_back(*partner[i], label(b.args[i]));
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
      } else if (added.form == ArgForm::Positional && !positionals.empty() && j < last_paired_positional) {
        add(Step::Major, Kind::Added, at, "positional added before an existing one: the words after it move");
      } else {
        add(Step::Minor, Kind::Added, at, "optional argument added");
      }
    }
    return after_to_before;
  }

  /// Whether the group of `c` requires `arg` alone: a required group of that one member.
  static bool required_alone(const SnapCommand& c, const SnapArg& arg) {
    if (!c.group || !c.group->required || c.group->members.empty()) return false;
    return std::all_of(c.group->members.begin(), c.group->members.end(),
                       [&](const std::string& m) { return m == arg.id; });
  }

  /// The words a value may be: a word no longer taken breaks the lines that gave it; a
  /// list made longer, or dropped, takes more.
  void allowed_values(const std::vector<std::string>& b, const std::vector<std::string>& a, const std::string& where) {
    if (b == a) return;
    // Each word looked up, not searched for: a long list costs its length.
    const std::unordered_set<std::string_view> in_b(b.begin(), b.end());
    const std::unordered_set<std::string_view> in_a(a.begin(), a.end());
    const auto takes = [](const std::unordered_set<std::string_view>& words, const std::string& w) {
      return words.empty() || words.contains(w);
    };
    if (b.empty()) {
      add(Step::Major, Kind::Changed, where, "now takes only " + quoted_list(a));
      return;
    }
    std::vector<std::string> gone;
    for (const std::string& w : b) {
      if (!takes(in_a, w)) gone.push_back(w);
    }
    if (!gone.empty()) {
      add(Step::Major, Kind::Changed, where, "no longer takes " + quoted_list(gone));
    } else if (a.empty() || !std::all_of(a.begin(), a.end(), [&](const std::string& w) { return takes(in_b, w); })) {
      add(Step::Minor, Kind::Changed, where, a.empty() ? "now takes any value" : "takes more values");
    } else {
      add(Step::Patch, Kind::Changed, where, "its values are listed in another order");
    }
  }

  /// What must be given with the argument: a new need refuses the lines without it.
  void needs(const std::vector<std::string>& b, const std::vector<std::string>& a, const std::string& where) {
    if (b == a) return;
    const std::unordered_set<std::string_view> in_b(b.begin(), b.end());
    const std::unordered_set<std::string_view> in_a(a.begin(), a.end());
    for (const std::string& id : a) {
      if (!in_b.contains(id)) add(Step::Major, Kind::Changed, where, "now needs " + in_quotes(id));
    }
    for (const std::string& id : b) {
      if (!in_a.contains(id)) {
        add(Step::Minor, Kind::Changed, where, "no longer needs " + in_quotes(id));
      }
    }
  }

  /// Compares argument `b` with `a`. `required_anyway`: the group of the grammar in which
  /// the argument is not marked required requires it alone, so that marking it changes
  /// nothing a caller can see.
  void argument(const SnapArg& b, const SnapArg& a, const std::string& where, bool required_anyway) {
    if (b.id != a.id) {
      add(Step::Patch, Kind::Changed, where, "id changed from " + in_quotes(b.id) + " to " + in_quotes(a.id));
    }
    if (b.form != a.form) {
      // A different form reads different words: the rest follows from it.
      add(Step::Major, Kind::Changed, where, "was " + form_with_article(b.form) + ", now " + form_with_article(a.form));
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
          std::string(widened ? "value type widened" : "value type narrowed") + " from " +
              std::string(cmdline::type_name(b.type)) + " to " + std::string(cmdline::type_name(a.type)));
    }
    if (b.action != a.action) {
      const bool more = b.action == cmdline::Action::Store && a.action == cmdline::Action::Append;
      add(more ? Step::Minor : Step::Major, Kind::Changed, where,
          "action changed from " + std::string(action_name(b.action)) + " to " + std::string(action_name(a.action)));
    }
    if (b.required != a.required) {
      add(required_anyway ? Step::Patch
          : a.required    ? Step::Major
                          : Step::Minor,
          Kind::Changed, where, a.required ? "now required" : "now optional");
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
    allowed_values(b.allowed_values, a.allowed_values, where);
    needs(b.needs, a.needs, where);
    if (b.alone != a.alone) {
      add(a.alone ? Step::Major : Step::Minor, Kind::Changed, where,
          a.alone ? "now stands alone: no other argument may be given with it" : "no longer stands alone");
    }
    hidden(b.hidden, a.hidden, where);
    texts(where, "help text", b.help, a.help);
    texts(where, "long help text", b.long_help, a.long_help);
    // A value source changes only what completion offers, never what the parser takes.
    if (b.value_source != a.value_source) {
      if (b.value_source.empty()) {
        add(Step::Patch, Kind::Changed, where, "value source " + in_quotes(a.value_source) + " added");
      } else if (a.value_source.empty()) {
        add(Step::Patch, Kind::Changed, where, "value source " + in_quotes(b.value_source) + " removed");
      } else {
        add(Step::Patch, Kind::Changed, where,
            "value source changed from " + in_quotes(b.value_source) + " to " + in_quotes(a.value_source));
      }
    }
  }

  /// What a command forbids a caller, whatever declares it, with its arguments named by
  /// `name`: the pairs that may not stand together (a conflict, declared on either side,
  /// two members of an exclusive group, or one that stands alone and any other) and the
  /// sets of which one must be given (a required group; a required argument alone). Only
  /// the conflicts are listed as pairs: those of the group and of standing alone are asked
  /// of the sets that make them, as a group of m members makes m(m-1)/2 of them and an
  /// argument that stands alone one with every other.
  struct Rules {
    /// Each pair a conflict declares, the smaller name first.
    std::set<std::pair<std::string, std::string>> conflicts;
    std::set<std::string, std::less<>> names;    ///< every argument
    std::set<std::string, std::less<>> alone;    ///< the arguments that stand alone
    std::set<std::string, std::less<>> grouped;  ///< the arguments an exclusive group holds
    std::set<std::string> exclusive;             ///< an exclusive group's members, as it lists them
    std::set<std::string> one_of;                ///< a required group's members
    std::set<std::string> required;              ///< the arguments required alone

    /// Whether the two arguments of `pair` (two names, the smaller first) may not stand
    /// together, whatever declares it.
    [[nodiscard]] bool keeps_apart(const std::pair<std::string, std::string>& pair) const {
      const auto& [x, y] = pair;
      if (conflicts.contains(pair)) return true;
      if (x == y || !names.contains(x) || !names.contains(y)) return false;
      return alone.contains(x) || alone.contains(y) || (grouped.contains(x) && grouped.contains(y));
    }
  };

  template <class Name>
  static Rules rules_of(const SnapCommand& c, const Name& name) {
    Rules out;
    // The pairs are the parser's own (kept_apart.h), read over the snapshot.
    const cmdline::detail::KeptApart<SnapCommand> kept_apart(c);
    const std::set<std::string_view> members =
        c.group && !c.group->multiple ? std::set<std::string_view>(c.group->members.begin(), c.group->members.end())
                                      : std::set<std::string_view>{};
    for (std::size_t i = 0; i < c.args.size(); ++i) {
      std::string self = name(c.args[i].id);
      kept_apart.each_conflict(i, [&](std::size_t j, cmdline::detail::Apart /*why*/) {
        std::string other = name(c.args[j].id);
        if (other == self) return;
        out.conflicts.insert(self < other ? std::pair(self, std::move(other)) : std::pair(std::move(other), self));
      });
      if (c.args[i].alone) out.alone.insert(self);
      if (c.args[i].required) out.required.insert(self);
      if (members.contains(c.args[i].id)) out.grouped.insert(self);
      out.names.insert(std::move(self));
    }
    if (c.group) {
      std::set<std::string> listed;
      for (const std::string& m : c.group->members) listed.insert(name(m));
      if (!c.group->multiple && listed.size() >= 2) out.exclusive = listed;
      if (c.group->required) out.one_of = std::move(listed);
    }
    return out;
  }

  /// Whether two arguments that only the exclusive group of `own` keeps apart, both
  /// `eligible`, may stand together by `other`'s rules: counted, not listed. Every
  /// eligible one is an argument of `other` too (a name both grammars share).
  template <class Eligible>
  static bool group_pair_freed(const Rules& own, const Rules& other, const Eligible& eligible) {
    // One that stands alone by `other` is kept apart from every argument there.
    std::set<std::string_view> free;
    for (const std::string& x : own.grouped) {
      if (eligible(x) && !other.alone.contains(x)) free.insert(x);
    }
    const auto pairs = [](std::size_t k) { return k < 2 ? std::size_t{0} : k * (k - 1) / 2; };
    const auto in_other_group = [&](std::string_view x) { return other.grouped.contains(x); };
    std::size_t left =
        pairs(free.size()) - pairs(static_cast<std::size_t>(std::count_if(free.begin(), free.end(), in_other_group)));
    // Less the pairs a conflict keeps apart on either side, each once.
    for (const auto& pair : own.conflicts) {
      if (free.contains(pair.first) && free.contains(pair.second) &&
          !(in_other_group(pair.first) && in_other_group(pair.second)))
        --left;
    }
    for (const auto& pair : other.conflicts) {
      if (free.contains(pair.first) && free.contains(pair.second) && !own.conflicts.contains(pair) &&
          !(in_other_group(pair.first) && in_other_group(pair.second)))
        --left;
    }
    return left > 0;
  }

  /// Whether every line that `rules` lets through gives one of `ids`.
  static bool gives_one_of(const std::set<std::string>& ids, const Rules& rules) {
    const auto in_ids = [&](const std::string& id) { return ids.contains(id); };
    return (!rules.one_of.empty() && std::all_of(rules.one_of.begin(), rules.one_of.end(), in_ids)) ||
           std::any_of(rules.required.begin(), rules.required.end(), in_ids);
  }

  /// The members' ids, those of arguments new in the newer grammar unmarked.
  static std::string listed(const std::set<std::string>& ids) {
    std::vector<std::string> names;
    names.reserve(ids.size());
    for (const std::string& id : ids) names.push_back(is_new(id) ? id.substr(1) : id);
    return joined(names);
  }

  /// Whether `id`, as `constraints` names an argument, is one no older call gives.
  static bool is_new(const std::string& id) { return !id.empty() && id.front() == '\n'; }

  /// Conflicts and the group are judged together, by what they forbid: a pair kept apart
  /// by a conflict before and by an exclusive group now (or the other way round) is no
  /// change a caller can see. Each line is worded after what declares the pair in the
  /// grammar that forbids it. Arguments are named by their ids in the older grammar where
  /// `after_to_before` pairs them; an argument new in `a` keeps its own id, marked so that
  /// it never meets an old one.
  void constraints(const SnapCommand& b, const SnapCommand& a,
                   const std::map<std::string, std::string>& after_to_before, const std::string& where) {
    const Rules before = rules_of(b, [](const std::string& id) { return id; });
    const Rules after = rules_of(a, [&](const std::string& id) {
      const auto it = after_to_before.find(id);
      return it == after_to_before.end() ? '\n' + id : it->second;
    });
    std::unordered_set<std::string_view> kept_ids;
    for (const auto& entry : after_to_before) kept_ids.insert(entry.second);
    const auto kept = [&](const std::string& id) { return kept_ids.contains(id); };
    const auto by_id = [](const SnapCommand& c) {
      std::unordered_map<std::string_view, const SnapArg*> out;
      for (const SnapArg& arg : c.args) out.emplace(arg.id, &arg);  // the first of an id, as a search finds it
      return out;
    };
    const auto before_by_id = by_id(b);
    const auto after_by_id = by_id(a);
    const auto name = [&](const std::string& id) {
      std::string plain = is_new(id) ? id.substr(1) : id;
      const auto& args = is_new(id) ? after_by_id : before_by_id;
      const auto it = args.find(plain);
      return it == args.end() ? plain : label(*it->second);
    };
    const std::string id = a.group ? a.group->id : b.group ? b.group->id : "";

    // Two arguments an older call may have given together, now kept apart. No older
    // call gives a new argument: a pair with one is no narrowing, and the group's line
    // would only repeat the argument's. That an argument stands alone (now or no longer)
    // is said once, with the argument; what the group forbids, once for the group.
    for (const auto& pair : after.conflicts) {
      if (before.keeps_apart(pair)) continue;
      const bool fresh = is_new(pair.first) || is_new(pair.second);
      add(fresh ? Step::Minor : Step::Major, Kind::Added, where,
          "conflict added: " + name(pair.first) + " and " + name(pair.second) + " may not be given together");
    }
    const bool group_narrows = group_pair_freed(after, before, [](const std::string& x) { return !is_new(x); });
    // Pairs kept apart before whose arguments both remain, now allowed together.
    for (const auto& pair : before.conflicts) {
      if (after.keeps_apart(pair) || !kept(pair.first) || !kept(pair.second)) continue;
      add(Step::Minor, Kind::Removed, where,
          "conflict removed: " + name(pair.first) + " and " + name(pair.second) + " may be given together");
    }
    const bool group_widens = group_pair_freed(before, after, kept);

    const std::size_t lines = changes.size();
    // A set of which one must be given is no narrowing where every older call gave one
    // of it anyway: one of a set within it was required, or one of its members alone.
    if (!after.one_of.empty() && !gives_one_of(after.one_of, before)) {
      add(Step::Major, Kind::Changed, where,
          "group " + in_quotes(id) + " now requires one of: " + listed(after.one_of));
    } else if (before.one_of != after.one_of) {
      if (!after.one_of.empty()) {
        add(before.one_of.empty() ? Step::Patch : Step::Minor, Kind::Changed, where,
            "group " + in_quotes(id) + " now requires one of: " + listed(after.one_of));
      } else {
        add(gives_one_of(before.one_of, after) ? Step::Patch : Step::Minor, Kind::Changed, where,
            "group " + in_quotes(id) + " no longer requires one of: " + listed(before.one_of));
      }
    }
    if (group_narrows) {
      add(Step::Major, Kind::Changed, where,
          "group " + in_quotes(id) + " now allows only one of: " + listed(after.exclusive));
    } else if (group_widens) {
      add(Step::Minor, Kind::Changed, where,
          "group " + in_quotes(id) + " no longer allows only one of: " + listed(before.exclusive));
    }
    // Its name, and whether there is one at all, only readers of the snapshot see.
    if (changes.size() == lines && b.group.has_value() != a.group.has_value()) {
      add(Step::Patch, Kind::Changed, where, "group " + in_quotes(id) + (a.group ? " added" : " removed"));
    } else if (changes.size() == lines && b.group && a.group && b.group->id != a.group->id) {
      add(Step::Patch, Kind::Changed, where,
          "group renamed from " + in_quotes(b.group->id) + " to " + in_quotes(a.group->id));
    }
  }

  void subcommands(const SnapCommand& b, const SnapCommand& a, const std::string& where) {
    // A command keeps its word, or a renamed one keeps its old word as an alias. Words
    // pair first, so that which old command an alias stands for never depends on order.
    constexpr auto none = static_cast<std::size_t>(-1);
    std::vector<std::size_t> partner(b.subcommands.size(), none);
    std::vector<std::size_t> selected(b.subcommands.size(), none);  // what the old word selects now
    std::vector<bool> taken(a.subcommands.size(), false);
    const Level before(b);
    const Level after(a);
    // A word declared twice (only the first is reachable) pairs in order, so that a tree
    // compared with itself shows no difference.
    std::unordered_map<std::string_view, std::pair<std::vector<std::size_t>, std::size_t>> by_word;
    for (std::size_t j = 0; j < a.subcommands.size(); ++j) by_word[a.subcommands[j].word].first.push_back(j);
    for (std::size_t i = 0; i < b.subcommands.size(); ++i) {
      const auto it = by_word.find(b.subcommands[i].word);
      if (it == by_word.end()) continue;
      auto& [places, next] = it->second;
      if (next == places.size()) continue;
      const std::size_t j = places[next++];
      partner[i] = selected[i] = j;
      taken[j] = true;
    }
    for (std::size_t i = 0; i < b.subcommands.size(); ++i) {
      if (partner[i] != none) continue;
      // The command the old word selects now, by an alias.
      const std::size_t now = after.words.select(b.subcommands[i].word).command;
      if (now == a.subcommands.size()) continue;
      selected[i] = now;
      if (!taken[selected[i]]) {
        partner[i] = selected[i];
        taken[selected[i]] = true;
      }
    }

    // A command's first command brings the built-in `help`, which then takes that word.
    if (b.subcommands.empty() && after.words.select(cmdline::detail::help_word).help) {
      if (const SnapArg* took = positional_taking(before, "help")) {
        add(Step::Major, Kind::Added, where, "built-in help command added" + taking("help", *took));
      }
    }
    std::vector<std::size_t> kept_order;
    for (std::size_t i = 0; i < b.subcommands.size(); ++i) {
      const SnapCommand& old = b.subcommands[i];
      const std::string at = where + ' ' + old.word;
      if (partner[i] == none) {
        add(Step::Major, Kind::Removed, at,
            selected[i] == none
                ? "command removed"
                : "command removed; its word now selects " + in_quotes(a.subcommands[selected[i]].word));
        continue;
      }
      const SnapCommand& now = a.subcommands[partner[i]];
      if (now.word != old.word) {
        // Renamed, with the old word kept as an alias: callers still reach it.
        add_word(Step::Minor, Kind::Changed, at,
                 "renamed to " + in_quotes(now.word) + ", the old word kept as an alias", &before, {now.word});
      }
      kept_order.push_back(partner[i]);
      command(old, now, at, &before);
    }
    if (!std::is_sorted(kept_order.begin(), kept_order.end())) {
      add(Step::Patch, Kind::Changed, where, "commands reordered");
    }
    for (std::size_t j = 0; j < a.subcommands.size(); ++j) {
      if (taken[j]) continue;
      const SnapCommand& added = a.subcommands[j];
      std::vector<std::string> words{added.word};
      for (const SnapAlias& alias : added.aliases) words.push_back(alias.word);
      add_word(Step::Minor, Kind::Added, where + ' ' + added.word, "command added", &before, words);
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
  // Words and texts come from the snapshot files as they stand: a line of a report for a
  // terminal, and one line only.
  cmdline::append_escaped(line, change.where, cmdline::Escaping::Message);
  line += ": ";
  cmdline::append_escaped(line, change.what, cmdline::Escaping::Message);
  return line;
}

std::vector<Change> compare(const Snapshot& before, const Snapshot& after) {
  const SnapCommand& b = before.root;
  const SnapCommand& a = after.root;
  Comparer comparer;
  if (b.word != a.word) {
    comparer.changes.push_back(
        {Compat::Breaking, b.word, "program renamed to " + in_quotes(a.word), Step::Major, Kind::Changed});
  }
  comparer.command(b, a, b.word);
  return std::move(comparer.changes);
}

}  // namespace quib::release
