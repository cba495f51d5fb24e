// The release gate's properties on a random tree, for the gen fuzz target. The tree's
// snapshot model reads back as itself, and the tree it stands for snapshots as it again.
// Then the model is edited once, as a maintainer might edit a grammar (the edit kinds
// below), and the compatibility check compares the two. Where it says nothing is
// breaking, every line of a set the older tree accepts (each command's words alone, with
// every argument given, with the required ones only, and random lines of the tree's own
// words) must be accepted by the newer tree, and give each argument of the older one the
// same values as the argument the check pairs it with.
//
// The other way round: the edited grammar (or the tree's own, where the edit made a
// declaration fault) is rewritten once more in a way that keeps every line's meaning (a
// conflict pair made an exclusive group of two or back, a group that constrains nothing
// added or dropped, two options swapped, an alias list reordered). The check must call
// no difference of it breaking, either way, and its lines (as above) must be accepted or
// refused alike by both, with the same values.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <quib/cmdline/command.h>
#include <quib/cmdline/declaration_checks.h>
#include <quib/cmdline/matches.h>
#include <quib/cmdline/parse.h>
#include "cmdline/convert.h"
#include "engine_vocabulary.h"
#include "fuzz_check.h"
#include "random_tree.h"
#include "release/compat.h"
#include "release/snapshot.h"

namespace fuzz::release_gate {

namespace release = quib::release;
using release::SnapArg;
using release::SnapCommand;

/// Every command of `c`, depth first, `c` first.
inline void commands_of(SnapCommand& c, std::vector<SnapCommand*>& out) {
  out.push_back(&c);
  for (SnapCommand& sub : c.subcommands) commands_of(sub, out);
}

/// Keeps an argument as the engine declares one: a value of flag type only for an
/// argument that sets true, and the form its names and action give.
inline void settle(SnapArg& a) {
  if (a.action == quib::cmdline::Action::SetTrue) a.type = quib::cmdline::ValueType::Flag;
  if (a.type == quib::cmdline::ValueType::Flag) a.action = quib::cmdline::Action::SetTrue;
  a.form = release::form_of(a.long_name || a.short_name, a.action);
}

/// Renames (or, with an empty `now`, removes) every reference to `id` in the command:
/// its group's members and the conflicts of its arguments.
inline void references(SnapCommand& c, const std::string& id, const std::string& now) {
  const auto edit = [&](std::vector<std::string>& list) {
    for (std::size_t i = list.size(); i-- > 0;) {
      if (list[i] != id) continue;
      if (now.empty()) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        list[i] = now;
      }
    }
  };
  if (c.group) edit(c.group->members);
  for (SnapArg& a : c.args) edit(a.conflicts);
}

/// The edits tried, each made to one command (or one of its arguments) of the tree.
enum class Edit : std::uint8_t {
  ArgumentRenamed,       // its id, with the references to it
  RequiredToggled,       //
  HiddenToggled,         // of the argument
  TypeChanged,           // to another value type (not for a flag)
  DefaultChanged,        // set, changed or removed
  ListToggled,           // takes several values, or no longer
  TrailingToggled,       //
  ActionToggled,         // store ↔ append
  LongNameChanged,       // set, changed or removed
  ShortNameChanged,      // set, changed or removed
  ArgumentRemoved,       // with the references to it
  ArgumentAdded,         // an option, a flag or a positional, at any place
  ArgumentsSwapped,      //
  ConflictAdded,         //
  ConflictsCleared,      //
  GroupRequiredToggled,  //
  GroupMultipleToggled,  //
  GroupMemberAdded,      //
  GroupMemberRemoved,    //
  GroupToggled,          // a group of all the arguments added, or the group removed
  CommandRenamed,        // the old word kept as an alias or not
  AliasAdded,            //
  AliasRemoved,          //
  CommandRemoved,        //
  CommandAdded,          // at any place
  CommandsSwapped,       //
  SubcommandRequiredToggled,
  HelpWhenBareToggled,   //
  CommandHiddenToggled,  //
  VersionToggled,        //
  TextChanged,           // about or help
  Count
};

/// Edits `snapshot` once, as the bytes say.
inline void edit(release::Snapshot& snapshot, Bytes& in) {
  using quib::cmdline::Action;
  using quib::cmdline::ValueType;
  std::vector<SnapCommand*> commands;
  commands_of(snapshot.root, commands);
  SnapCommand& c = *commands.at(in.byte() % commands.size());
  const auto kind = static_cast<Edit>(in.byte() % static_cast<unsigned>(Edit::Count));
  const std::uint8_t pick = in.byte();
  const auto word = [&](std::uint8_t b) {
    return std::string(engine::command_words.at(b % engine::command_words.size()));
  };
  const auto id = [&](std::uint8_t b) { return std::string(engine::arg_ids.at(b % engine::arg_ids.size())); };
  SnapArg* arg = c.args.empty() ? nullptr : &c.args.at(pick % c.args.size());
  const std::uint8_t value = in.byte();
  switch (kind) {
    case Edit::ArgumentRenamed:
      if (arg != nullptr) {
        const std::string old = arg->id;
        arg->id = id(value) + (value >= 128 ? "2" : "");
        references(c, old, arg->id);
      }
      break;
    case Edit::RequiredToggled:
      if (arg != nullptr) arg->required = !arg->required;
      break;
    case Edit::HiddenToggled:
      if (arg != nullptr) arg->hidden = !arg->hidden;
      break;
    case Edit::TypeChanged:
      if (arg != nullptr && arg->type != ValueType::Flag) {
        arg->type = detail::value_types.at(value % detail::value_types.size());
      }
      break;
    case Edit::DefaultChanged:
      if (arg != nullptr) {
        if (value % 3 == 0) {
          arg->default_value.reset();
        } else {
          arg->default_value = std::string(engine::defaults.at(value % engine::defaults.size()));
        }
      }
      break;
    case Edit::ListToggled:
      if (arg != nullptr) arg->multiple_values = !arg->multiple_values;
      break;
    case Edit::TrailingToggled:
      if (arg != nullptr) arg->trailing = !arg->trailing;
      break;
    case Edit::ActionToggled:
      if (arg != nullptr && arg->action != Action::SetTrue) {
        arg->action = arg->action == Action::Store ? Action::Append : Action::Store;
      }
      break;
    case Edit::LongNameChanged:
      if (arg != nullptr) {
        if (value % 3 == 0) {
          arg->long_name.reset();
        } else {
          arg->long_name = id(value);
        }
      }
      break;
    case Edit::ShortNameChanged:
      if (arg != nullptr) {
        if (value % 3 == 0) {
          arg->short_name.reset();
        } else {
          arg->short_name = std::string(1, engine::short_names.at(value % engine::short_names.size()));
        }
      }
      break;
    case Edit::ArgumentRemoved:
      if (arg != nullptr) {
        const std::string old = arg->id;
        c.args.erase(c.args.begin() + static_cast<std::ptrdiff_t>(arg - c.args.data()));
        references(c, old, "");
      }
      break;
    case Edit::ArgumentAdded: {
      SnapArg added;
      added.id = id(value) + "2";
      if (value % 3 != 0) added.long_name = added.id;
      if (value % 3 == 2) added.action = Action::SetTrue;
      added.required = (value & 0x40U) != 0;
      settle(added);
      c.args.insert(c.args.begin() + static_cast<std::ptrdiff_t>(c.args.empty() ? 0 : pick % (c.args.size() + 1)),
                    std::move(added));
      break;
    }
    case Edit::ArgumentsSwapped:
      if (c.args.size() >= 2) std::swap(c.args.at(pick % c.args.size()), c.args.at(value % c.args.size()));
      break;
    case Edit::ConflictAdded:
      if (arg != nullptr) arg->conflicts.push_back(c.args.at(value % c.args.size()).id);
      break;
    case Edit::ConflictsCleared:
      if (arg != nullptr) arg->conflicts.clear();
      break;
    case Edit::GroupRequiredToggled:
      if (c.group) c.group->required = !c.group->required;
      break;
    case Edit::GroupMultipleToggled:
      if (c.group) c.group->multiple = !c.group->multiple;
      break;
    case Edit::GroupMemberAdded:
      if (c.group && arg != nullptr) c.group->members.push_back(arg->id);
      break;
    case Edit::GroupMemberRemoved:
      if (c.group && !c.group->members.empty()) {
        c.group->members.erase(c.group->members.begin() + static_cast<std::ptrdiff_t>(value % c.group->members.size()));
      }
      break;
    case Edit::GroupToggled:
      if (c.group) {
        c.group.reset();
      } else {
        release::SnapGroup group{"group", {}, (value & 1U) != 0, (value & 2U) != 0};
        for (const SnapArg& a : c.args) group.members.push_back(a.id);
        c.group = std::move(group);
      }
      break;
    case Edit::CommandRenamed:
      if (&c != &snapshot.root) {
        if ((value & 1U) != 0) c.aliases.push_back({c.word, true});
        c.word = word(value >> 1U) + "2";
      }
      break;
    case Edit::AliasAdded:
      if (&c != &snapshot.root) c.aliases.push_back({word(value), true});
      break;
    case Edit::AliasRemoved:
      if (!c.aliases.empty())
        c.aliases.erase(c.aliases.begin() + static_cast<std::ptrdiff_t>(value % c.aliases.size()));
      break;
    case Edit::CommandRemoved:
      if (!c.subcommands.empty()) {
        c.subcommands.erase(c.subcommands.begin() + static_cast<std::ptrdiff_t>(value % c.subcommands.size()));
      }
      break;
    case Edit::CommandAdded: {
      SnapCommand added;
      added.word = word(value);
      added.hidden = (pick & 1U) != 0;
      c.subcommands.insert(c.subcommands.begin() + static_cast<std::ptrdiff_t>(pick % (c.subcommands.size() + 1)),
                           std::move(added));
      break;
    }
    case Edit::CommandsSwapped:
      if (c.subcommands.size() >= 2) {
        std::swap(c.subcommands.at(pick % c.subcommands.size()), c.subcommands.at(value % c.subcommands.size()));
      }
      break;
    case Edit::SubcommandRequiredToggled:
      c.subcommand_required = !c.subcommand_required;
      break;
    case Edit::HelpWhenBareToggled:
      c.help_when_bare = !c.help_when_bare;
      break;
    case Edit::CommandHiddenToggled:
      c.hidden = !c.hidden;
      break;
    case Edit::VersionToggled:
      if (c.version) {
        c.version.reset();
      } else {
        c.version = "2.0";
      }
      break;
    case Edit::TextChanged:
      if (arg != nullptr) {
        arg->help += " (changed)";
      } else {
        c.about += " (changed)";
      }
      break;
    case Edit::Count:
      break;
  }
  // The edit may have moved commands: find them again.
  commands.clear();
  commands_of(snapshot.root, commands);
  for (SnapCommand* command : commands) {
    for (SnapArg& a : command->args) settle(a);
  }
}

/// The lines tried: for each command (by its word and by each alias), its words alone,
/// with every argument given, and with the required ones only; then random lines of the
/// tree's own words, as the bytes say.
class Lines {
 public:
  Lines(const SnapCommand& root, Bytes& in) {
    walk(root, {root.word});
    std::vector<std::string> vocabulary{"7", "x", "", "-", "--", "help", "0", "18446744073709551616", "-7"};
    gather(root, vocabulary);
    const std::size_t random_lines = in.byte() % 8U;
    for (std::size_t n = 0; n < random_lines; ++n) {
      std::vector<std::string> line{root.word};
      const std::size_t length = in.byte() % 7U;
      for (std::size_t k = 0; k < length; ++k) line.push_back(vocabulary.at(in.byte() % vocabulary.size()));
      lines_.push_back(std::move(line));
    }
  }
  [[nodiscard]] const std::vector<std::vector<std::string>>& all() const noexcept { return lines_; }

 private:
  void walk(const SnapCommand& c, const std::vector<std::string>& path) {
    lines_.push_back(path);
    lines_.push_back(with_arguments(c, path, false));
    lines_.push_back(with_arguments(c, path, true));
    for (const SnapCommand& sub : c.subcommands) {
      std::vector<std::string> below = path;
      below.push_back(sub.word);
      walk(sub, below);
      for (const release::SnapAlias& alias : sub.aliases) {
        below.back() = alias.word;
        lines_.push_back(with_arguments(sub, below, false));
      }
    }
  }

  static std::vector<std::string> with_arguments(const SnapCommand& c, std::vector<std::string> line,
                                                 bool required_only) {
    std::vector<std::string> positionals;
    for (const SnapArg& a : c.args) {
      if (required_only && !a.required) continue;
      if (a.form == release::ArgForm::Positional) {
        positionals.emplace_back("7");
        if (a.multiple_values || a.trailing) positionals.emplace_back("8");
        continue;
      }
      line.push_back(a.long_name ? "--" + *a.long_name : '-' + *a.short_name);
      if (a.form == release::ArgForm::Option) line.emplace_back("7");
    }
    line.insert(line.end(), positionals.begin(), positionals.end());
    return line;
  }

  static void gather(const SnapCommand& c, std::vector<std::string>& words) {
    for (const SnapArg& a : c.args) {
      if (a.long_name) words.push_back("--" + *a.long_name);
      if (a.short_name) words.push_back('-' + *a.short_name);
    }
    for (const SnapCommand& sub : c.subcommands) {
      words.push_back(sub.word);
      for (const release::SnapAlias& alias : sub.aliases) words.push_back(alias.word);
      gather(sub, words);
    }
  }

  std::vector<std::vector<std::string>> lines_;
};

/// The values `m` holds for `a`, as text in the older grammar's terms: a value of a type
/// the newer grammar widened reads back as the older type's value.
inline std::vector<std::string> values(quib::cmdline::Matches& m, const SnapArg& a, quib::cmdline::ValueType as) {
  std::vector<std::string> out;
  const auto text = [&](std::string t) {
    quib::cmdline::detail::Conversion c = quib::cmdline::detail::convert(as, t);
    if (c.fault == quib::cmdline::detail::ConvertFault::None) {
      if (const auto* n = std::get_if<std::uint64_t>(&c.value)) return std::to_string(*n);
      if (const auto* n = std::get_if<std::uint32_t>(&c.value)) return std::to_string(*n);
    }
    return t;
  };
  switch (a.type) {
    case quib::cmdline::ValueType::Text:
      for (std::string& v : m.take_all<std::string>(a.id).value_or(std::vector<std::string>{})) out.push_back(text(v));
      break;
    case quib::cmdline::ValueType::U64:
      for (const auto v : m.take_all<std::uint64_t>(a.id).value_or(std::vector<std::uint64_t>{}))
        out.push_back(std::to_string(v));
      break;
    case quib::cmdline::ValueType::U32:
      for (const auto v : m.take_all<std::uint32_t>(a.id).value_or(std::vector<std::uint32_t>{}))
        out.push_back(std::to_string(v));
      break;
    case quib::cmdline::ValueType::Path:
      for (const auto& v : m.take_all<std::filesystem::path>(a.id).value_or(std::vector<std::filesystem::path>{}))
        out.push_back(text(v.string()));
      break;
    case quib::cmdline::ValueType::Flag:
      for (const bool v : m.take_all<bool>(a.id).value_or(std::vector<bool>{})) out.emplace_back(v ? "true" : "false");
      break;
  }
  return out;
}

/// Stops the run: `what` went wrong for `line`, which the check's `report` judged.
[[noreturn]] inline void fail_for(const std::string& what, const std::string& line, const std::string& report,
                                  std::string_view more = {}) {
  std::string detail = line;
  detail += '\n';
  detail += report;
  detail += more;
  fail(what, detail);
}

/// Fails unless `now` (read by the newer command `b`) gives each argument of the older
/// command `a` (read into `was`) the values it gave, level by level.
inline void same_meaning(const SnapCommand& a, quib::cmdline::Matches& was, const SnapCommand& b,
                         quib::cmdline::Matches& now, const std::string& line, const std::string& report) {
  const std::vector<std::optional<std::size_t>> partner = release::paired_arguments(a, b);
  for (std::size_t i = 0; i < a.args.size(); ++i) {
    if (!partner[i]) fail_for("an argument the check pairs with none, and it said compatible", line, report);
    const SnapArg& old = a.args[i];
    const SnapArg& paired = b.args.at(*partner[i]);
    if (values(was, old, old.type) != values(now, paired, old.type)) {
      fail_for("a line the older grammar accepted gives " + old.id + " another value, and the check said compatible",
               line, report);
    }
  }
  auto old_sub = was.take_subcommand();
  auto new_sub = now.take_subcommand();
  if (old_sub.has_value() != new_sub.has_value()) {
    fail_for("a line selects a command in one grammar only, and the check said compatible", line, report);
  }
  if (!old_sub) return;
  const auto find = [](const SnapCommand& c, std::string_view word) -> const SnapCommand& {
    for (const SnapCommand& sub : c.subcommands) {
      if (sub.word == word) return sub;
    }
    fail("a chosen command is not in its snapshot", word);
  };
  same_meaning(find(a, old_sub->first), old_sub->second, find(b, new_sub->first), new_sub->second, line, report);
}

/// Whether the group forbids anything: that one of its members be left out, or that two
/// stand together.
inline bool constrains(const release::SnapGroup& group) {
  std::vector<std::string> members = group.members;
  std::sort(members.begin(), members.end());
  members.erase(std::unique(members.begin(), members.end()), members.end());
  return (group.required && !members.empty()) || (!group.multiple && members.size() >= 2);
}

/// The rewrites that keep every line's meaning, each made to one command.
enum class Same : std::uint8_t {
  ConflictToGroup,             // a conflict pair made an exclusive group of the two (none constrained before)
  GroupToConflicts,            // an exclusive group made a conflict per pair, the group kept for what it requires
  UnconstrainingGroupToggled,  // one that forbids nothing added, or dropped
  OptionsSwapped,              // two arguments that are not positionals
  AliasesReordered,            //
  Count
};

/// Rewrites `snapshot` once, as the bytes say, keeping what every line means.
inline void rewrite(release::Snapshot& snapshot, Bytes& in) {
  std::vector<SnapCommand*> commands;
  commands_of(snapshot.root, commands);
  SnapCommand& c = *commands.at(in.byte() % commands.size());
  const auto kind = static_cast<Same>(in.byte() % static_cast<unsigned>(Same::Count));
  const std::uint8_t pick = in.byte();
  const auto drop = [](std::vector<std::string>& list, const std::string& id) {
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
  };
  switch (kind) {
    case Same::ConflictToGroup: {
      if (c.group && constrains(*c.group)) break;
      std::vector<std::pair<std::string, std::string>> pairs;
      for (const SnapArg& a : c.args) {
        for (const std::string& other : a.conflicts) pairs.emplace_back(a.id, other);
      }
      if (pairs.empty()) break;
      const auto [x, y] = pairs.at(pick % pairs.size());
      for (SnapArg& a : c.args) {
        if (a.id == x) drop(a.conflicts, y);
        if (a.id == y) drop(a.conflicts, x);
      }
      c.group = release::SnapGroup{c.group ? c.group->id : "group", {x, y}, false, false};
      break;
    }
    case Same::GroupToConflicts:
      if (c.group && !c.group->multiple) {
        const std::vector<std::string>& members = c.group->members;
        for (std::size_t i = 0; i < members.size(); ++i) {
          for (std::size_t j = 0; j < i; ++j) {
            if (members[i] == members[j]) continue;
            for (SnapArg& a : c.args) {
              if (a.id == members[i]) a.conflicts.push_back(members[j]);
            }
          }
        }
        c.group->multiple = true;
        if (!c.group->required && (pick & 1U) != 0) c.group.reset();
      }
      break;
    case Same::UnconstrainingGroupToggled:
      if (c.group) {
        if (!constrains(*c.group)) c.group.reset();
      } else {
        release::SnapGroup group{"group", {}, true, false};
        for (std::size_t i = 0; i < c.args.size(); ++i) {
          if (((pick >> (i % 8U)) & 1U) != 0) group.members.push_back(c.args[i].id);
        }
        // An exclusive group of one forbids nothing either.
        group.multiple = group.members.size() != 1 || (pick & 0x80U) != 0;
        c.group = std::move(group);
      }
      break;
    case Same::OptionsSwapped: {
      std::vector<std::size_t> named;
      for (std::size_t i = 0; i < c.args.size(); ++i) {
        if (c.args[i].form != release::ArgForm::Positional) named.push_back(i);
      }
      if (named.size() >= 2) {
        const std::size_t i = named.at(pick % named.size());
        const std::size_t j = named.at(in.byte() % named.size());
        std::swap(c.args.at(i), c.args.at(j));
      }
      break;
    }
    case Same::AliasesReordered:
      if (c.aliases.size() >= 2) {
        std::rotate(c.aliases.begin(), c.aliases.begin() + static_cast<std::ptrdiff_t>(pick % c.aliases.size()),
                    c.aliases.end());
      }
      break;
    case Same::Count:
      break;
  }
}

/// `line` as one text, its words apart.
inline std::string shown(const std::vector<std::string>& line) {
  std::string out;
  for (const std::string& w : line) {
    if (!out.empty()) out += ' ';
    out += w;
  }
  return out;
}

/// Fails where the check calls a difference from `from` to `to` breaking.
inline void none_breaking(const release::Snapshot& from, const release::Snapshot& to, std::string_view direction) {
  for (const release::Change& change : release::compare(from, to)) {
    if (change.compat == release::Compat::Breaking) {
      fail("a rewrite that keeps every line's meaning is called breaking " + std::string(direction),
           release::report_line(change));
    }
  }
}

/// The property of a rewrite of `base` (without declaration faults) that keeps every line's meaning.
inline void check_rewrite(const release::Snapshot& base, Bytes& in) {
  release::Snapshot same = base;
  rewrite(same, in);
  if (!release::declaration_faults(same).empty()) fail("a rewrite that keeps every line's meaning made a fault");
  none_breaking(base, same, "(forward)");
  none_breaking(same, base, "(back)");
  const release::DeclaredTree base_tree(base);
  const release::DeclaredTree same_tree(same);
  const Lines lines(base.root, in);
  for (const std::vector<std::string>& line : lines.all()) {
    auto was = quib::cmdline::parse(base_tree.root(), line);
    auto now = quib::cmdline::parse(same_tree.root(), line);
    if (was.has_value() != now.has_value()) {
      fail("a rewrite meant to keep every line's meaning accepts or refuses a line differently", shown(line));
    }
    if (was) same_meaning(base.root, *was, same.root, *now, shown(line), "the rewrite");
  }
}

/// The property of an edit of `before` (read as `old_tree`) into `after`, both without
/// declaration faults: where the check calls nothing breaking, every line tried that
/// `before` accepts means the same to `after`.
inline void check_edit(const release::Snapshot& before, const release::DeclaredTree& old_tree,
                       const release::Snapshot& after, Bytes& in) {
  const std::vector<release::Change> changes = release::compare(before, after);
  std::string report;
  for (const release::Change& change : changes) {
    if (change.compat == release::Compat::Breaking) return;
    report += release::report_line(change) + '\n';
  }
  if (after == before && !changes.empty()) fail("a snapshot differs from itself", report);
  const release::DeclaredTree new_tree(after);
  const Lines lines(before.root, in);
  for (const std::vector<std::string>& line : lines.all()) {
    auto was = quib::cmdline::parse(old_tree.root(), line);
    if (!was) continue;
    auto now = quib::cmdline::parse(new_tree.root(), line);
    if (!now) {
      fail_for("a line the older grammar accepted is refused, and the check said compatible", shown(line), report,
               now.error().message());
    }
    same_meaning(before.root, *was, after.root, *now, shown(line), report);
  }
}

/// The properties of one tree (without declaration faults), one edit of it and one
/// rewrite that keeps the meaning.
inline void check(const quib::cmdline::Command& root, Bytes& in) {
  const release::Snapshot before = release::snapshot_of(root);
  const release::DeclaredTree old_tree(before);
  if (release::snapshot_of(old_tree.root()) != before) fail("the tree a snapshot stands for snapshots differently");
  if (!release::declaration_faults(before).empty()) fail("a sound tree's snapshot has declaration faults");

  release::Snapshot after = before;
  edit(after, in);
  // A grammar with a declaration fault is refused: nothing is compared with it.
  const bool sound = release::declaration_faults(after).empty();
  if (sound) check_edit(before, old_tree, after, in);
  check_rewrite(sound ? after : before, in);
}

}  // namespace fuzz::release_gate
