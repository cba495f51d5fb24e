#include "man.h"

namespace cmdline::gen {

std::vector<ManPage> man_pages(const Command& /*root*/, const ManOptions& /*options*/) { return {}; }  // TODO(gen)

}  // namespace cmdline::gen
