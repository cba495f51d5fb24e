// The declaration checks: each rule reads the declarations as the parser does (the first
// command that answers to a word is chosen; a list takes every word left).
#include <quib/cmdline/declaration_checks.h>

#include <algorithm>
#include <string_view>

#include <quib/cmdline/terminal.h>
#include <quib/cmdline/value.h>
#include "cmdline/convert.h"
#include "cmdline/word_rules.h"

namespace quib::cmdline {
namespace {

/// "'id'": how a fault names an argument, a command or a word.
std::string quoted(std::string_view text) { return '\'' + std::string(text) + '\''; }

class Checker {
 public:
  explicit Checker(std::vector<DeclarationFault>& faults) : faults_(faults) {}

  void command(const Command& command, const std::string& path) {
    if (root_ == nullptr) root_ = &command;
    path_ = path;
    args(command);
    group(command);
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

  void args(const Command& command) {
    const auto args = command.get_args();
    const Arg* list = nullptr;  // the first positional that takes every word left
    bool optional_positional_seen = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
      const Arg& a = args[i];
      const std::string id = quoted(a.id());
      if (a.id().empty()) fault("an argument without an id");
      for (std::size_t j = 0; j < i; ++j) {
        if (args[j].id() == a.id()) fault("two arguments with id " + id);
        if (!a.get_long_name().empty() && args[j].get_long_name() == a.get_long_name()) {
          fault("two arguments with long name '--" + std::string(a.get_long_name()) + "'");
        }
        if (a.get_short_name() != 0 && args[j].get_short_name() == a.get_short_name()) {
          fault("two arguments with short name '-" + std::string(1, a.get_short_name()) + "'");
        }
      }
      if (a.get_long_name() == "help" || a.get_short_name() == 'h') fault("argument " + id + " hides the help flag");
      if (!command.get_version().empty() && (a.get_long_name() == "version" || a.get_short_name() == 'V')) {
        fault("argument " + id + " hides the version flag");
      }
      if (a.is_positional()) {
        // The parser stays on a list for every further plain word: what follows it is
        // never read.
        if (list != nullptr) {
          fault("positional " + id + " can never be reached: the list " + quoted(list->id()) +
                " before it takes every word left");
        }
        if (a.is_required() && optional_positional_seen) fault("required positional " + id + " after an optional one");
        if (a.is_flag()) fault("positional " + id + " is a flag");
        if ((a.takes_multiple_values() || a.is_trailing()) && list == nullptr) list = &a;
        if (!a.is_required()) optional_positional_seen = true;
      } else if (a.is_trailing() || a.takes_multiple_values()) {
        fault("option " + id + " is declared as a list; only positionals take several words");
      }
      if (a.has_default()) {
        if (a.is_flag()) fault("flag " + id + " has a default");
        if (a.is_required()) fault("required argument " + id + " has a default");
        if (detail::convert(a.get_value_type(), a.get_default()).fault != detail::ConvertFault::None) {
          fault("default " + quoted(a.get_default()) + " of " + id + " is not a valid " +
                std::string(type_name(a.get_value_type())));
        }
      }
      for (const std::string_view other : a.get_conflicts()) {
        if (command.find_arg(other) == nullptr) fault(id + " conflicts with unknown id " + quoted(other));
        if (other == a.id()) fault(id + " conflicts with itself");
      }
      needs(command, i);
      allowed_values(a, &command == root_);
    }
  }

  /// What an argument needs must name an argument or the group, and be given with it: an
  /// argument that needs one it is kept apart from can never be given.
  void needs(const Command& command, std::size_t i) {
    const auto args = command.get_args();
    const Arg& a = args[i];
    const std::string id = quoted(a.id());
    const std::vector<std::size_t> apart = detail::kept_apart(command, i);
    const auto kept_apart_from = [&](std::string_view other) {
      const Arg* o = command.find_arg(other);
      return o != nullptr &&
             std::find(apart.begin(), apart.end(), static_cast<std::size_t>(o - args.data())) != apart.end();
    };
    for (const std::string_view other : a.get_needs()) {
      const ArgGroup* group = command.get_group();
      if (other == a.id()) {
        fault(id + " needs itself");
      } else if (command.find_arg(other) != nullptr) {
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
    if (a.is_exclusive()) {
      for (const Arg& other : args) {
        if (&other != &a && other.is_required()) {
          fault(id + " can never be given: it stands alone, and " + quoted(other.id()) + " is required");
        }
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
    for (std::size_t k = 0; k < words.size(); ++k) {
      if (!a.is_flag() && detail::convert(a.get_value_type(), words[k]).fault != detail::ConvertFault::None) {
        fault("allowed value " + quoted(words[k]) + " of " + id + " is not a valid " +
              std::string(type_name(a.get_value_type())));
      }
      if (std::find(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(k), words[k]) !=
          words.begin() + static_cast<std::ptrdiff_t>(k)) {
        fault("allowed value " + quoted(words[k]) + " of " + id + " is given twice");
      }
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

  void group(const Command& command) {
    const ArgGroup* group = command.get_group();
    if (group == nullptr) return;
    for (const std::string_view member : group->get_members()) {
      if (command.find_arg(member) == nullptr) {
        fault("group " + quoted(group->id()) + " names unknown id " + quoted(member));
      }
    }
  }

  /// The words that select the commands of `command`, by the parser's rule: the first
  /// command that answers to a word takes it, and the built-in `help` answers to "help".
  void words(const Command& command) {
    const auto subs = command.get_subcommands();
    const detail::WordIndex selects(subs, detail::words_of_command);
    for (std::size_t i = 0; i < subs.size(); ++i) {
      const Command& sub = subs[i];
      if (sub.name().empty()) fault("a command without a word");
      const auto check = [&](std::string_view word) {
        if (detail::is_hyphen_word(word)) {
          fault("command " + quoted(sub.name()) + " can never be selected by " + quoted(word) +
                ", which reads as an option");
        }
        if (word == detail::help_word) {
          fault("the word 'help' of command " + quoted(sub.name()) + " is the built-in help command's");
          return;
        }
        const std::size_t chosen = selects.select(word).command;
        if (chosen < i) {
          fault("the word " + quoted(word) + " of command " + quoted(sub.name()) + " is taken by the earlier command " +
                quoted(subs[chosen].name()));
        }
      };
      check(sub.name());
      for (const std::string_view alias : sub.get_aliases()) {
        if (alias != sub.name()) check(alias);
      }
    }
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
  return faults;
}

}  // namespace quib::cmdline
