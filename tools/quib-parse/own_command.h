// The inspector's own command line, declared with the engine: quib-parse parses its
// leading options with it, and quib-gen writes its manual page and completions from it.
#pragma once

#include "cmdline/command.h"

namespace inspect {

/// A newly built tree of quib-parse's own options.
[[nodiscard]] cmdline::Command own_command();

}  // namespace inspect
