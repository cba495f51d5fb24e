#include "completion.h"

namespace cmdline::gen {

std::string bash_completion(const Command& /*root*/) { return {}; }  // TODO(gen): write it

}  // namespace cmdline::gen
