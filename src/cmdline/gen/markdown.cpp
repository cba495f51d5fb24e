#include "markdown.h"

namespace cmdline::gen {

std::string markdown_reference(const Command& /*root*/) { return {}; }  // TODO(gen)

}  // namespace cmdline::gen
