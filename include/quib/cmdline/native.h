// What the operating system hands a program, as UTF-8: the words of its command line and
// the spelling of a path; and its standard input, read as bytes. On POSIX systems all are
// bytes, taken as they are; on Windows words and paths are UTF-16 and converted, so a
// non-ASCII word or file name arrives exact.
#pragma once

#include <quib/cmdline/cxx_standard.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace quib::cmdline {

/// The file descriptors of standard input, output and error, on every system.
inline constexpr int standard_input = 0;
inline constexpr int standard_output = 1;
inline constexpr int standard_error = 2;

/// Reads what `fd` has, up to `buffer.size()` bytes, as bytes (on Windows too: no line-end
/// or end-of-file character is read as anything else). Sets `got` (0 at the end of the
/// input) and returns 0, or returns the errno value of the failure.
[[nodiscard]] int read_some(int fd, std::span<char> buffer, std::size_t& got) noexcept;

/// The words of the program's command line, its name first, in UTF-8. On POSIX systems
/// they are `argv` as it is. On Windows `argv` holds the words in the ANSI code page,
/// which cannot spell most characters, so they are taken from the process's own wide
/// command line, split as Windows splits it (CommandLineToArgvW), and `argc` and `argv`
/// serve only if that fails.
[[nodiscard]] std::vector<std::string> command_line_words(int argc, const char* const* argv);

/// Whether a path is a string of bytes, as on POSIX systems, which need not be UTF-8; on
/// Windows it is UTF-16, and a path from ill-formed UTF-8 cannot keep its bytes.
inline constexpr bool paths_are_bytes = std::is_same_v<std::filesystem::path::value_type, char>;

/// The path a UTF-8 text names. On POSIX systems its bytes as they are; on Windows the
/// text is converted to UTF-16, an ill-formed sequence becoming U+FFFD.
[[nodiscard]] std::filesystem::path path_from_utf8(std::string_view text);

/// The spelling of `path` in UTF-8: its bytes on POSIX systems, which need not be valid
/// UTF-8; on Windows its UTF-16 converted, a lone surrogate becoming U+FFFD.
[[nodiscard]] std::string utf8_of(const std::filesystem::path& path);

/// The value of the environment variable `name` in UTF-8, or nothing when it is not set.
/// On Windows it is read from the wide environment, so a path in it that holds letters
/// outside the ANSI code page (`Zoë`, `鸟`) keeps them; on POSIX systems its bytes as they
/// are.
[[nodiscard]] std::optional<std::string> environment_value(const std::string& name);

}  // namespace quib::cmdline
