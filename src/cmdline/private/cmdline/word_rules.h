// How the parser reads a word, each rule said once: what a hyphen word is, which command
// a word selects, and how the rules read a command-like type (whether an argument may
// still be given after those given so far is kept_apart.h's). The parser follows these;
// whatever must agree with it (completion, the way back, the declaration checks, the
// release gate, the tools' own pre-scans of their options) asks them here. The first two
// are constexpr, so that compile-time checks ask them too.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include <quib/cmdline/command.h>
#include <quib/cmdline/style.h>

#include "cmdline/builtins.h"

namespace quib::cmdline::detail {

/// The word after which the parser reads no more options at its level.
inline constexpr std::string_view options_end = "--";

/// Whether the parser reads `word` as an option, or as `--`: two bytes or more, the first
/// a hyphen. Such a word is never a value on its own, not even as the word after an
/// option that takes one ("--timeout --once" is a forgotten value); a lone "-" is a plain
/// word.
constexpr bool is_hyphen_word(std::string_view word) noexcept { return word.size() > 1 && word.front() == '-'; }

/// The first option a hyphen word names at a command, read as the parser reads it.
struct OptionWord {
  std::size_t arg = 0;              ///< the declared argument it names (index); the number of arguments when none
  Builtin builtin = Builtin::None;  ///< the built-in flag it names, when it names no declared argument
  std::string_view name;            ///< the long name as written (without "--"), or the one letter
  /// The value written in the same word: after "=" of a long option ("--name=value"); for
  /// a short option that takes one, the rest of the word ("-mhi", "-m=hi"); for a short
  /// flag, what follows "=" ("-f=x"), which a flag refuses.
  std::optional<std::string_view> attached;
};

/// The option "--NAME[=VALUE]" is at `command`.
[[nodiscard]] OptionWord read_long_option(const Command& command, std::string_view word) noexcept;

/// The option the letter at `k` (1 for the first) of the short word `word` ("-vq",
/// "-mhi") is at `command`. Its name is the letter's first byte.
[[nodiscard]] OptionWord read_short_option(const Command& command, std::string_view word, std::size_t k) noexcept;

/// The first option of hyphen word `word` at `command` (not `--`): the long option, or
/// the first letter of a cluster (the parser reads the rest letter by letter).
[[nodiscard]] inline OptionWord read_option_word(const Command& command, std::string_view word) noexcept {
  return word[1] == '-' ? read_long_option(command, word) : read_short_option(command, word, 1);
}

/// What a plain word selects among the commands of one command.
struct Selection {
  std::size_t command = 0;  ///< the index of the command chosen; the number of commands when none is
  bool help = false;        ///< whether the built-in help command is chosen instead
};

/// What `word` selects among `commands`: the first of them that answers to it by its word
/// or an alias, hidden or not; failing that, the built-in help command for "help" where
/// there are commands; else none. `words_of(c, each)` calls `each` with the word of
/// command `c`, then with each of its aliases.
template <class Commands, class WordsOf>
constexpr Selection select_command(const Commands& commands, std::string_view word, const WordsOf& words_of) {
  std::size_t i = 0;
  for (const auto& c : commands) {
    bool answers = false;
    words_of(c, [&](std::string_view w) { answers = answers || w == word; });
    if (answers) return {i, false};
    ++i;
  }
  return {i, i > 0 && word == help_word};
}

/// What each word selects among one level's commands, as select_command finds it, for a
/// caller that asks about many words (a check of every command's words, a comparison of
/// two levels): the index is built once, so asking about each of a level's words costs
/// its size, not its square. It views the commands' words, which must outlive it.
class WordIndex {
 public:
  template <class Commands, class WordsOf>
  WordIndex(const Commands& commands, const WordsOf& words_of) {
    for (const auto& c : commands) {
      // The first command that answers to a word keeps it.
      words_of(c, [&](std::string_view w) { first_.emplace(w, count_); });
      ++count_;
    }
  }

  [[nodiscard]] Selection select(std::string_view word) const {
    if (const auto it = first_.find(word); it != first_.end()) return {it->second, false};
    return {count_, count_ > 0 && word == help_word};
  }

 private:
  std::unordered_map<std::string_view, std::size_t> first_;
  std::size_t count_ = 0;
};

/// The command `words` ("live start": command words separated by one space, as a
/// command's facts give them) select under `root`, each word as the parser selects it;
/// null when one selects none.
[[nodiscard]] const Command* command_named_by(const Command& root, std::string_view words) noexcept;

/// Whether the parser runs the built-in `help` command for the word "help" at `command`:
/// it has commands, none of which is selected by that word.
[[nodiscard]] bool has_builtin_help_command(const Command& command) noexcept;

/// The `words_of` of select_command for the engine's own declarations.
inline constexpr auto words_of_command = [](const Command& c, const auto& each) {
  each(c.name());
  for (const std::string_view alias : c.get_aliases()) each(alias);
};

/// Whether `word` is a value the parser takes for `arg` as far as its allowed values go:
/// one of them as written, or anything when it declares none.
constexpr bool is_allowed(const Arg& arg, std::string_view word) noexcept {
  const auto words = arg.get_allowed_values();
  return words.empty() || std::ranges::find(words, word) != words.end();
}

/// Why the argument's value rule refuses `word`; empty when it takes it or there is none.
constexpr std::string_view rule_refusal(const Arg& arg, std::string_view word) noexcept {
  const ValueRule rule = arg.get_value_rule();
  return rule == nullptr ? std::string_view() : rule(word);
}

/// Whether an argument may be given more than once at its level.
constexpr bool may_repeat(const Arg& arg) noexcept { return arg.get_action() == Action::Append; }

/// How the rules below read a command-like type: its arguments, an argument's id, the ids
/// it conflicts with, whether it stands alone or is required, and the command's group. The
/// engine's declarations read as CommandShape<Command>; another model of a tree (a
/// release's snapshot) gives a shape of its own, so that it is judged by the parser's very
/// rules.
template <class C>
struct CommandShape;

template <>
struct CommandShape<Command> {
  static std::span<const Arg> args(const Command& c) noexcept { return c.get_args(); }
  static std::string_view id(const Arg& a) noexcept { return a.id(); }
  static std::span<const std::string_view> conflicts(const Arg& a) noexcept { return a.get_conflicts(); }
  static bool alone(const Arg& a) noexcept { return a.is_exclusive(); }
  static bool required(const Arg& a) noexcept { return a.is_required(); }
  static bool group_exclusive(const Command& c) noexcept {
    return c.get_group() != nullptr && !c.get_group()->is_multiple();
  }
  static bool group_required(const Command& c) noexcept {
    return c.get_group() != nullptr && c.get_group()->is_required();
  }
  static std::span<const std::string_view> members(const Command& c) noexcept {
    return c.get_group() != nullptr ? c.get_group()->get_members() : std::span<const std::string_view>{};
  }
  static bool command_required(const Command& c) noexcept { return c.is_subcommand_required(); }
};

/// The value given with the first `--NAME VALUE` or `--NAME=VALUE` among the leading
/// options of `args` (`args[0]` is the program name), NAME being `long_name`: they end at
/// `--` or at the first word that is not an option. As the parser reads it, a hyphen word
/// is no value ("--color --json" gives none).
[[nodiscard]] std::optional<std::string_view> leading_value(std::string_view long_name,
                                                            std::span<const std::string> args) noexcept;

}  // namespace quib::cmdline::detail
