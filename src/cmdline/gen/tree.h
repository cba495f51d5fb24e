// What every generator asks of a command tree: which commands and arguments a reader is
// shown, the built-in options, and the short form of a text for a menu. What is shown is
// decided in one place, the engine's documentation model (cmdline/internal/doc_model.h),
// which the pages and the reference format whole; these read it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/command.h"

namespace cmdline::gen {

/// The commands of `command` a reader is shown, in declaration order: hidden ones left out.
[[nodiscard]] std::vector<const Command*> visible_subcommands(const Command& command);

/// The arguments of `command` a reader is shown, in declaration order: hidden ones left out.
[[nodiscard]] std::vector<const Arg*> visible_args(const Command& command);

/// The first sentence of `text`: up to the first ". ", without a final ".".
[[nodiscard]] std::string_view first_sentence(std::string_view text) noexcept;

/// An option the parser gives a command without a declaration: `-h`/`--help`, `-V`/`--version`.
struct BuiltinOption {
  char short_name = 0;         ///< 0 when a declared argument took the letter
  std::string_view long_name;  ///< empty when a declared argument took the name
  std::string_view help;
};

/// The built-in options `command` keeps, help first: version ones only where a version is declared.
[[nodiscard]] std::vector<BuiltinOption> builtin_options(const Command& command);

/// The about text of the built-in `help` command, which a command with commands has unless
/// one of them is selected by the word "help".
[[nodiscard]] std::string_view help_command_about() noexcept;

}  // namespace cmdline::gen
