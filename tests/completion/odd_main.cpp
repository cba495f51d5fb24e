// The completion tests' program "odd": answers completion for the odd tree, and does
// nothing else.
#include <array>

#include <quib/cmdline/complete.h>
#include "odd_tree.h"

int main(int argc, char** argv) {
  const std::array<quib::cmdline::NamedSource, 1> sources{{{"awkward", odd::awkward}}};
  quib::cmdline::complete_if_requested("odd", argc, argv, odd::tree, sources);
  return 0;
}
