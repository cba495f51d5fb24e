// Printing a refusal on the stream it belongs to, and the status it exits with.
#include <quib/cmdline/program.h>

#include <cstdlib>
#include <cstring>

#include "cmdline/native_io.h"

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
  say(program);
  say(": cannot write standard output: ");
  say(std::strerror(error));  // NOLINT(concurrency-mt-unsafe): the reason is read at once
  say("\n");
  return exit_write_failed;
}

}  // namespace

int write_all(int fd, std::string_view text) noexcept { return detail::write_bytes(fd, text); }

int write_output(std::string_view text, std::string_view program) noexcept {
  const int error = write_all(detail::standard_output, text);
  return error == 0 ? exit_success : report_failure(program, error);
}

int print(const ParseError& error, std::string_view program) noexcept {
  if (!is_report(error.kind())) {
    static_cast<void>(write_line(detail::standard_error, error.message()));
    return exit_usage;
  }
  const int failure = write_line(detail::standard_output, error.message());
  return failure == 0 ? exit_success : report_failure(program, failure);
}

void exit(const ParseError& error, std::string_view program) noexcept { std::exit(print(error, program)); }

}  // namespace quib::cmdline
