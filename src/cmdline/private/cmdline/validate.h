// What the parser checks of one command level once its words are read: arguments that
// may not stand together, required and needed arguments, the required group's choice
// and the missing command, each from the record of what was given, never by reading
// the words again.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>

#include <quib/cmdline/command.h>

#include "cmdline/message.h"
#include "cmdline/word_rules.h"

namespace quib::cmdline::detail {

/// What is known of one argument of the level being read.
struct ArgState {
  std::size_t first = 0;  ///< index of the word of its first occurrence
  bool seen = false;
};

/// The first rule the level's arguments `state` (by index of `command`'s arguments)
/// break, in this order: a conflict, then what is required or needed, then a missing
/// command when `command_chosen` is false and the command requires one; none when the
/// level stands.
[[nodiscard]] std::optional<Refusal> validate_level(const Command& command, std::span<const ArgState> state,
                                                    bool command_chosen);

/// Whether the validator refuses `command` given alone, nothing after its word, for
/// something missing (help when bare aside): a required argument, a required group with
/// members, or a required command. validate_level's verdict on a level given nothing, over
/// any command-like type (CommandShape).
template <class C>
[[nodiscard]] bool refuses_bare(const C& command) {
  using Shape = CommandShape<C>;
  const auto& args = Shape::args(command);
  return Shape::command_required(command) ||
         std::any_of(args.begin(), args.end(), [](const auto& a) { return Shape::required(a); }) ||
         (Shape::group_required(command) && !Shape::members(command).empty());
}

}  // namespace quib::cmdline::detail
