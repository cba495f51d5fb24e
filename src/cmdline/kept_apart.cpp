// Whether an argument may still be given beside those given before it: the rule the
// parser refuses conflicts, groups and arguments that stand alone by.
#include "cmdline/kept_apart.h"

#include <algorithm>

namespace quib::cmdline::detail {

std::vector<std::size_t> kept_apart(const KeptApart<Command>& apart, std::size_t i) {
  std::vector<std::size_t> out;
  apart.each(i, [&out](std::size_t j, Apart /*why*/) {
    if (std::find(out.begin(), out.end(), j) == out.end()) out.push_back(j);
  });
  return out;
}

std::vector<std::size_t> kept_apart(const Command& command, std::size_t i) {
  return kept_apart(KeptApart<Command>(command), i);
}

std::size_t kept_apart_from(const KeptApart<Command>& apart, std::size_t i, const std::vector<bool>& given) {
  for (const std::size_t j : kept_apart(apart, i)) {
    if (given[j]) return j;
  }
  return apart.size();
}

std::size_t kept_apart_from(const Command& command, std::size_t i, const std::vector<bool>& given) {
  return kept_apart_from(KeptApart<Command>(command), i, given);
}

bool may_still_give(const Command& command, std::size_t i, const std::vector<bool>& given) {
  if (given[i] && !may_repeat(command.get_args()[i])) return false;
  return kept_apart_from(command, i, given) == command.get_args().size();
}

}  // namespace quib::cmdline::detail
