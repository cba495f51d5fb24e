// The declaration checks: each rule reads the declarations as the parser does (the first
// command that answers to a word is chosen; a list takes every word left).
#include <quib/cmdline/declaration_checks.h>

#include "cmdline/agents/tools.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <quib/cmdline/terminal.h>
#include <quib/cmdline/value.h>
#include "cmdline/argument_index.h"
#include "cmdline/convert.h"
#include "cmdline/declaration_checks.h"
#include "cmdline/kept_apart.h"
#include "cmdline/word_rules.h"

namespace quib::cmdline {
namespace {

/// "'id'": how a fault names an argument, a command or a word.
std::string quoted(std::string_view text) { return '\'' + std::string(text) + '\''; }

/// Which of a list of words stand earlier in it too: a few are compared with those before
/// them, many are sorted once.
class SeenBefore {
 public:
  explicit SeenBefore(std::span<const std::string_view> words) : words_(words) {
    if (words.size() <= detail::ArgumentIndex::scan_below) return;
    std::vector<std::pair<std::string_view, std::size_t>> sorted;
    sorted.reserve(words.size());
    for (std::size_t k = 0; k < words.size(); ++k) sorted.emplace_back(words[k], k);
    std::ranges::sort(sorted);
    repeated_.assign(words.size(), false);
    for (std::size_t k = 1; k < sorted.size(); ++k) {
      if (sorted[k].first == sorted[k - 1].first) repeated_[sorted[k].second] = true;
    }
  }

  /// Whether word `k` is one of those before it.
  [[nodiscard]] bool before(std::size_t k) const {
    if (!repeated_.empty()) return repeated_[k];
    return std::find(words_.begin(), words_.begin() + static_cast<std::ptrdiff_t>(k), words_[k]) !=
           words_.begin() + static_cast<std::ptrdiff_t>(k);
  }

 private:
  std::span<const std::string_view> words_;
  std::vector<bool> repeated_;  ///< by word, for many: it is not the first of its kind
};

class Checker {
 public:
  explicit Checker(std::vector<DeclarationFault>& faults) : faults_(faults) {}

  void command(const Command& command, const std::string& path) {
    if (root_ == nullptr) root_ = &command;
    path_ = path;
    const detail::ArgumentIndex others(command.get_args());
    args(command, others);
    group(command, others);
    words(command);
    if (command.is_subcommand_required() && command.get_subcommands().empty()) {
      fault("a command is required but none is declared");
    }
    for (const Command& sub : command.get_subcommands()) {
      const std::string below = path + ' ' + std::string(sub.name());
      this->command(sub, below);
    }
  }

 private:
  void fault(std::string what) { faults_.push_back({path_, std::move(what)}); }

  /// The text of a finding of the rules the compiler runs too, about `command`.
  void report(const Command& command, const detail::DeclarationFinding& found) {
    using detail::DeclarationRule;
    const auto args = command.get_args();
    const auto subs = command.get_subcommands();
    const auto id_of = [&](std::size_t k) { return quoted(args[k].id()); };
    switch (found.rule) {
      case DeclarationRule::NoId:
        return fault("an argument without an id");
      case DeclarationRule::SameId:
        return fault("two arguments with id " + id_of(found.arg));
      case DeclarationRule::SameLongName:
        return fault("two arguments with long name '--" + std::string(args[found.arg].get_long_name()) + "'");
      case DeclarationRule::SameShortName:
        return fault("two arguments with short name '-" + std::string(1, args[found.arg].get_short_name()) + "'");
      case DeclarationRule::HidesHelp:
        return fault("argument " + id_of(found.arg) + " hides the help flag");
      case DeclarationRule::HidesVersion:
        return fault("argument " + id_of(found.arg) + " hides the version flag");
      case DeclarationRule::Unreachable:
        return fault("positional " + id_of(found.arg) + " can never be reached: the list " + id_of(found.other) +
                     " before it takes every word left");
      case DeclarationRule::RequiredAfterOptional:
        return fault("required positional " + id_of(found.arg) + " after an optional one");
      case DeclarationRule::PositionalFlag:
        return fault("positional " + id_of(found.arg) + " is a flag");
      case DeclarationRule::OptionList:
        return fault("option " + id_of(found.arg) + " is declared as a list; only positionals take several words");
      case DeclarationRule::FlagDefault:
        return fault("flag " + id_of(found.arg) + " has a default");
      case DeclarationRule::RequiredDefault:
        return fault("required argument " + id_of(found.arg) + " has a default");
      case DeclarationRule::UnknownConflict:
        return fault(id_of(found.arg) + " conflicts with unknown id " + quoted(found.word));
      case DeclarationRule::SelfConflict:
        return fault(id_of(found.arg) + " conflicts with itself");
      case DeclarationRule::NoWord:
        return fault("a command without a word");
      case DeclarationRule::WordReadsAsOption:
        return fault("command " + quoted(subs[found.arg].name()) + " can never be selected by " + quoted(found.word) +
                     ", which reads as an option");
      case DeclarationRule::WordIsHelp:
        return fault("the word 'help' of command " + quoted(subs[found.arg].name()) +
                     " is the built-in help command's");
      case DeclarationRule::WordTaken:
        return fault("the word " + quoted(found.word) + " of command " + quoted(subs[found.arg].name()) +
                     " is taken by the earlier command " + quoted(subs[found.other].name()));
    }
  }

  void args(const Command& command, const detail::ArgumentIndex& others) {
    const auto args = command.get_args();
    const auto sink = [&](const detail::DeclarationFinding& found) { report(command, found); };
    const detail::KeptApart<Command> kept_apart(command);
    std::vector<std::size_t> required;  // what an argument that stands alone cannot be given with
    for (std::size_t j = 0; j < args.size(); ++j) {
      if (args[j].is_required()) required.push_back(j);
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
      const Arg& a = args[i];
      detail::check_argument(args, i, others, !command.get_version().empty(), sink);
      if (a.has_default() && detail::convert(a.get_value_type(), a.get_default()).fault != detail::ConvertFault::None) {
        fault("default " + quoted(a.get_default()) + " of " + quoted(a.id()) + " is not a valid " +
              std::string(type_name(a.get_value_type())));
      }
      detail::check_conflicts_of(args, i, others, sink);
      needs(command, others, kept_apart, i);
      if (a.is_exclusive()) {
        for (const std::size_t j : required) {
          if (j != i) {
            fault(quoted(a.id()) + " can never be given: it stands alone, and " + quoted(args[j].id()) +
                  " is required");
          }
        }
      }
      allowed_values(a, &command == root_);
    }
  }

  /// What an argument needs must name an argument or the group, and be given with it: an
  /// argument that needs one it is kept apart from can never be given.
  void needs(const Command& command, const detail::ArgumentIndex& others, const detail::KeptApart<Command>& kept_apart,
             std::size_t i) {
    const auto args = command.get_args();
    const Arg& a = args[i];
    if (a.get_needs().empty()) return;
    const std::string id = quoted(a.id());
    const auto kept_apart_from = [&](std::string_view other) {
      return kept_apart.keeps_apart(i, others.first_with_id(other));
    };
    for (const std::string_view other : a.get_needs()) {
      const ArgGroup* group = command.get_group();
      if (other == a.id()) {
        fault(id + " needs itself");
      } else if (others.first_with_id(other) < args.size()) {
        if (kept_apart_from(other))
          fault(id + " can never be given: it needs " + quoted(other) + ", which it cannot be used with");
      } else if (group != nullptr && group->id() == other) {
        const auto members = group->get_members();
        if (!members.empty() && std::all_of(members.begin(), members.end(), kept_apart_from)) {
          fault(id + " can never be given: it needs the group " + quoted(other) +
                ", none of whose members it can be used with");
        }
      } else {
        fault(id + " needs unknown id " + quoted(other));
      }
    }
  }

  /// Allowed values must be values of the argument's type, each once, its default among
  /// them; a colour choice is an option of the root that allows colour words only.
  void allowed_values(const Arg& a, bool at_root) {
    const std::string id = quoted(a.id());
    const auto words = a.get_allowed_values();
    if (!words.empty() && a.is_flag()) fault("flag " + id + " has allowed values");
    if (a.get_value_rule() != nullptr && a.is_flag()) fault("flag " + id + " has a value rule");
    const SeenBefore seen(words);
    for (std::size_t k = 0; k < words.size(); ++k) {
      if (!a.is_flag() && detail::convert(a.get_value_type(), words[k]).fault != detail::ConvertFault::None) {
        fault("allowed value " + quoted(words[k]) + " of " + id + " is not a valid " +
              std::string(type_name(a.get_value_type())));
      }
      if (seen.before(k)) fault("allowed value " + quoted(words[k]) + " of " + id + " is given twice");
    }
    if (a.has_default() && !detail::is_allowed(a, a.get_default())) {
      fault("default " + quoted(a.get_default()) + " of " + id + " is none of its allowed values");
    }
    if (a.has_default() && !detail::rule_refusal(a, a.get_default()).empty()) {
      fault("default " + quoted(a.get_default()) + " of " + id + " is refused by its value rule");
    }
    for (const std::string_view w : words) {
      if (!detail::rule_refusal(a, w).empty()) {
        fault("allowed value " + quoted(w) + " of " + id + " is refused by its value rule");
      }
    }
    if (!a.is_color_choice()) return;
    if (!at_root) fault("colour choice " + id + " is not the root's: only the root's leading options are read for it");
    if (a.get_long_name().empty() || a.is_flag())
      fault("colour choice " + id + " is no option with a long name and a value");
    if (words.empty() || std::any_of(words.begin(), words.end(), [](std::string_view w) { return !color_choice(w); })) {
      fault("colour choice " + id + " must allow only auto, always and never");
    }
  }

  void group(const Command& command, const detail::ArgumentIndex& others) {
    const ArgGroup* group = command.get_group();
    if (group == nullptr) return;
    for (const std::string_view member : group->get_members()) {
      if (others.first_with_id(member) == command.get_args().size()) {
        fault("group " + quoted(group->id()) + " names unknown id " + quoted(member));
      }
    }
  }

  /// The words that select the commands of `command`, by the parser's rule, each word
  /// looked up once.
  void words(const Command& command) {
    const detail::WordIndex index(command.get_subcommands(), detail::words_of_command);
    detail::check_command_words(
        command.get_subcommands(), detail::words_of_command,
        [&index](std::string_view word) { return index.select(word).command; },
        [&](const detail::DeclarationFinding& found) { report(command, found); });
  }

  std::vector<DeclarationFault>& faults_;
  std::string path_;               // of the command being checked
  const Command* root_ = nullptr;  // of the tree
};

}  // namespace

std::vector<DeclarationFault> declaration_faults(const Command& root) {
  std::vector<DeclarationFault> faults;
  const std::string path(root.name());
  Checker(faults).command(root, path);
  // Each tool an agent is offered needs a name of its own that the protocol allows.
  detail::append_tool_name_faults(root, faults);
  return faults;
}

}  // namespace quib::cmdline
