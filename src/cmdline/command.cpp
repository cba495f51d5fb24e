// Look-ups on declared commands: short linear scans, as a command has few arguments
// and commands and is built afresh for every parse.
#include <quib/cmdline/command.h>

#include <algorithm>

#include "cmdline/word_rules.h"

namespace quib::cmdline {

const Arg* Command::find_arg(std::string_view id) const noexcept {
  const auto args = get_args();
  const auto it = std::find_if(args.begin(), args.end(), [id](const Arg& a) { return a.id() == id; });
  return it == args.end() ? nullptr : &*it;
}

const Command* Command::find_subcommand(std::string_view word) const noexcept {
  const detail::Selection chosen = detail::select_command(subcommands_, word, detail::words_of_command);
  return chosen.command < subcommands_.size() ? &subcommands_[chosen.command] : nullptr;
}

}  // namespace quib::cmdline
