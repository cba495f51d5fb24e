// The built-in `help` command and flags, and which of them a command keeps.
#include "cmdline/builtins.h"

namespace quib::cmdline::detail {

Command help_command_declaration() {
  Command help(help_word);
  help.about(help_command_about);
  help.arg(Arg("command")
               .value_name("COMMAND")
               .multiple_values()
               .action(Action::Append)
               .help("Print help for the subcommand(s)"));
  return help;
}

BuiltinNames builtin_names(const Command& command) noexcept {
  BuiltinNames names{true, true, !command.get_version().empty(), !command.get_version().empty()};
  for (const Arg& a : command.get_args()) {
    if (a.get_long_name() == help_long_name) names.help_long = false;
    if (a.get_short_name() == help_short_name) names.help_short = false;
    if (a.get_long_name() == version_long_name) names.version_long = false;
    if (a.get_short_name() == version_short_name) names.version_short = false;
  }
  return names;
}

}  // namespace quib::cmdline::detail
