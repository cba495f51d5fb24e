// The inspector's own command line, declared with the engine: quib-parse parses its
// leading options with it, and quib-gen writes its manual page and completions from it.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include <quib/cmdline/command.h>

namespace quib_parse {

/// A newly built tree of quib-parse's own options.
[[nodiscard]] quib::cmdline::Command own_command();

/// Where the leading options of `args` (`args[0]` is the program name) end: at the first
/// word that is no option of `own`'s, nor one of the engine's built-in help and version
/// options `own` keeps, each word read as the engine reads it (`--name=VALUE`, grouped
/// short flags). An option that takes a value and has none in its word takes the next.
[[nodiscard]] std::size_t own_options_end(const quib::cmdline::Command& own, std::span<const std::string> args);

}  // namespace quib_parse
