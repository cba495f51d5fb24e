// Pieces of text shared by help, usage and error messages.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include <quib/cmdline/command.h>
#include <quib/cmdline/style.h>

namespace quib::cmdline::detail {

/// How an argument is named in usage and messages: `<ID>`, `[MODE]`, `[MESSAGE]...`,
/// `--timeout <TIMEOUT>`, `--once`, `-m <MESSAGE>`.
[[nodiscard]] std::string arg_label(const Arg& arg);

/// The name shown for an argument's value: its declared value name, or its id in upper case.
[[nodiscard]] std::string value_name(const Arg& arg);

/// Whether an argument takes several values (a list, or a trailing list).
[[nodiscard]] constexpr bool is_list(const Arg& arg) noexcept {
  return arg.takes_multiple_values() || arg.is_trailing();
}

/// The path of a command for usage lines: `path`, or the command's name when empty.
[[nodiscard]] std::string_view command_path(const Command& command, std::string_view path) noexcept;

/// A tip under an error: `lead` and then the suggested words in single quotes
/// ("a similar argument exists: '--here'"). No suggestion, no tip.
struct Tip {
  std::string lead;
  std::string suggestion;
};

/// A complete error text: "error: ", the message, an optional tip, the usage line of
/// `command` and the hint.
[[nodiscard]] std::string render_error(std::string_view message, const Tip& tip, const Command& command,
                                       std::string_view path, const RenderOptions& options);

/// About text of the built-in `help` command.
inline constexpr std::string_view help_command_about = "Print this message or the help of the given subcommand(s)";

/// A declaration of the built-in `help` command, so that `help help` can show its help.
[[nodiscard]] Command help_command_declaration();

/// Whether the parser runs the built-in `help` command for the word "help" at `command`:
/// it has commands, none of which is selected by that word.
[[nodiscard]] bool has_builtin_help_command(const Command& command) noexcept;

/// The built-in flag names a command keeps: a declared argument with the same name wins.
struct BuiltinNames {
  bool help_long;
  bool help_short;
  bool version_long;
  bool version_short;
};
/// Which built-in names `command` keeps; the version names only when it has a version.
[[nodiscard]] BuiltinNames builtin_names(const Command& command) noexcept;

/// Appends `words` as a reader lists alternatives: "a", "a or b", "a, b or c".
void append_alternatives(std::string& out, std::span<const std::string_view> words);

/// Appends `word` in single quotes, invalid UTF-8 replaced so the message stays valid.
void append_quoted(std::string& out, std::string_view word);

}  // namespace quib::cmdline::detail
