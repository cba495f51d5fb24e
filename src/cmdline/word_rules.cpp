// Whether an argument may still be given beside those given before it: the rule the
// parser refuses conflicts and groups by, asked by every part that must agree with it.
#include "cmdline/word_rules.h"

#include <algorithm>

namespace quib::cmdline::detail {
namespace {

std::size_t index_of(std::span<const Arg> args, std::string_view id) noexcept {
  const auto it = std::find_if(args.begin(), args.end(), [id](const Arg& a) { return a.id() == id; });
  return static_cast<std::size_t>(it - args.begin());
}

}  // namespace

std::vector<std::size_t> kept_apart(const Command& command, std::size_t i) {
  const std::span<const Arg> args = command.get_args();
  const Arg& arg = args[i];
  std::vector<std::size_t> out;
  const auto add = [&](std::size_t j) {
    if (j < args.size() && j != i && std::find(out.begin(), out.end(), j) == out.end()) out.push_back(j);
  };
  for (const std::string_view id : arg.get_conflicts()) add(index_of(args, id));
  for (std::size_t j = 0; j < args.size(); ++j) {
    const auto theirs = args[j].get_conflicts();
    if (std::find(theirs.begin(), theirs.end(), arg.id()) != theirs.end()) add(j);
  }
  if (const ArgGroup* group = command.get_group(); group != nullptr && !group->is_multiple()) {
    const auto members = group->get_members();
    if (std::find(members.begin(), members.end(), arg.id()) != members.end()) {
      for (const std::string_view id : members) add(index_of(args, id));
    }
  }
  return out;
}

std::size_t kept_apart_from(const Command& command, std::size_t i, const std::vector<bool>& given) {
  for (const std::size_t j : kept_apart(command, i)) {
    if (given[j]) return j;
  }
  return command.get_args().size();
}

bool may_still_give(const Command& command, std::size_t i, const std::vector<bool>& given) {
  if (given[i] && !may_repeat(command.get_args()[i])) return false;
  return kept_apart_from(command, i, given) == command.get_args().size();
}

}  // namespace quib::cmdline::detail
