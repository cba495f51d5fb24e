#include "compat.h"

namespace cmdline::gen {

std::vector<Change> compare_snapshots(const nlohmann::ordered_json& /*before*/,
                                      const nlohmann::ordered_json& /*after*/) {
  return {};  // TODO(gen)
}

}  // namespace cmdline::gen
