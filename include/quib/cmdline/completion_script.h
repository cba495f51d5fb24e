// Shell completion scripts for a program that answers completion itself
// (cmdline/complete.h): each script only hands the words on the line to the program and
// puts its reply on the line, quoted for its shell. A script needs nothing of the tree
// but the program's name, so a grammar change never calls for a new one.
#pragma once

#include <string>

#include <quib/cmdline/command.h>

namespace quib::cmdline {

/// A bash completion script for the program `root.name()`, loadable by bash-completion.
[[nodiscard]] std::string bash_completion(const Command& root);

/// A zsh completion function file (`#compdef` + body) for `root.name()`.
[[nodiscard]] std::string zsh_completion(const Command& root);

/// A fish completion file for `root.name()`.
[[nodiscard]] std::string fish_completion(const Command& root);

}  // namespace quib::cmdline
