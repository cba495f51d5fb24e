// What a program may tell its user about a parsed command, whatever record it holds: the
// words that select it, its about text, whether help lists it, and whether it is kept
// for older callers only and what to use instead. Compiled in the library from the
// command descriptions, which are not installed.
#pragma once

#include <quib/cmdline/cxx_standard.h>

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <variant>

#include <quib/cli/commands.h>
#include <quib/cli/live_commands.h>

namespace quib::cli {

/// The public facts of one command.
struct CommandFacts {
  /// The words after the program's name that select the command: "setup", "live signoff".
  std::string_view words;
  /// The one-line description help shows (or would show, for a hidden command).
  std::string_view about;
  /// Parsed but left out of help.
  bool hidden = false;
  /// Kept for older callers only; a program may warn when it is used.
  bool deprecated = false;
  /// For a deprecated command, what to use instead, as typed after the program's name
  /// ("live signoff", "send --reply-to"); empty when nothing replaces it.
  std::string_view replacement;
  /// Reads its standard input (a message body, a hook's payload), unless a field named in
  /// `input_unless` holds a value; see reads_standard_input().
  bool reads_input = false;
  /// The fields (by name) whose value means the input is left alone; empty names unused.
  std::array<std::string_view, 2> input_unless{};

  bool operator==(const CommandFacts&) const = default;
};

namespace detail {
template <class T, class Variant>
struct AlternativeIndex;
template <class T, class... Ts>
struct AlternativeIndex<T, std::variant<Ts...>> {
  static constexpr std::size_t value = [] {
    // Counts the alternatives before the first that is T: all of them when none is.
    std::size_t i = 0;
    bool seen = false;
    ((seen = seen || std::is_same_v<T, Ts>, i += seen ? 0 : 1), ...);
    return i;
  }();
  static constexpr bool found = value < sizeof...(Ts);
};
}  // namespace detail

/// The facts of the top-level command of index `index` in `Commands` (its
/// `index()` when it holds that command); empty facts past the last command.
[[nodiscard]] CommandFacts top_level_facts(std::size_t index) noexcept;
/// The facts of the `live` group's command of index `index` in `LiveCommands`; empty
/// facts past the last command.
[[nodiscard]] CommandFacts live_facts(std::size_t index) noexcept;

/// The facts of the command a record of type T stands for.
template <class T>
requires(detail::AlternativeIndex<T, Commands::Variant>::found ||
         detail::AlternativeIndex<T, LiveCommands::Variant>::found) [[nodiscard]] CommandFacts facts_of() noexcept {
  if constexpr (detail::AlternativeIndex<T, Commands::Variant>::found) {
    return top_level_facts(detail::AlternativeIndex<T, Commands::Variant>::value);
  } else {
    return live_facts(detail::AlternativeIndex<T, LiveCommands::Variant>::value);
  }
}

/// The facts of `record`'s command; see facts_of<T>().
template <class T>
requires requires { facts_of<T>(); }
[[nodiscard]] CommandFacts facts_of(const T& /*record*/) noexcept { return facts_of<T>(); }

/// The facts of the command that runs: the top-level command held, or for `live`, the
/// command of the group it holds ("live signoff").
[[nodiscard]] CommandFacts facts_of(const Commands& command) noexcept;
/// The facts of the `live` group's command held.
[[nodiscard]] CommandFacts facts_of(const LiveCommands& command) noexcept;

/// Whether quib, running `command`, reads its standard input: the command reads it and no
/// field that would stand in for it (`new-alarm`'s message words or file) holds a value.
[[nodiscard]] bool reads_standard_input(const Commands& command);

}  // namespace quib::cli
