// What a program does with a refused command line: which refusals are reports (help and
// version, on standard output, status 0) and which are errors (standard error, status
// 2), each rendered for the stream it goes to, printed, and the exit it asks for. Decided
// here once, for every program written with the engine.
#pragma once

#include <quib/cmdline/cxx_standard.h>

#include <string_view>

#include <quib/cmdline/error.h>
#include <quib/cmdline/native.h>
#include <quib/cmdline/terminal.h>

namespace quib::cmdline {

/// The status of a run that did what was asked, or that showed help or the version.
inline constexpr int exit_success = 0;
/// The status of a run that could not do what was asked: its output could not be written
/// (a full disk, a closed pipe), or an input it needed could not be read.
inline constexpr int exit_failure = 1;
/// The status of a refused command line.
inline constexpr int exit_usage = 2;

/// Whether a refusal is a report the user asked for (help, version): shown on standard
/// output with status 0. Every other refusal is an error, shown on standard error with
/// status 2; so is the help shown for a bare command, which the user did not ask for.
[[nodiscard]] constexpr bool is_report(ErrorKind kind) noexcept {
  return kind == ErrorKind::DisplayHelp || kind == ErrorKind::DisplayVersion;
}

/// The status a refusal exits with: 0 for a report, 2 for an error.
[[nodiscard]] constexpr int exit_status(ErrorKind kind) noexcept { return is_report(kind) ? exit_success : exit_usage; }

/// The stream a refusal goes to: standard output for a report, standard error for an
/// error. Every choice between the two is this one.
[[nodiscard]] constexpr int stream_for(ErrorKind kind) noexcept {
  return is_report(kind) ? standard_output : standard_error;
}

/// The rendering a refusal's stream wants: standard output's for a report, standard
/// error's for an error.
[[nodiscard]] constexpr const RenderOptions& options_for(ErrorKind kind, const StreamOptions& streams) noexcept {
  return is_report(kind) ? streams.out : streams.err;
}

/// Writes all of `text` to file descriptor `fd`; 0, or the errno of the failed write.
[[nodiscard]] int write_all(int fd, std::string_view text) noexcept;

/// Writes `text` to standard output. When that fails, says so in one line on standard
/// error ("PROGRAM: cannot write standard output: REASON") and returns 1; otherwise 0.
[[nodiscard]] int write_output(std::string_view text, std::string_view program) noexcept;

/// Prints a refusal where it belongs, rendered for that stream as `streams` says and
/// ending with a line break, and returns the status it asks for: 0 for a report, 2 for an
/// error, 1 when a report could not be written (with the one-line reason on standard
/// error, naming the program the refusal's command belongs to). An error that standard
/// error cannot take keeps its status 2: there is nowhere to say more.
[[nodiscard]] int print_refusal(const ParseError& error, const StreamOptions& streams) noexcept;

/// The same, the rendering of the one stream it goes to asked of the environment and the
/// terminal (`render_options_for`), with the program's colour choice; Auto leaves the
/// choice to the refused line's own colour option (`ErrorFacts::color`), if it gave one.
[[nodiscard]] int print_refusal(const ParseError& error, ColorChoice color = ColorChoice::Auto) noexcept;

/// print_refusal(), then ends the process with the status it returned.
[[noreturn]] void print_refusal_and_exit(const ParseError& error, const StreamOptions& streams) noexcept;
/// print_refusal(), then ends the process with the status it returned.
[[noreturn]] void print_refusal_and_exit(const ParseError& error, ColorChoice color = ColorChoice::Auto) noexcept;

}  // namespace quib::cmdline
