// The one rule of "did you mean": how close a typed word is to a word it may have meant,
// and the closest of several. The parser's tips ask it, and so may any part that suggests
// a word (an agent's unknown tool, say).
#pragma once

#include <cstddef>
#include <string_view>

namespace quib::cmdline::detail {

/// What closeness gives a candidate too far to be worth suggesting.
inline constexpr std::size_t no_suggestion = static_cast<std::size_t>(-1);

/// Edit distance that counts a swap of two neighbours as one edit, ignoring ASCII case;
/// past `limit`, some number above it (the search stops once no cell can come back under
/// it), as a caller that wants close words only asks.
[[nodiscard]] std::size_t edit_distance(std::string_view a, std::string_view b,
                                        std::size_t limit = static_cast<std::size_t>(-1) - 1);

/// How close `candidate` is to what was typed (lower is closer), or no_suggestion when it
/// is too far to be worth suggesting. Short words need closer matches, so that "x" does
/// not suggest "ls".
[[nodiscard]] std::size_t closeness(std::string_view typed, std::string_view candidate);

/// Keeps the closest candidate offered; earlier candidates win ties.
struct Suggestion {
  std::string_view word;
  std::size_t score = no_suggestion;
  void offer(std::string_view typed, std::string_view candidate) {
    const std::size_t s = closeness(typed, candidate);
    if (s < score) {
      score = s;
      word = candidate;
    }
  }
};

}  // namespace quib::cmdline::detail
