// What the parser gives every command without its declaring it: the `help` command, and
// the -h/--help and -V/--version flags, with the names a declared argument leaves them.
// The parser runs them, and help, the pages, the reference and the declaration checks
// ask here which a command has.
#pragma once

#include <cstdint>
#include <string_view>

#include <quib/cmdline/command.h>

namespace quib::cmdline::detail {

/// Which built-in option a word or a row is, if any.
enum class Builtin : std::uint8_t { None, Help, Version };

/// The built-in flags' names: `--help`/`-h`, and `--version`/`-V` where a version is
/// declared.
inline constexpr std::string_view help_long_name = "help";
inline constexpr char help_short_name = 'h';
inline constexpr std::string_view version_long_name = "version";
inline constexpr char version_short_name = 'V';

/// The word of the built-in help command.
inline constexpr std::string_view help_word = "help";

/// About text of the built-in `help` command.
inline constexpr std::string_view help_command_about = "Print this message or the help of the given subcommand(s)";

/// A declaration of the built-in `help` command, so that `help help` can show its help.
[[nodiscard]] Command help_command_declaration();

/// The built-in flag names a command keeps: a declared argument with the same name wins.
struct BuiltinNames {
  bool help_long;
  bool help_short;
  bool version_long;
  bool version_short;
};
/// Which built-in names `command` keeps; the version names only when it has a version.
[[nodiscard]] BuiltinNames builtin_names(const Command& command) noexcept;

}  // namespace quib::cmdline::detail
