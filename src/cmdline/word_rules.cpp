// How the parser reads an option word and a command word, and the value of an option
// among a line's leading options, read as the parser reads it.
#include "cmdline/word_rules.h"

#include <algorithm>

namespace quib::cmdline::detail {
OptionWord read_long_option(const Command& command, std::string_view word) noexcept {
  const std::string_view body = word.substr(2);
  const std::size_t eq = body.find('=');
  OptionWord out;
  out.name = body.substr(0, eq);
  if (eq != std::string_view::npos) out.attached = body.substr(eq + 1);
  const auto args = command.get_args();
  out.arg = args.size();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view long_name = args[i].get_long_name();
    if (!long_name.empty() && long_name == out.name) {
      out.arg = i;
      return out;
    }
  }
  const BuiltinNames names = builtin_names(command);
  if (names.help_long && out.name == help_long_name) out.builtin = Builtin::Help;
  if (names.version_long && out.name == version_long_name) out.builtin = Builtin::Version;
  return out;
}

OptionWord read_short_option(const Command& command, std::string_view word, std::size_t k) noexcept {
  const char c = word[k];
  OptionWord out;
  out.name = word.substr(k, 1);
  // "-f=x" gives the flag f the value "x", which a flag refuses.
  std::optional<std::string_view> after_eq;
  if (k + 1 < word.size() && word[k + 1] == '=') after_eq = word.substr(k + 2);
  const auto args = command.get_args();
  out.arg = args.size();
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i].get_short_name() == 0 || args[i].get_short_name() != c) continue;
    out.arg = i;
    if (args[i].is_flag()) {
      out.attached = after_eq;
    } else if (std::string_view rest = word.substr(k + 1); !rest.empty()) {
      if (rest.front() == '=') rest.remove_prefix(1);
      out.attached = rest;
    }
    return out;
  }
  out.attached = after_eq;
  const BuiltinNames names = builtin_names(command);
  if (names.help_short && c == help_short_name) out.builtin = Builtin::Help;
  if (names.version_short && c == version_short_name) out.builtin = Builtin::Version;
  return out;
}

bool has_builtin_help_command(const Command& command) noexcept {
  // A command of the tree's own called `help` takes the built-in one's place.
  return select_command(command.get_subcommands(), help_word, words_of_command).help;
}

const Command* command_named_by(const Command& root, std::string_view words) noexcept {
  const Command* node = &root;
  while (node != nullptr && !words.empty()) {
    const std::size_t space = words.find(' ');
    node = node->find_subcommand(words.substr(0, space));
    words.remove_prefix(space == std::string_view::npos ? words.size() : space + 1);
  }
  return node;
}

std::optional<std::string_view> leading_value(std::string_view long_name, std::span<const std::string> args) noexcept {
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string_view word = args[i];
    if (word == options_end || !is_hyphen_word(word)) break;
    if (!word.starts_with("--") || word.substr(2, long_name.size()) != long_name) continue;
    const std::string_view rest = word.substr(2 + long_name.size());
    if (rest.empty()) {
      if (i + 1 < args.size() && !is_hyphen_word(args[i + 1])) return args[i + 1];
      return std::nullopt;
    }
    if (rest.front() == '=') return rest.substr(1);
  }
  return std::nullopt;
}

}  // namespace quib::cmdline::detail
