#include "test_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

extern char** environ;  // NOLINT(readability-redundant-declaration): POSIX declares it nowhere

namespace test_process {
namespace {

/// A file descriptor that closes itself.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) reset(std::exchange(other.fd_, -1));
    return *this;
  }
  ~Fd() { reset(); }

  [[nodiscard]] int get() const { return fd_; }
  [[nodiscard]] bool open() const { return fd_ >= 0; }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

[[noreturn]] void fail(int error, const std::string& what) {
  throw std::system_error(error, std::generic_category(), what);
}

Fd open_file(const std::filesystem::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);  // NOLINT(cppcoreguidelines-pro-type-vararg)
  if (fd < 0) fail(errno, "cannot open " + path.string());
  return Fd(fd);
}

/// A second descriptor of `fd`, closed at exec like every other of this module's.
Fd duplicate(int fd) {
  const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);  // NOLINT(cppcoreguidelines-pro-type-vararg)
  if (copy < 0) fail(errno, "dup");
  return Fd(copy);
}

/// Both ends of a pipe, or of a socket pair where the test writes: writing after the
/// program has gone then fails with EPIPE (MSG_NOSIGNAL) instead of raising SIGPIPE here.
std::pair<Fd, Fd> channel(bool socket) {
  std::array<int, 2> ends{-1, -1};
  const int made =
      socket ? ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()) : ::pipe2(ends.data(), O_CLOEXEC);
  if (made != 0) fail(errno, "pipe");
  return {Fd(ends[0]), Fd(ends[1])};
}

/// The value of `name` in `env`, as getenv finds it: the first entry.
std::optional<std::string> variable(const std::vector<std::string>& env, std::string_view name) {
  for (const std::string& entry : env) {
    if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=') {
      return entry.substr(name.size() + 1);
    }
  }
  return std::nullopt;
}

/// The file the program's first word names: itself with a slash in it, else the first
/// executable file of that name on PATH (the C library's default path when PATH is unset).
std::string program_file(const std::string& word, const std::vector<std::string>& env) {
  if (word.find('/') != std::string::npos) return word;
  const std::string path = variable(env, "PATH").value_or("/bin:/usr/bin");
  std::size_t begin = 0;
  while (begin <= path.size()) {
    std::size_t end = path.find(':', begin);
    if (end == std::string::npos) end = path.size();
    const std::string folder = end == begin ? "." : path.substr(begin, end - begin);
    std::string file = folder + "/" + word;
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(file.c_str(), X_OK) == 0) return file;
    begin = end + 1;
  }
  fail(ENOENT, "cannot find " + word + " on PATH " + path);
}

/// Null-terminated pointers into `words`, as execve takes them.
std::vector<char*> pointers(std::vector<std::string>& words) {
  std::vector<char*> out;
  out.reserve(words.size() + 1);
  for (std::string& w : words) out.push_back(w.data());
  out.push_back(nullptr);
  return out;
}

/// What the child reports through its error pipe when it cannot start the program.
struct StartFailure {
  int stage = 0;  ///< 1: the folder, 2: the program
  int error = 0;
};

/// In the child, between fork and exec, with only async-signal-safe calls: the streams
/// put in place, SIGPIPE at its default, the folder, then the program.
[[noreturn]] void become(const std::array<int, 3>& streams, bool err_with_out, int terminal, const char* folder,
                         const char* file, char* const* argv, char* const* envp, int report) {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction dflt {};
  dflt.sa_handler = SIG_DFL;  // NOLINT(cppcoreguidelines-pro-type-union-access)
  sigaction(SIGPIPE, &dflt, nullptr);
  if (terminal >= 0) {
    ::setsid();
    ::ioctl(terminal, TIOCSCTTY, 0);  // NOLINT(cppcoreguidelines-pro-type-vararg)
  }
  for (int target = 0; target < 3; ++target) {
    const int fd = streams.at(static_cast<std::size_t>(target));
    if (fd >= 0) ::dup2(fd, target);
  }
  if (err_with_out) ::dup2(1, 2);
  StartFailure failure;
  if (folder != nullptr && ::chdir(folder) != 0) {
    failure = {1, errno};
  } else {
    ::execve(file, argv, envp);
    failure = {2, errno};
  }
  [[maybe_unused]] const ssize_t written = ::write(report, &failure, sizeof failure);
  ::_exit(127);
}

}  // namespace

std::vector<std::string> this_environment() {
  std::vector<std::string> out;
  for (char** e = environ; *e != nullptr; ++e) out.emplace_back(*e);  // NOLINT(*-pointer-arithmetic)
  return out;
}

void set_variable(std::vector<std::string>& env, std::string_view name, std::string_view value) {
  std::string entry = std::string(name) + "=" + std::string(value);
  for (std::string& e : env) {
    if (e.size() > name.size() && e.starts_with(name) && e[name.size()] == '=') {
      e = std::move(entry);
      return;
    }
  }
  env.push_back(std::move(entry));
}

std::string single_quoted(std::string_view word) {
  std::string out = "'";
  for (const char c : word) {
    if (c == '\'') {
      out += R"('\'')";
    } else {
      out += c;
    }
  }
  return out + "'";
}

Finished run(const Command& command) {
  if (command.argv.empty()) fail(EINVAL, "no program to run");
  std::vector<std::string> env = command.env ? *command.env : this_environment();
  const std::string file = program_file(command.argv.front(), env);
  std::vector<std::string> words = command.argv;
  const std::vector<char*> argv = pointers(words);
  const std::vector<char*> envp = pointers(env);

  // The pseudo-terminal, when a stream is one.
  Fd master;
  Fd slave;
  const bool terminal = command.in == In::Terminal || command.out == Out::Terminal || command.err == Out::Terminal;
  if (terminal) {
    winsize size{};
    size.ws_col = command.columns;
    size.ws_row = command.rows;
    int m = -1;
    int s = -1;
    if (::openpty(&m, &s, nullptr, nullptr, &size) != 0) fail(errno, "openpty");
    master.reset(m);
    slave.reset(s);
    ::fcntl(m, F_SETFD, FD_CLOEXEC);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    ::fcntl(s, F_SETFD, FD_CLOEXEC);  // NOLINT(cppcoreguidelines-pro-type-vararg)
  }

  // The child's end of each stream (-1: left as this process has it), and the test's.
  std::array<Fd, 3> child;
  Fd writer;  // standard input's text
  Fd out_reader;
  Fd err_reader;
  switch (command.in) {
    case In::Null:
      child[0] = open_file("/dev/null", O_RDONLY);
      break;
    case In::File:
      child[0] = open_file(command.input_file, O_RDONLY);
      break;
    case In::Terminal:
      child[0] = duplicate(slave.get());
      break;
    case In::Text: {
      auto [read_end, write_end] = channel(true);
      child[0] = std::move(read_end);
      writer = std::move(write_end);
      break;
    }
  }
  const auto place = [&](Out where, Fd& end, Fd& reader) {
    switch (where) {
      case Out::Capture: {
        auto [read_end, write_end] = channel(false);
        reader = std::move(read_end);
        end = std::move(write_end);
        break;
      }
      case Out::Terminal:
        end = duplicate(slave.get());
        break;
      case Out::Null:
        end = open_file("/dev/null", O_WRONLY);
        break;
      case Out::DevFull:
        end = open_file("/dev/full", O_WRONLY);
        break;
      case Out::ClosedPipe:
        end = std::move(channel(false).second);
        break;
      case Out::WithOut:
      case Out::Inherit:
        break;
    }
  };
  if (command.out == Out::WithOut) fail(EINVAL, "standard output cannot go with itself");
  if (command.in == In::Terminal && command.out != Out::Terminal && command.err != Out::Terminal) {
    fail(EINVAL, "a terminal for standard input alone has no one to read it");
  }
  place(command.out, child[1], out_reader);
  place(command.err, child[2], err_reader);
  if (terminal) (command.out == Out::Terminal ? out_reader : err_reader) = duplicate(master.get());
  auto [report_read, report_write] = channel(false);

  const std::array<int, 3> streams{child[0].get(), child[1].get(), child[2].get()};
  const std::string folder = command.cwd.string();
  const pid_t pid = ::fork();
  if (pid < 0) fail(errno, "fork");
  if (pid == 0) {
    become(streams, command.err == Out::WithOut, terminal ? slave.get() : -1, folder.empty() ? nullptr : folder.c_str(),
           file.c_str(), argv.data(), envp.data(), report_write.get());
  }
  for (Fd& end : child) end.reset();
  slave.reset();
  master.reset();
  report_write.reset();

  // Its status; past `deadline` (when given) it is killed first.
  const auto reap = [pid](std::optional<std::chrono::steady_clock::time_point> deadline, bool& killed) {
    int wstatus = 0;
    while (true) {
      const pid_t done = ::waitpid(pid, &wstatus, deadline && !killed ? WNOHANG : 0);
      if (done == pid) break;
      if (done < 0 && errno != EINTR) fail(errno, "waitpid");
      if (done == 0 && std::chrono::steady_clock::now() > *deadline) {
        ::kill(pid, SIGKILL);
        killed = true;
      } else if (done == 0) {
        ::usleep(1000);
      }
    }
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  };
  StartFailure failure;
  ssize_t got = -1;
  while ((got = ::read(report_read.get(), &failure, sizeof failure)) < 0 && errno == EINTR) {
  }
  if (got == static_cast<ssize_t>(sizeof failure)) {
    bool killed = false;
    reap(std::nullopt, killed);
    fail(failure.error, failure.stage == 1 ? "cannot enter " + folder : "cannot start " + file);
  }

  // Write and read at once, so that neither side waits on a full pipe, until every
  // stream has closed; past the time allowed, the program is killed, and once it has
  // been, a stream still held open (by a program it started) is read no longer than a
  // few seconds more.
  Finished finished;
  if (command.in == In::Text && command.input.empty()) writer.reset();
  std::size_t written = 0;
  const auto deadline = std::chrono::steady_clock::now() + command.timeout;
  std::array<char, 1 << 16> chunk{};
  while (writer.open() || out_reader.open() || err_reader.open()) {
    std::array<pollfd, 3> fds{pollfd{writer.get(), POLLOUT, 0}, pollfd{out_reader.get(), POLLIN, 0},
                              pollfd{err_reader.get(), POLLIN, 0}};
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 && !finished.timed_out) {
      ::kill(pid, SIGKILL);
      finished.timed_out = true;
      writer.reset();
      continue;
    }
    const int wait_ms = finished.timed_out ? 5000 : static_cast<int>(std::min<long long>(left.count(), 1 << 30));
    const int ready = ::poll(fds.data(), fds.size(), wait_ms);
    if (ready < 0) {
      if (errno == EINTR) continue;
      fail(errno, "poll");
    }
    if (ready == 0) {
      if (finished.timed_out) break;
      continue;
    }
    if (fds[0].revents != 0) {
      const std::string_view rest = std::string_view(command.input).substr(written);
      const ssize_t n = ::send(writer.get(), rest.data(), rest.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) written += static_cast<std::size_t>(n);
      const bool stopped = n < 0 && errno != EAGAIN && errno != EINTR;  // the program stopped reading
      if (stopped || written == command.input.size()) writer.reset();
    }
    const auto drain = [&](const pollfd& fd, Fd& reader, std::string& text) {
      if (fd.revents == 0) return;
      const ssize_t n = ::read(reader.get(), chunk.data(), chunk.size());
      if (n > 0) {
        text.append(chunk.data(), static_cast<std::size_t>(n));
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        reader.reset();  // the end of a pipe, or EIO once the terminal's last writer is gone
      }
    };
    drain(fds[1], out_reader, finished.out);
    drain(fds[2], err_reader, finished.err);
  }
  out_reader.reset();
  err_reader.reset();
  finished.status = reap(deadline, finished.timed_out);
  return finished;
}

Finished shell(const std::string& script) { return run({.argv = {"/bin/sh", "-c", script}, .err = Out::Inherit}); }

}  // namespace test_process
