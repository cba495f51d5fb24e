// The compatibility check of two grammar snapshots: each difference, classed by whether
// a caller written against the old grammar (a script, a hook) keeps working.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace cmdline::gen {

/// Whether a difference can break an existing caller.
enum class Compat : std::uint8_t { Compatible, Breaking };

/// One difference between two snapshots.
struct Change {
  Compat compat = Compat::Compatible;
  std::string where;  ///< the command path and argument, such as "quib list --all"
  std::string what;   ///< what changed, in words
};

/// Every difference from `before` to `after`, in tree order.
[[nodiscard]] std::vector<Change> compare_snapshots(const nlohmann::ordered_json& before,
                                                    const nlohmann::ordered_json& after);

}  // namespace cmdline::gen
