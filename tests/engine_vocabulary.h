// The few names and defaults from which the engine fuzz target declares its random
// command trees. Few on purpose: random trees then reuse names, so that words often
// select commands and options, and the declaration checks get to refuse clashes.
#pragma once

#include <array>
#include <string_view>

namespace fuzz::engine {

/// Argument ids, also their long names; the k-th argument of a command takes the k-th.
inline constexpr std::array<std::string_view, 5> arg_ids{"a", "b", "c", "dd", "e-e"};
/// Short names, some of them the engine's own help and version letters.
inline constexpr std::array<char, 4> short_names{'a', 'b', 'h', 'V'};
/// Command words, `help` among them (the checks refuse a command that hides it).
inline constexpr std::array<std::string_view, 5> command_words{"run", "go", "x", "help", "run-all"};
/// Defaults, valid for some value types and not for others.
inline constexpr std::array<std::string_view, 6> defaults{"", "0", "7", "x", "-d", "18446744073709551616"};

}  // namespace fuzz::engine
