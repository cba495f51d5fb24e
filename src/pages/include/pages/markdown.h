// A command reference in Markdown written from a command tree, for readers of the
// repository: a contents list, then every visible command with its usage and arguments,
// and, where the program says what its code gets from a parse, each command's record.
#pragma once

#include <span>
#include <string>
#include <vector>

#include <quib/cmdline/command.h>

namespace quib::pages {

/// A member of a command's record, as the program's code declares it.
struct RecordField {
  std::string id;      ///< the argument whose value it holds, by id; or none of the command's
  std::string member;  ///< the member's name
  std::string type;    ///< its C++ type, as the program's code writes it
};

/// The record one command parses into, in terms of the program's code: the tree knows
/// nothing of the types a program extracts its matches into, so the program says.
struct CommandRecord {
  std::string words;  ///< the command's words after the program's name ("live start"); empty for the root
  std::string type;   ///< the record's C++ type
  std::vector<RecordField> fields;
};

/// The reference of `root` and of every visible command below it. A command that
/// `records` names gets its record type, and each of its arguments the member holding
/// it with that member's type (a member that holds no argument is named beside the type).
[[nodiscard]] std::string markdown_reference(const cmdline::Command& root, std::span<const CommandRecord> records = {});

}  // namespace quib::pages
