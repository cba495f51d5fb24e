// The one place the engine differs by operating system: the command line's words, paths,
// the standard streams (terminal or not, its width and styles, reading and writing
// bytes) and taking a variable out of the environment. POSIX systems hand words, paths
// and streams over as bytes; Windows as UTF-16 and console calls.
#include <quib/cmdline/native.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "cmdline/native.h"
#include "cmdline/utf8.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
// windows.h first: shellapi.h needs the types it declares.
#include <windows.h>

#include <io.h>
#include <shellapi.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#endif

namespace quib::cmdline {

#ifdef _WIN32

namespace {

static_assert(sizeof(wchar_t) == 2, "Windows' wide characters are UTF-16 code units");

constexpr char32_t replacement = 0xFFFD;

/// UTF-16 as UTF-8; a lone surrogate becomes U+FFFD.
std::string utf8_of_wide(std::wstring_view wide) {
  std::string out;
  out.reserve(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    char32_t c = static_cast<char16_t>(wide[i]);
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size()) {
      const char32_t low = static_cast<char16_t>(wide[i + 1]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    if (c >= 0xD800 && c <= 0xDFFF) c = replacement;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

/// UTF-8 as UTF-16; each maximal ill-formed subpart becomes U+FFFD, as everywhere else in
/// the engine.
std::wstring wide_of_utf8(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const detail::Utf8Char c = detail::utf8_decode(text, at);
    at += c.length;
    if (c.code_point < 0x10000) {
      out += static_cast<wchar_t>(c.code_point);
    } else {
      const char32_t v = c.code_point - 0x10000;
      out += static_cast<wchar_t>(0xD800 + (v >> 10));
      out += static_cast<wchar_t>(0xDC00 + (v & 0x3FF));
    }
  }
  return out;
}

/// The handle behind a C runtime file descriptor; INVALID_HANDLE_VALUE for none.
HANDLE handle_of(int fd) noexcept {
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));  // NOLINT(performance-no-int-to-ptr): a handle is an integer
}

/// Whether `fd` is a console, its mode in `mode` when it is.
bool console_mode(int fd, DWORD& mode) noexcept {
  HANDLE handle = handle_of(fd);
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

/// The errno value that says what a failed write's Windows error means.
int errno_of(DWORD error) noexcept {
  switch (error) {
    // A pipe whose reader has gone: Windows says ERROR_NO_DATA, Wine ERROR_PIPE_NOT_CONNECTED.
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
      return EPIPE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    default:
      return EIO;
  }
}

}  // namespace

namespace detail {

std::vector<std::string> words_of_command_line(const wchar_t* command_line) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(command_line, &count);
  if (wide == nullptr) return {};
  std::vector<std::string> words;
  words.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) words.push_back(utf8_of_wide(wide[i]));  // NOLINT(*-pointer-arithmetic)
  LocalFree(static_cast<void*>(wide));
  return words;
}

void remove_environment_variable(const std::string& name) noexcept {
  // The C runtime's copy, which getenv reads, and the process's, which children inherit.
  static_cast<void>(_putenv_s(name.c_str(), ""));
}

bool is_terminal(int fd) noexcept {
  DWORD mode = 0;
  return console_mode(fd, mode);
}

std::size_t terminal_columns(int fd) noexcept {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(handle_of(fd), &info) == 0) return 0;
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  return columns > 0 ? static_cast<std::size_t>(columns) : 0;
}

bool terminal_shows_styles(int fd) noexcept {
  DWORD mode = 0;
  if (!console_mode(fd, mode)) return false;
  if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) return true;
  // Consoles older than Windows 10 refuse the mode: they get plain text.
  return SetConsoleMode(handle_of(fd), mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

int write_bytes(int fd, std::string_view text) noexcept {
  HANDLE handle = handle_of(fd);
  if (handle == INVALID_HANDLE_VALUE) return EBADF;
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode) != 0) {
    // A console shows characters, not bytes: given UTF-16, it shows every one whatever
    // its code page, which the program then need not change.
    try {
      const std::wstring wide = wide_of_utf8(text);
      std::wstring_view rest = wide;
      while (!rest.empty()) {
        // In pieces a console takes at once, never between the halves of a surrogate pair.
        std::size_t size = std::min<std::size_t>(rest.size(), 1U << 15U);
        if (size < rest.size() && rest[size - 1] >= 0xD800 && rest[size - 1] <= 0xDBFF) --size;
        DWORD put = 0;
        if (WriteConsoleW(handle, rest.data(), static_cast<DWORD>(size), &put, nullptr) == 0)
          return errno_of(GetLastError());
        if (put == 0) return EIO;
        rest.remove_prefix(put);
      }
    } catch (...) {
      return ENOMEM;
    }
    return 0;
  }
  // A pipe or a file gets the bytes themselves: no code page, no line-end conversion.
  while (!text.empty()) {
    DWORD put = 0;
    const auto size = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1U << 30U));
    if (WriteFile(handle, text.data(), size, &put, nullptr) == 0) return errno_of(GetLastError());
    if (put == 0) return EIO;
    text.remove_prefix(put);
  }
  return 0;
}

}  // namespace detail

int read_some(int fd, std::span<char> buffer, std::size_t& got) noexcept {
  got = 0;
  HANDLE handle = handle_of(fd);
  if (handle == INVALID_HANDLE_VALUE) return EBADF;
  DWORD read = 0;
  const auto size = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), 1U << 30U));
  if (ReadFile(handle, buffer.data(), size, &read, nullptr) == 0) {
    // A pipe whose writer has closed it is at its end.
    const DWORD error = GetLastError();
    return error == ERROR_BROKEN_PIPE ? 0 : errno_of(error);
  }
  got = read;
  return 0;
}

std::vector<std::string> command_line_words(int argc, const char* const* argv) {
  std::vector<std::string> words = detail::words_of_command_line(GetCommandLineW());
  if (words.empty()) words.assign(argv, argv + std::max(argc, 0));
  return words;
}

std::filesystem::path path_from_utf8(std::string_view text) { return {wide_of_utf8(text)}; }

std::string utf8_of(const std::filesystem::path& path) { return utf8_of_wide(path.native()); }

std::optional<std::string> environment_value(const std::string& name) {
  // The wide environment: the narrow one holds the ANSI code page's spelling, which has
  // no letter for most of what a path may hold.
  const wchar_t* value = _wgetenv(wide_of_utf8(name).c_str());  // NOLINT(concurrency-mt-unsafe): read before threads
  if (value == nullptr) return std::nullopt;
  return utf8_of_wide(value);
}

#else

namespace detail {

void remove_environment_variable(const std::string& name) noexcept {
  ::unsetenv(name.c_str());  // NOLINT(concurrency-mt-unsafe): before any thread starts
}

bool is_terminal(int fd) noexcept { return isatty(fd) == 1; }

std::size_t terminal_columns(int fd) noexcept {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) return 0;  // NOLINT(cppcoreguidelines-pro-type-vararg)
  return size.ws_col;
}

bool terminal_shows_styles(int /*fd*/) noexcept { return true; }

namespace {

int write_loop(int fd, std::string_view text) noexcept {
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

}  // namespace

int write_bytes(int fd, std::string_view text) noexcept {
  // A pipe whose reader has gone raises SIGPIPE, which ends the process before the write
  // can say so; blocked while this thread writes, the write fails with EPIPE instead, and
  // the signal it raised is taken back, so that the program reports it as any failure.
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  sigset_t pending;
  sigpending(&pending);
  const bool was_pending = sigismember(&pending, SIGPIPE) == 1;
  sigset_t before;
  if (pthread_sigmask(SIG_BLOCK, &pipe_signal, &before) != 0) return write_loop(fd, text);
  const int error = write_loop(fd, text);
  if (error == EPIPE && !was_pending) {
    const timespec now{};
    static_cast<void>(sigtimedwait(&pipe_signal, nullptr, &now));
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return error;
}

}  // namespace detail

int read_some(int fd, std::span<char> buffer, std::size_t& got) noexcept {
  got = 0;
  while (true) {
    const ssize_t read = ::read(fd, buffer.data(), buffer.size());
    if (read >= 0) {
      got = static_cast<std::size_t>(read);
      return 0;
    }
    if (errno != EINTR) return errno;
  }
}

std::vector<std::string> command_line_words(int argc, const char* const* argv) {
  return {argv, argv + std::max(argc, 0)};
}

std::filesystem::path path_from_utf8(std::string_view text) { return {std::string(text)}; }

std::string utf8_of(const std::filesystem::path& path) { return path.native(); }

std::optional<std::string> environment_value(const std::string& name) {
  const char* value = std::getenv(name.c_str());  // NOLINT(concurrency-mt-unsafe): read before any thread starts
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

#endif

}  // namespace quib::cmdline
