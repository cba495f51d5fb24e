// What a program's `main` is written with: one call from `argc` and `argv` to the parsed
// record, or to the exit the refusal asks for, its text rendered for the stream it goes
// to; the warning for a command kept for older callers; and errors found after the
// parse, shown the way the parser shows its own.
#pragma once

#include <quib/cmdline/cxx_standard.h>

#include <string>
#include <string_view>
#include <utility>

#include <quib/cli/commands.h>
#include <quib/cli/facts.h>
#include <quib/cmdline/error.h>
#include <quib/cmdline/style.h>

namespace quib::cli {

/// How a program wants its command line handled.
struct MainOptions {
  /// What `-V`/`--version` prints after the program's name; empty for the grammar's own
  /// version. A view: it must outlive the call.
  std::string_view version;
  /// Decides over the environment whether help and errors are styled (a `--color` option).
  cmdline::ColorChoice color = cmdline::ColorChoice::Auto;
  /// Print one warning line on standard error when the command is kept for older callers.
  bool warn_deprecated = true;
};

/// The program's name: its root command's, and what its messages begin with ("quib: cannot
/// write standard output: ...").
inline constexpr std::string_view program_name = "quib";

/// The one call for a program's `main`: the record of the command line, which always
/// holds a command. On a refusal it prints the text where it belongs and ends the
/// process: help and version on standard output with status 0, errors (a bare `quib`
/// too) on standard error with status 2, and status 1 with a one-line reason on standard
/// error when standard output cannot be written. For a command kept for older callers it
/// prints `deprecation_warning` on standard error first (unless `options` says not to).
/// Asks the environment and the terminal how to render, once. Pass `main`'s own `argc`
/// and `argv`: on Windows the words are read from the process's wide command line
/// instead, as UTF-8 (`cmdline::command_line_words`), so every non-ASCII word is exact.
[[nodiscard]] Cli parse_or_exit(int argc, const char* const* argv, const MainOptions& options = {});

/// The warning line for a command kept for older callers, with its line break:
/// "warning: 'quib signoff' is deprecated; use 'quib live signoff' instead"; empty for
/// any other command.
[[nodiscard]] std::string deprecation_warning(const Commands& command, const cmdline::RenderOptions& options = {});

/// An error found after the parse (a value the program itself refuses), as the parser
/// would have refused the command's line: "error: " and `message`, the command's usage
/// line and the hint, rendered when it is printed. Print it with `cmdline::print_refusal`
/// or `cmdline::print_refusal_and_exit` (standard error, status 2), with the program's
/// colour choice. `command` is the record the parse gave.
[[nodiscard]] cmdline::ParseError refuse(const Commands& command, std::string message,
                                         cmdline::ErrorKind kind = cmdline::ErrorKind::ValueValidation);

/// The same for the command `command` describes (`facts_of(record)`).
[[nodiscard]] cmdline::ParseError refuse(const CommandFacts& command, std::string message,
                                         cmdline::ErrorKind kind = cmdline::ErrorKind::ValueValidation);

/// refuse() for the record of one command, as a handler holds it.
template <class T>
requires requires { facts_of<T>(); }
[[nodiscard]] cmdline::ParseError refuse(const T& /*record*/, std::string message,
                                         cmdline::ErrorKind kind = cmdline::ErrorKind::ValueValidation) {
  return refuse(facts_of<T>(), std::move(message), kind);
}

}  // namespace quib::cli
