// The parse entry of the engine: an argument vector against a command tree.
#pragma once

#include <quib/cmdline/cxx_standard.h>

#include <memory>
#include <span>
#include <string>

#include <quib/cmdline/command.h>
#include <quib/cmdline/error.h>
#include <quib/cmdline/matches.h>

namespace quib::cmdline {

/// Reads `arguments` against `command`. The first element is the program name and is
/// not read. Returns the matches, or the ParseError (already completed) that refuses
/// the line; help and version requests come back as errors of the display kinds. A
/// refusal's text is rendered when it is printed or asked for, for the stream it goes to.
/// Never prints, never exits, never throws for anything a user can type.
[[nodiscard]] Result<Matches> parse(const Command& command, std::span<const std::string> arguments);

/// The same over a tree held by shared ownership: a refusal then shares the tree and
/// copies no command of it (one built for this parse alone, as a grammar's entry builds
/// its tree, costs its refusals nothing).
[[nodiscard]] Result<Matches> parse(const std::shared_ptr<const Command>& command,
                                    std::span<const std::string> arguments);

}  // namespace quib::cmdline
