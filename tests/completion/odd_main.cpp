// The completion tests' program "odd": answers completion for the odd tree, and does
// nothing else. It answers to the variable of the name it is called by, so that one
// program stands in for programs of any name (a link "my prog" to it reads
// MY_PROG_COMPLETE).
#include <array>
#include <string_view>

#include <quib/cmdline/complete.h>
#include "odd_tree.h"

int main(int argc, char** argv) {
  std::string_view name = argc > 0 ? argv[0] : "odd";
  name.remove_prefix(name.rfind('/') + 1);
  const std::array<quib::cmdline::NamedSource, 1> sources{{{"awkward", odd::awkward}}};
  quib::cmdline::complete_if_requested(name, argc, argv, odd::tree, sources);
  return 0;
}
