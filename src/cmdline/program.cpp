// Printing a refusal on the stream it belongs to, and the status it exits with.
#include <quib/cmdline/program.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "cmdline/native.h"

namespace quib::cmdline {
namespace {

/// Writes the pieces of a one-line reason; a failure to write it is not reported further.
void say(std::string_view text) noexcept { static_cast<void>(write_all(detail::standard_error, text)); }

/// Writes `text` and a line break after it when it has none; 0 or the errno of the failure.
int write_line(int fd, std::string_view text) noexcept {
  if (const int error = write_all(fd, text); error != 0) return error;
  return text.empty() || text.back() != '\n' ? write_all(fd, "\n") : 0;
}

int report_failure(std::string_view program, int error) noexcept {
  if (!program.empty()) {
    say(program);
    say(": ");
  }
  say("cannot write standard output: ");
  say(std::strerror(error));  // NOLINT(concurrency-mt-unsafe): the reason is read at once
  say("\n");
  return exit_failure;
}

/// The program a refusal belongs to: the first of the words leading to its command (the
/// root command's name), so that the name is said once, where the tree is declared.
std::string_view program_of(const ParseError& error) noexcept {
  const std::string_view words = error.facts().command;
  return words.substr(0, words.find(' '));
}

}  // namespace

int write_all(int fd, std::string_view text) noexcept { return detail::write_bytes(fd, text); }

int write_output(std::string_view text, std::string_view program) noexcept {
  const int error = write_all(detail::standard_output, text);
  return error == 0 ? exit_success : report_failure(program, error);
}

int print_refusal(const ParseError& error, const StreamOptions& streams) noexcept {
  const std::string text = error.render(options_for(error.kind(), streams));
  const int failure = write_line(stream_for(error.kind()), text);
  // An error that standard error cannot take keeps its status: there is nowhere to say more.
  if (failure == 0 || !is_report(error.kind())) return exit_status(error.kind());
  return report_failure(program_of(error), failure);
}

int print_refusal(const ParseError& error, ColorChoice color) noexcept {
  // Only the stream the refusal goes to is asked about.
  const RenderOptions options =
      render_options_for(stream_for(error.kind()), color == ColorChoice::Auto ? error.facts().color : color);
  return print_refusal(error, StreamOptions{.out = options, .err = options});
}

void print_refusal_and_exit(const ParseError& error, const StreamOptions& streams) noexcept {
  std::exit(print_refusal(error, streams));
}

void print_refusal_and_exit(const ParseError& error, ColorChoice color) noexcept {
  std::exit(print_refusal(error, color));
}

}  // namespace quib::cmdline
