// A command reference in Markdown written from a command tree, for readers of the
// repository: a contents list, then every visible command with its usage and arguments.
#pragma once

#include <string>

#include <quib/cmdline/command.h>

namespace quib::pages {

/// The reference of `root` and of every visible command below it.
[[nodiscard]] std::string markdown_reference(const cmdline::Command& root);

}  // namespace quib::pages
