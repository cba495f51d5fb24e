// What the terminal code offers the engine beyond its public calls: the colour a refused
// line chose for itself.
#pragma once

#include <span>
#include <string>

#include <quib/cmdline/command.h>
#include <quib/cmdline/style.h>

namespace quib::cmdline::detail {

/// The colour choice the leading options of `args` make with the colour option of `root`
/// (`Arg::chooses_color`); Auto when there is none, or its value is no choice.
[[nodiscard]] ColorChoice leading_color_choice(const Command& root, std::span<const std::string> args) noexcept;

}  // namespace quib::cmdline::detail
