// The checks of one command level after its words are read.
#include "cmdline/validate.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cmdline/kept_apart.h"
#include "cmdline/render.h"
#include "cmdline/word_rules.h"

namespace quib::cmdline::detail {
namespace {

constexpr std::size_t none = static_cast<std::size_t>(-1);

std::size_t index_of(std::span<const Arg> args, std::string_view id) noexcept {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i].id() == id) return i;
  }
  return none;
}

/// Of all pairs that may not stand together, the one completed first from the left is
/// reported, naming its later word first: the arguments are taken in the order of their
/// first words (by declaration within one word), each asked against those before it.
std::optional<Refusal> check_conflicts(const Command& command, std::span<const ArgState> state) {
  const std::span<const Arg> args = command.get_args();
  const bool apart_rules = command.get_group() != nullptr && !command.get_group()->is_multiple();
  if (!apart_rules && std::none_of(args.begin(), args.end(),
                                   [](const Arg& a) { return !a.get_conflicts().empty() || a.is_exclusive(); })) {
    return std::nullopt;
  }
  std::vector<std::size_t> order;
  for (std::size_t a = 0; a < args.size(); ++a) {
    if (state[a].seen) order.push_back(a);
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t x, std::size_t y) { return state[x].first < state[y].first; });
  const KeptApart<Command> apart(command);
  std::vector<bool> given(args.size(), false);
  for (const std::size_t later : order) {
    const std::size_t earlier = kept_apart_from(apart, later, given);
    if (earlier < args.size()) {
      return Refusal{.reason = Reason::Conflict,
                     .kind = ErrorKind::ArgumentConflict,
                     .word = state[later].first,
                     .arguments = {arg_label(args[later]), arg_label(args[earlier])}};
    }
    given[later] = true;
  }
  return std::nullopt;
}

/// Which arguments (by index) an argument given needs, and at the end whether one needs
/// the command's group; empty when none needs any. A needed id that names an argument
/// names it, not the group.
std::vector<bool> needed_args(const Command& command, std::span<const ArgState> state) {
  const std::span<const Arg> args = command.get_args();
  std::vector<bool> needed;
  if (std::all_of(args.begin(), args.end(), [](const Arg& a) { return a.get_needs().empty(); })) return needed;
  needed.assign(args.size() + 1, false);
  const ArgGroup* group = command.get_group();
  for (std::size_t a = 0; a < args.size(); ++a) {
    if (!state[a].seen) continue;
    for (const std::string_view id : args[a].get_needs()) {
      if (const std::size_t n = index_of(args, id); n != none) {
        needed[n] = true;
      } else if (group != nullptr && group->id() == id) {
        needed[args.size()] = true;
      }
    }
  }
  return needed;
}

/// Required arguments, and those an argument given needs, in declaration order; then the
/// group's choice when the group is required or needed and none of its members is given.
std::optional<Refusal> check_required(const Command& command, std::span<const ArgState> state) {
  const std::span<const Arg> args = command.get_args();
  std::vector<std::string> labels;
  const std::vector<bool> needed = needed_args(command, state);
  const auto is_needed = [&needed](std::size_t a) { return a < needed.size() && needed[a]; };
  for (std::size_t a = 0; a < args.size(); ++a) {
    if ((!args[a].is_required() && !is_needed(a)) || state[a].seen) continue;
    labels.push_back(arg_label(args[a]));
  }
  if (const ArgGroup* group = command.get_group();
      group != nullptr && (group->is_required() || is_needed(args.size()))) {
    const auto members = group->get_members();
    const bool any = std::any_of(members.begin(), members.end(), [&](std::string_view id) {
      const std::size_t m = index_of(args, id);
      return m != none && state[m].seen;
    });
    if (!any && !members.empty()) {
      std::string choice = "<";
      bool first = true;
      for (const std::string_view id : members) {
        const std::size_t m = index_of(args, id);
        if (m == none) continue;
        if (!first) choice += '|';
        first = false;
        choice += arg_label(args[m]);
      }
      choice += '>';
      labels.push_back(std::move(choice));
    }
  }
  if (labels.empty()) return std::nullopt;
  return Refusal{
      .reason = Reason::MissingRequired, .kind = ErrorKind::MissingRequiredArgument, .arguments = std::move(labels)};
}

}  // namespace

std::optional<Refusal> validate_level(const Command& command, std::span<const ArgState> state, bool command_chosen) {
  if (auto refusal = check_conflicts(command, state)) return refusal;
  if (auto refusal = check_required(command, state)) return refusal;
  if (!command_chosen && command.is_subcommand_required()) {
    return Refusal{.reason = Reason::MissingSubcommand, .kind = ErrorKind::MissingSubcommand};
  }
  return std::nullopt;
}

}  // namespace quib::cmdline::detail
