// How a test starts a program: its words, its environment and folder, where each of its
// streams goes (a pipe read back, a pseudo-terminal of a given size, a file, /dev/full, a
// pipe nobody reads), and what it wrote and how it ended. One module for every test that
// runs a program, so that each does it the same way: the streams read side by side, so
// that no pipe fills while another waits; SIGPIPE at its default in the child, whatever
// the test does with it; a program that hangs killed after a time, failing its test
// instead of stopping the run.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace test_process {

/// Where the program's standard input comes from.
enum class In : std::uint8_t {
  Null,      ///< /dev/null
  Text,      ///< `Command::input`, written while the program runs; once it stops reading, the rest is dropped
  File,      ///< the file `Command::input_file`
  Terminal,  ///< the pseudo-terminal
};

/// Where the program's standard output or standard error goes.
enum class Out : std::uint8_t {
  Capture,     ///< a pipe, read back into `Finished::out` (or `err`)
  Terminal,    ///< the pseudo-terminal, whose text is read back into `Finished::out` (`err` when only standard error is
               ///< it)
  WithOut,     ///< standard error only: wherever standard output goes
  Null,        ///< /dev/null
  DevFull,     ///< /dev/full: every write fails with ENOSPC
  ClosedPipe,  ///< a pipe whose reader has gone: every write fails with EPIPE (or raises SIGPIPE)
  Inherit,     ///< this process's own stream
};

/// A program to start, and how.
struct Command {
  /// The program and its arguments. A first word without a slash is looked up on the PATH
  /// of the program's environment, as `env` and the shells do.
  std::vector<std::string> argv{};
  /// The whole environment, `NAME=value` each; none: this process's.
  std::optional<std::vector<std::string>> env{};
  /// The folder it starts in; empty: this process's.
  std::filesystem::path cwd{};
  In in = In::Null;
  std::string input{};
  std::filesystem::path input_file{};
  Out out = Out::Capture;
  Out err = Out::Capture;
  /// The pseudo-terminal's size, where a stream is the terminal.
  unsigned short columns = 80;
  unsigned short rows = 50;
  /// After this the program is killed (SIGKILL); `Finished::timed_out` says so.
  std::chrono::seconds timeout{300};
};

/// What the program wrote, and how it ended.
struct Finished {
  std::string out;  ///< standard output, or what it wrote to the terminal
  std::string err;
  int status = -1;  ///< its exit status, or 128 + the signal that ended it
  bool timed_out = false;
};

/// Starts `command`, feeds and reads its streams until they close, and waits for it.
/// Throws std::system_error when it cannot be started (no such program, a folder or file
/// that cannot be opened).
Finished run(const Command& command);

/// `script` run by `/bin/sh -c` with this process's environment, as popen runs it:
/// standard output read back, standard error this process's own; standard input
/// /dev/null.
Finished shell(const std::string& script);

/// This process's environment, `NAME=value` each, in its order.
std::vector<std::string> this_environment();

/// Sets `name` to `value` in `env`, in the place of its first entry or at the end.
void set_variable(std::vector<std::string>& env, std::string_view name, std::string_view value);

/// `word` as one single-quoted word of a POSIX shell: `it's` as `'it'\''s'`.
std::string single_quoted(std::string_view word);

}  // namespace test_process
