// The declaration checks the compiler can run too: each rule a constexpr function that
// reports what it finds to a sink, so that a grammar declared at compile time is stopped
// by the very rules that name its faults at run time (declaration_faults, which gives
// each fault its text and adds the checks that need the run time: defaults and allowed
// values converted, needs, groups, tool names). What a rule asks of the other arguments
// it asks of a query object: a scan of them for the compiler, an index built once per
// command for the run time, so that a command of many arguments costs their number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include <quib/cmdline/command.h>

#include "cmdline/builtins.h"
#include "cmdline/word_rules.h"

namespace quib::cmdline::detail {

/// What is wrong with one argument of a command, or with one command word of a level.
enum class DeclarationRule : std::uint8_t {
  NoId,                   ///< an argument without an id
  SameId,                 ///< `arg` has the id of `other`, before it
  SameLongName,           ///< `arg` has the long name of `other`
  SameShortName,          ///< `arg` has the short name of `other`
  HidesHelp,              ///< `arg` takes a name of the built-in help flag
  HidesVersion,           ///< `arg` takes a name of the built-in version flag
  Unreachable,            ///< positional `arg` after the list `other`, which takes every word left
  RequiredAfterOptional,  ///< required positional `arg` after an optional one
  PositionalFlag,         ///< positional `arg` is a flag
  OptionList,             ///< option `arg` is declared as a list
  FlagDefault,            ///< flag `arg` has a default
  RequiredDefault,        ///< required `arg` has a default
  UnknownConflict,        ///< `arg` conflicts with `word`, which names no argument
  SelfConflict,           ///< `arg` conflicts with itself
  NoWord,                 ///< command `arg` has no word
  WordReadsAsOption,      ///< command `arg`'s `word` reads as an option
  WordIsHelp,             ///< command `arg`'s `word` is the built-in help command's
  WordTaken,              ///< command `arg`'s `word` selects the earlier command `other`
};

/// One finding of a rule: which, where (indexes into the command's arguments, or into a
/// level's commands) and the word concerned.
struct DeclarationFinding {
  DeclarationRule rule;
  std::size_t arg = 0;
  std::size_t other = 0;
  std::string_view word{};
};

/// What the rules below ask of a command's other arguments, answered by a scan of them:
/// what the compiler runs, and what the run time asks for a command of a few arguments
/// (ArgumentIndex, in argument_index.h, answers the same from an index built once per
/// command).
class ArgumentScan {
 public:
  constexpr explicit ArgumentScan(std::span<const Arg> args) noexcept : args_(args) {}

  /// Calls `each(j)` for the arguments before `i` that may share an id or a name with it,
  /// in order: a scan gives every one, and the rule looks.
  template <class Each>
  constexpr void each_before(std::size_t i, const Each& each) const {
    for (std::size_t j = 0; j < i; ++j) each(j);
  }
  /// The first argument before `i` that takes every word left: a positional list, on
  /// which the parser stays for every further plain word. The number of arguments when
  /// none does.
  [[nodiscard]] constexpr std::size_t first_list_before(std::size_t i) const noexcept {
    for (std::size_t j = 0; j < i; ++j) {
      const Arg& b = args_[j];
      if (b.is_positional() && (b.takes_multiple_values() || b.is_trailing())) return j;
    }
    return args_.size();
  }
  /// The first positional before `i` that may be left out; the number of arguments when
  /// there is none.
  [[nodiscard]] constexpr std::size_t first_optional_positional_before(std::size_t i) const noexcept {
    for (std::size_t j = 0; j < i; ++j) {
      if (args_[j].is_positional() && !args_[j].is_required()) return j;
    }
    return args_.size();
  }
  /// The first argument of id `id`; the number of arguments when none has it.
  [[nodiscard]] constexpr std::size_t first_with_id(std::string_view id) const noexcept {
    std::size_t j = 0;
    while (j < args_.size() && args_[j].id() != id) ++j;
    return j;
  }

 private:
  std::span<const Arg> args_;
};

/// The rules of argument `i` among `args` that need no conversion, in the order they are
/// reported: its id and names against those before it, the built-in flags' names
/// (`has_version`: the command declares a version), where a positional stands, a list
/// option, a default where none may stand. `others` answers what the rules ask of the
/// other arguments (an ArgumentScan or an ArgumentIndex of `args`). Each finding goes to
/// `sink`.
template <class Others, class Sink>
constexpr void check_argument(std::span<const Arg> args, std::size_t i, const Others& others, bool has_version,
                              const Sink& sink) {
  const Arg& a = args[i];
  if (a.id().empty()) sink(DeclarationFinding{DeclarationRule::NoId, i});
  others.each_before(i, [&](std::size_t j) {
    if (args[j].id() == a.id()) sink(DeclarationFinding{DeclarationRule::SameId, i, j});
    if (!a.get_long_name().empty() && args[j].get_long_name() == a.get_long_name()) {
      sink(DeclarationFinding{DeclarationRule::SameLongName, i, j});
    }
    if (a.get_short_name() != 0 && args[j].get_short_name() == a.get_short_name()) {
      sink(DeclarationFinding{DeclarationRule::SameShortName, i, j});
    }
  });
  if (a.get_long_name() == help_long_name || a.get_short_name() == help_short_name) {
    sink(DeclarationFinding{DeclarationRule::HidesHelp, i});
  }
  if (has_version && (a.get_long_name() == version_long_name || a.get_short_name() == version_short_name)) {
    sink(DeclarationFinding{DeclarationRule::HidesVersion, i});
  }
  if (a.is_positional()) {
    // The parser stays on a list for every further plain word: what follows it is never read.
    if (const std::size_t list = others.first_list_before(i); list < args.size()) {
      sink(DeclarationFinding{DeclarationRule::Unreachable, i, list});
    }
    if (a.is_required() && others.first_optional_positional_before(i) < args.size()) {
      sink(DeclarationFinding{DeclarationRule::RequiredAfterOptional, i});
    }
    if (a.is_flag()) sink(DeclarationFinding{DeclarationRule::PositionalFlag, i});
  } else if (a.is_trailing() || a.takes_multiple_values()) {
    sink(DeclarationFinding{DeclarationRule::OptionList, i});
  }
  if (a.has_default()) {
    if (a.is_flag()) sink(DeclarationFinding{DeclarationRule::FlagDefault, i});
    if (a.is_required()) sink(DeclarationFinding{DeclarationRule::RequiredDefault, i});
  }
}

/// The conflicts argument `i` declares: each must name another argument of `args`
/// (`others` answers which id is whose, as for check_argument).
template <class Others, class Sink>
constexpr void check_conflicts_of(std::span<const Arg> args, std::size_t i, const Others& others, const Sink& sink) {
  for (const std::string_view other : args[i].get_conflicts()) {
    if (others.first_with_id(other) == args.size()) {
      sink(DeclarationFinding{DeclarationRule::UnknownConflict, i, 0, other});
    }
    if (other == args[i].id()) sink(DeclarationFinding{DeclarationRule::SelfConflict, i, 0, other});
  }
}

/// The words of one level's commands, by the parser's rule: each word or alias must select
/// its own command, not an earlier one (the first that answers to a word takes it), must
/// not be the built-in help command's, and must not read as an option. `words_of(c, each)`
/// gives command `c`'s word, then its aliases, as select_command takes them; `selects(w)`
/// is the index of the command `w` selects (a WordIndex's, or select_command's).
template <class Commands, class WordsOf, class Selects, class Sink>
constexpr void check_command_words(const Commands& commands, const WordsOf& words_of, const Selects& selects,
                                   const Sink& sink) {
  std::size_t i = 0;
  for (const auto& c : commands) {
    bool first = true;
    std::string_view own;
    words_of(c, [&](std::string_view word) {
      if (first) {
        own = word;
        if (word.empty()) sink(DeclarationFinding{DeclarationRule::NoWord, i});
      } else if (word == own) {
        return;  // an alias that repeats the word adds nothing
      }
      first = false;
      if (is_hyphen_word(word)) sink(DeclarationFinding{DeclarationRule::WordReadsAsOption, i, 0, word});
      if (word == help_word) {
        sink(DeclarationFinding{DeclarationRule::WordIsHelp, i, 0, word});
        return;
      }
      if (const std::size_t chosen = selects(word); chosen < i) {
        sink(DeclarationFinding{DeclarationRule::WordTaken, i, chosen, word});
      }
    });
    ++i;
  }
}

/// Whether `args` break none of the rules the compiler can run (those of check_argument
/// and check_conflicts_of, without a version).
constexpr bool arguments_sound(std::span<const Arg> args) {
  bool sound = true;
  const auto sink = [&sound](const DeclarationFinding& /*unused*/) { sound = false; };
  const ArgumentScan others(args);
  for (std::size_t i = 0; i < args.size(); ++i) {
    check_argument(args, i, others, false, sink);
    check_conflicts_of(args, i, others, sink);
  }
  return sound;
}

}  // namespace quib::cmdline::detail
