// What the parser checks of one command level once its words are read: arguments that
// may not stand together, required and needed arguments, the required group's choice
// and the missing command, each from the record of what was given, never by reading
// the words again.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include <quib/cmdline/command.h>

#include "cmdline/message.h"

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

}  // namespace quib::cmdline::detail
