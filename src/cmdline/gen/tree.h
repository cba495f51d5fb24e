// What every generator asks of a command tree: which commands a reader is shown, and
// the short form of a text for a menu. Hidden commands are skipped here, in one place.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "cmdline/command.h"

namespace cmdline::gen {

/// The commands of `command` a reader is shown, in declaration order: hidden ones left out.
[[nodiscard]] std::vector<const Command*> visible_subcommands(const Command& command);

/// The arguments of `command` a reader is shown, in declaration order: hidden ones left out.
[[nodiscard]] std::vector<const Arg*> visible_args(const Command& command);

/// The first sentence of `text`: up to the first ". ", without a final ".".
[[nodiscard]] std::string_view first_sentence(std::string_view text) noexcept;

}  // namespace cmdline::gen
