#include "snapshot.h"

namespace cmdline::gen {

nlohmann::ordered_json snapshot(const Command& /*root*/) { return {}; }  // TODO(gen)

std::string snapshot_text(const Command& root) { return snapshot(root).dump(2) + '\n'; }

}  // namespace cmdline::gen
