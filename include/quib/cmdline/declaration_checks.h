// Checks of a declared command tree itself, not of a command line: declarations the parser
// would read ambiguously, or in part never. Not on the parse path: a grammar's tests, its
// generators and its release gate ask them of the whole tree.
#pragma once

#include <quib/cmdline/cxx_standard.h>

#include <string>
#include <vector>

#include <quib/cmdline/command.h>

namespace quib::cmdline {

/// One fault of a declared tree: the command it is in and what is wrong.
struct DeclarationFault {
  std::string path;  ///< the command's words from the root, such as "quib live start"
  std::string what;  ///< such as "two arguments with id 'to'"

  /// "PATH: WHAT".
  [[nodiscard]] std::string text() const { return path + ": " + what; }
  bool operator==(const DeclarationFault&) const = default;
};

/// Every fault of the declarations of `root` and the commands below it, in tree order:
/// two arguments with one id or one name; a name that hides the built-in help or version
/// flag; a positional the parser can never reach (after a list, which takes every word
/// left) or that is a flag; a required positional after an optional one; an option
/// declared as a list; a default on a flag or a required argument, or one its type
/// refuses; conflicts, needs and group members that name no argument (a need may name the
/// group); an argument that can never be given (it needs one it is kept apart from, or
/// stands alone beside a required one); allowed values its type or value rule refuses,
/// given twice, on a flag, or without the default among them; a value rule on a flag, or
/// one that refuses the default; a colour choice below the root, without a long
/// name, or allowing other words than auto, always and never; a word that an earlier
/// command of the same parent (hidden or not), or the built-in `help`, already takes (the
/// parser takes the first command that answers to a word); a command word that reads as an
/// option; a command required where none is declared; a tool name (`tool_name`, in
/// <quib/cmdline/agents.h>) that the Model Context Protocol does not allow or that two
/// tools would share, or a tool property that a command above declares too. Empty when the
/// tree is sound.
[[nodiscard]] std::vector<DeclarationFault> declaration_faults(const Command& root);

}  // namespace quib::cmdline
