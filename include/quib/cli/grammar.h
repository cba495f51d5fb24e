// The quib grammar's entry points: the command tree, the parse entry and the
// extraction of the typed record from the engine's matches.
#pragma once

#include <quib/cmdline/cxx_standard.h>

#include <span>
#include <string>
#include <string_view>

#include <quib/cli/commands.h>
#include <quib/cmdline/error.h>

namespace quib::cmdline {
class Command;
class Matches;
}  // namespace quib::cmdline

namespace quib::cli {

/// A newly built root command `quib` with every command; every call builds a new tree.
/// (Include <quib/cmdline/command.h> to use it; a file that only parses needs nothing of it.)
[[nodiscard]] cmdline::Command root_command();

/// True when `word` is one of the top-level command words (aliases are not).
[[nodiscard]] bool has_command(std::string_view word) noexcept;

/// Builds a record from one level of matches: `Cli`, `Commands` or `LiveCommands`.
/// Errors are plain (not completed against a command).
template <class T>
[[nodiscard]] cmdline::Result<T> from_matches(cmdline::Matches& matches);

/// The record of a whole command line; no chosen command is not an error.
template <>
[[nodiscard]] cmdline::Result<Cli> from_matches<Cli>(cmdline::Matches& matches);
/// The top-level command chosen at this level; none chosen is MissingSubcommand.
template <>
[[nodiscard]] cmdline::Result<Commands> from_matches<Commands>(cmdline::Matches& matches);
/// The live command chosen at this level (the `live` command's own matches).
template <>
[[nodiscard]] cmdline::Result<LiveCommands> from_matches<LiveCommands>(cmdline::Matches& matches);

/// Parses a quib command line, whose first word is the program's name, as in `argv`:
/// `parse_args({"quib", "send", "lead"})`. (Without it, `{"send", "lead"}` takes `send`
/// for the name and refuses `lead` as an unrecognized subcommand.) Returns the record,
/// or the refusal (help and version requests included), whose text is rendered when it
/// is printed or asked for. `version`, when not empty, is what `-V`/`--version` shows
/// instead of the grammar's version. Never prints.
[[nodiscard]] cmdline::Result<Cli> parse_args(std::span<const std::string> arguments, std::string_view version = {});

/// The same, for a program's own `main(argc, argv)`: `argv[0]` is the program name.
/// Copying the words into texts happens here, so a caller compiles none of that. The
/// words are taken as UTF-8, as given. On Windows `main`'s `argv` is in the ANSI code page
/// instead: pass `cmdline::command_line_words(argc, argv)` to the call above, or use
/// `parse_or_exit`, which does.
[[nodiscard]] cmdline::Result<Cli> parse_args(int argc, const char* const* argv, std::string_view version = {});

}  // namespace quib::cli
