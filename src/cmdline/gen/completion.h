// Shell completion scripts written from a command tree, one function per shell. The
// scripts behave alike: command words at each level, options of the command being
// typed, file names only where a value is a path.
#pragma once

#include <string>

#include "cmdline/command.h"

namespace cmdline::gen {

/// A bash completion script for the program `root.name()`, loadable by bash-completion.
[[nodiscard]] std::string bash_completion(const Command& root);

/// A zsh completion function file (`#compdef` + body) for `root.name()`.
[[nodiscard]] std::string zsh_completion(const Command& root);

/// A fish completion file for `root.name()`.
[[nodiscard]] std::string fish_completion(const Command& root);

}  // namespace cmdline::gen
