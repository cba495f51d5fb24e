// Checks of a declared command tree itself (not of a command line): faults that would
// make parsing or help ambiguous. Tests of any grammar built with cmdline can run them
// on their whole tree: EXPECT_THAT(declaration_faults(root), IsEmpty()).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cmdline/command.h"
#include "cmdline/detail/convert.h"

namespace cmdline_test {

namespace detail {

inline void declaration_faults_at(const cmdline::Command& command, const std::string& path,
                                  std::vector<std::string>& faults) {
  const auto fault = [&](const std::string& what) { faults.push_back(path + ": " + what); };
  const auto args = command.get_args();
  bool list_seen = false;
  bool optional_positional_seen = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const cmdline::Arg& a = args[i];
    const std::string id(a.id());
    if (a.id().empty()) fault("an argument without an id");
    for (std::size_t j = 0; j < i; ++j) {
      if (args[j].id() == a.id()) fault("two arguments with id '" + id + "'");
      if (!a.get_long_name().empty() && args[j].get_long_name() == a.get_long_name()) {
        fault("two arguments with long name '--" + std::string(a.get_long_name()) + "'");
      }
      if (a.get_short_name() != 0 && args[j].get_short_name() == a.get_short_name()) {
        fault("two arguments with short name '-" + std::string(1, a.get_short_name()) + "'");
      }
    }
    if (a.get_long_name() == "help" || a.get_short_name() == 'h') fault("argument '" + id + "' hides the help flag");
    if (!command.get_version().empty() && (a.get_long_name() == "version" || a.get_short_name() == 'V')) {
      fault("argument '" + id + "' hides the version flag");
    }
    if (a.is_positional()) {
      if (list_seen) fault("positional '" + id + "' after a list, which takes every word");
      if (a.is_required() && optional_positional_seen) fault("required positional '" + id + "' after an optional one");
      if (a.is_flag()) fault("positional '" + id + "' is a flag");
      if (a.takes_multiple_values() || a.is_trailing()) list_seen = true;
      if (!a.is_required()) optional_positional_seen = true;
    } else if (a.is_trailing() || a.takes_multiple_values()) {
      fault("option '" + id + "' is declared as a list; only positionals take several words");
    }
    if (a.has_default()) {
      if (a.is_flag()) fault("flag '" + id + "' has a default");
      if (a.is_required()) fault("required argument '" + id + "' has a default");
      if (cmdline::detail::convert(a.get_value_type(), a.get_default()).fault != cmdline::detail::ConvertFault::None) {
        fault("default '" + std::string(a.get_default()) + "' of '" + id + "' is not a valid " +
              std::string(cmdline::type_name(a.get_value_type())));
      }
    }
    for (const std::string_view other : a.get_conflicts()) {
      if (command.find_arg(other) == nullptr)
        fault("'" + id + "' conflicts with unknown id '" + std::string(other) + "'");
      if (other == a.id()) fault("'" + id + "' conflicts with itself");
    }
  }
  if (const cmdline::ArgGroup* group = command.get_group(); group != nullptr) {
    for (const std::string_view member : group->get_members()) {
      if (command.find_arg(member) == nullptr) {
        fault("group '" + std::string(group->id()) + "' names unknown id '" + std::string(member) + "'");
      }
    }
  }
  // Every word that selects a command: names and aliases of all siblings, and "help".
  std::vector<std::string_view> words{"help"};
  for (const cmdline::Command& sub : command.get_subcommands()) {
    if (sub.name().empty()) fault("a command without a word");
    std::vector<std::string_view> own{sub.name()};
    own.insert(own.end(), sub.get_aliases().begin(), sub.get_aliases().end());
    for (const std::string_view w : own) {
      for (const std::string_view taken : words) {
        if (taken == w) fault("the word '" + std::string(w) + "' selects two commands");
      }
      words.push_back(w);
    }
    declaration_faults_at(sub, path + " " + std::string(sub.name()), faults);
  }
  if ((command.is_subcommand_required()) && command.get_subcommands().empty()) {
    fault("a command is required but none is declared");
  }
}

}  // namespace detail

/// Every fault of the declarations of `root` and the commands below it, one line each,
/// prefixed by the command's path: two arguments with one id or one name, a positional
/// after a list, a required positional after an optional one, a name that hides the
/// built-in help or version flag, a default its type refuses, conflicts and group
/// members naming unknown ids, and two commands selected by one word. Empty when sound.
[[nodiscard]] inline std::vector<std::string> declaration_faults(const cmdline::Command& root) {
  std::vector<std::string> faults;
  detail::declaration_faults_at(root, std::string(root.name()), faults);
  return faults;
}

}  // namespace cmdline_test
