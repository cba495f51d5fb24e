// The values only the running tool knows, offered in completion: one function per
// source the grammar declares, registered under its name. Apart from `main` so that the
// tool's tests can hold the registry to the grammar (quib::cmdline::source_faults).
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <quib/cmdline/complete.h>

namespace quib_example {

/// The `perch` source: the perch and agent ids that exist.
std::vector<quib::cmdline::Candidate> perches(std::string_view current, std::span<const std::string> before);

/// Every source the tool registers, under the names its grammar declares.
inline std::array<quib::cmdline::NamedSource, 1> value_sources() { return {{{"perch", perches}}}; }

}  // namespace quib_example
