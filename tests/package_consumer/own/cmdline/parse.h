// The consumer's own cmdline/parse.h, beside its cli/ folder: a cmdline namespace of its
// own with a parse of its own.
#pragma once

#include "cli/commands.h"

namespace cmdline {

/// The program's own parse, of the same name as the engine's.
inline cli::List parse() { return {}; }

}  // namespace cmdline
