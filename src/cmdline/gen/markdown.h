// A command reference in Markdown written from a command tree, for readers of the
// repository: a contents list, then every visible command with its usage and arguments.
#pragma once

#include <string>

#include "cmdline/command.h"

namespace cmdline::gen {

/// The reference of `root` and of every visible command below it.
[[nodiscard]] std::string markdown_reference(const Command& root);

}  // namespace cmdline::gen
