// Shell completion scripts for a program that answers completion itself
// (cmdline/complete.h): each script only hands the words on the line to the program and
// puts its reply on the line, quoted for its shell. A script needs nothing of the tree
// but the program's name, so a grammar change never calls for a new one.
#pragma once

#include <quib/cmdline/cxx_standard.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quib::cmdline {

/// The version of the reply format, the reply's first line; a script that reads another
/// version offers nothing.
inline constexpr std::string_view completion_format = "quib-complete 1";

/// A shell whose completion a script can turn on.
enum class Shell : std::uint8_t {
  Bash,    ///< a script bash-completion loads, or `source <(...)`
  Zsh,     ///< a `#compdef` function file for a folder on `fpath`
  Fish,    ///< a file for fish's completions folder, or `... | source`
  Nu,      ///< a nushell file for an autoload folder: the external completer for the program
  Elvish,  ///< an elvish module, or `eval (...)`: the program's `edit:completion:arg-completer`
  Xonsh,   ///< a xonsh file for an rc.d folder, or `execx(...)`: a completer for the program
};

/// The shell called `name` ("bash", "zsh", "fish", "nu", "elvish", "xonsh"); nullopt for
/// any other word.
[[nodiscard]] std::optional<Shell> shell_named(std::string_view name) noexcept;

/// The completion script of `shell` for the program called `program`, whatever the name
/// holds (blanks, quotes, non-ASCII letters). The same bytes whoever writes it: a
/// program printing its own, or a generator writing it for the program's package.
[[nodiscard]] std::string completion_script(Shell shell, std::string_view program);

/// The environment variable that turns completion on for `program`: its name upper-cased,
/// every character other than an ASCII letter or digit made `_`, then `_COMPLETE`
/// (`QUIB_COMPLETE`, `QUIB_PARSE_COMPLETE`); `_` first when the name begins with a digit,
/// so that the shell reads the script's assignment as one.
[[nodiscard]] std::string completion_variable(std::string_view program);

/// The file name zsh's completion function for `program` must have in a folder of
/// `fpath`: "_" and the name, each character that shell syntax would read made "_"
/// ("_quib", "_my_prog"); zsh calls the function by it through `eval`.
[[nodiscard]] std::string zsh_completion_file(std::string_view program);

}  // namespace quib::cmdline
