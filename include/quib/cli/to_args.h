// The way back from a record to a command line: the canonical words that parse_args
// reads as that same record, derived from the same command descriptions.
#pragma once

#include <quib/cmdline/cxx_standard.h>

#include <string>
#include <vector>

#include <quib/cli/commands.h>
#include <quib/cmdline/error.h>

namespace quib::cli {

/// The canonical command line of `record`, program name ("quib") first, such that
/// `parse_args` of the words gives back a record equal to `record`.
///
/// The words: the command's own word (never an alias), then its fields in declaration
/// order. A field is left out when leaving it out gives the same value (a false flag,
/// an absent optional, an empty list, a value whose word equals its default) unless a
/// later positional is written, which needs every positional before it. Options are
/// written `--long-name VALUE`, or `--long-name=VALUE` when the value begins with a
/// hyphen (the engine never takes a hyphen word as a separate value). Before the first
/// positional that begins with a hyphen stands `--`; options declared after that point
/// move ahead of the `--` (or of a list's first word), in their order, since no option
/// is read after either. Numbers are plain decimal digits.
///
/// A record that no command line gives is refused with a plain (not completed) error:
/// - no command: MissingSubcommand;
/// - a text that is not valid UTF-8: InvalidUtf8 (a path may hold any bytes);
/// - an empty path: InvalidValue;
/// - an absent optional positional or an empty list before a written positional:
///   MissingRequiredArgument (no quib command has such a positional before another
///   today; this guards a command that adds one);
/// - two fields given together that the grammar declares in conflict (`list --all
///   --offline`): ArgumentConflict.
/// The message names the command and the field.
[[nodiscard]] cmdline::Result<std::vector<std::string>> to_args(const Cli& record);

/// The canonical command line of one top-level command; see `to_args(const Cli&)`.
[[nodiscard]] cmdline::Result<std::vector<std::string>> to_args(const Commands& command);

}  // namespace quib::cli
