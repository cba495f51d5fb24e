// A snapshot of a whole command tree as JSON, hidden commands and aliases included and
// marked, every property of every command and argument, in a stable order: committed,
// it shows in review what a change does to the command line.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "cmdline/command.h"

namespace cmdline::gen {

/// The snapshot of `root` as a JSON value with its keys in a fixed order.
[[nodiscard]] nlohmann::ordered_json snapshot(const Command& root);

/// The snapshot as text: indented, one property per line, ending with a line break.
[[nodiscard]] std::string snapshot_text(const Command& root);

}  // namespace cmdline::gen
