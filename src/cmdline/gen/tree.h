// What every generator asks of a command tree: which commands a reader is shown, and
// the short form of a text for a menu. Hidden commands are skipped here, in one place.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/command.h"

namespace cmdline::gen {

/// The commands of `command` a reader is shown, in declaration order: hidden ones left out.
[[nodiscard]] std::vector<const Command*> visible_subcommands(const Command& command);

/// The arguments of `command` a reader is shown, in declaration order: hidden ones left out.
[[nodiscard]] std::vector<const Arg*> visible_args(const Command& command);

/// The first sentence of `text`: up to the first ". ", without a final ".".
[[nodiscard]] std::string_view first_sentence(std::string_view text) noexcept;

/// The ids of the arguments of `command` that may not be given with `arg`: those it names
/// and those that name it, as the parser refuses the pair in either order.
[[nodiscard]] std::vector<std::string_view> conflicts_of(const Command& command, const Arg& arg);

/// How a generator marks up the parts of an argument's notes in its own format.
struct NoteMarkup {
  std::function<std::string(std::string_view)> value;  ///< a literal value, such as a default
  std::function<std::string(std::string_view)> arg;    ///< a reference to the argument with this id
};

/// What a reader needs to know of `arg` beyond its help text, one sentence each: whether it
/// is needed, the kind of value, its default, how a list is read and what it conflicts with.
[[nodiscard]] std::vector<std::string> arg_notes(const Command& command, const Arg& arg, const NoteMarkup& markup);

/// An option the parser gives a command without a declaration: `-h`/`--help`, `-V`/`--version`.
struct BuiltinOption {
  char short_name = 0;         ///< 0 when a declared argument took the letter
  std::string_view long_name;  ///< empty when a declared argument took the name
  std::string_view help;
};

/// The built-in options `command` keeps, help first: version ones only where a version is declared.
[[nodiscard]] std::vector<BuiltinOption> builtin_options(const Command& command);

/// The about text of the built-in `help` command, which every command with commands has.
[[nodiscard]] std::string_view help_command_about() noexcept;

}  // namespace cmdline::gen
