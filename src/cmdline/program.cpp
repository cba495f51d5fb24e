// Printing a refusal on the stream it belongs to, and the status it exits with.
#include <quib/cmdline/program.h>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace quib::cmdline {
namespace {

/// Writes the pieces of a one-line reason; a failure to write it is not reported further.
void say(std::string_view text) noexcept { static_cast<void>(write_all(STDERR_FILENO, text)); }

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

int write_all(int fd, std::string_view text) noexcept {
  while (!text.empty()) {
    const ssize_t put = ::write(fd, text.data(), text.size());
    if (put >= 0) {
      text.remove_prefix(static_cast<std::size_t>(put));
    } else if (errno != EINTR) {
      return errno;
    }
  }
  return 0;
}

int write_output(std::string_view text, std::string_view program) noexcept {
  const int error = write_all(STDOUT_FILENO, text);
  return error == 0 ? exit_success : report_failure(program, error);
}

int print_refusal(const ParseError& error) noexcept {
  if (!is_report(error.kind())) {
    static_cast<void>(write_line(STDERR_FILENO, error.message()));
    return exit_usage;
  }
  const int failure = write_line(STDOUT_FILENO, error.message());
  return failure == 0 ? exit_success : report_failure(program_of(error), failure);
}

void print_refusal_and_exit(const ParseError& error) noexcept { std::exit(print_refusal(error)); }

}  // namespace quib::cmdline
