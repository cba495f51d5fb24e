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

/// A zsh completion function file (`#compdef` + body) for `root.name()`, to be saved
/// under the name `zsh_completion_file(root)` in a folder of `fpath`.
[[nodiscard]] std::string zsh_completion(const Command& root);

/// The file name zsh's function for `root.name()` must have: "_" and the name, each
/// character that shell syntax would read replaced by "_" ("_quib", "_my_prog").
[[nodiscard]] std::string zsh_completion_file(const Command& root);

/// A fish completion file for `root.name()`.
[[nodiscard]] std::string fish_completion(const Command& root);

}  // namespace quib::cmdline
