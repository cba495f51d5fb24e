#include "completion.h"

namespace cmdline::gen {

std::string zsh_completion(const Command& /*root*/) { return {}; }  // TODO(gen): write it

}  // namespace cmdline::gen
