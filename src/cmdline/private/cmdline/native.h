// The engine's few calls to the operating system about its standard streams: whether one
// is a terminal, how wide, whether it shows styles, and writing bytes to it. Everything
// else asks these, so the rest of the engine is the same code on every system.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <quib/cmdline/native.h>

namespace quib::cmdline::detail {

using cmdline::standard_error;
using cmdline::standard_input;
using cmdline::standard_output;

/// Whether file descriptor `fd` is a terminal (on Windows, a console).
[[nodiscard]] bool is_terminal(int fd) noexcept;

/// The width in columns of the terminal `fd` is; 0 when unknown.
[[nodiscard]] std::size_t terminal_columns(int fd) noexcept;

/// Whether the terminal `fd` is shows escape sequences as styles. A POSIX terminal does
/// (TERM decides the rest); a Windows console does once its virtual terminal processing
/// is on, which this turns on where the console allows it.
[[nodiscard]] bool terminal_shows_styles(int fd) noexcept;

/// Writes all of `text` to `fd` as bytes (on a Windows console, as the characters the
/// UTF-8 spells); 0, or an errno value for the failure.
[[nodiscard]] int write_bytes(int fd, std::string_view text) noexcept;

/// Takes `name` out of the process's environment, so that no child it starts sees it.
void remove_environment_variable(const std::string& name) noexcept;

#ifdef _WIN32
/// The words of a Windows command line, split by Windows' own rules, in UTF-8.
[[nodiscard]] std::vector<std::string> words_of_command_line(const wchar_t* command_line);
#endif

}  // namespace quib::cmdline::detail
