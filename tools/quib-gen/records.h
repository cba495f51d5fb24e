// What quib's code gets from a parse of each command, for the reference: the record type
// and each field's name and C++ type, read from the grammar's own field views, which
// the pages library takes as plain values (it knows nothing of the grammar).
#pragma once

#include <vector>

#include "pages/markdown.h"

namespace quib_gen {

/// The record of the root and of every command of quib, hidden ones too.
[[nodiscard]] std::vector<quib::pages::CommandRecord> quib_records();

}  // namespace quib_gen
