// How close a typed word is to the words it may have meant.
#include "cmdline/suggest.h"

#include <algorithm>
#include <array>
#include <vector>

namespace quib::cmdline::detail {
namespace {

// ASCII case only, as the distance promises, and without the C library's locale.
constexpr char fold(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_case(std::string_view a, std::string_view b) noexcept {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return fold(x) == fold(y); });
}

}  // namespace

std::size_t edit_distance(std::string_view a, std::string_view b, std::size_t limit) {
  // Three rows of the table: the one two back (for a swap), the last, the one being made.
  // The words a command line offers are short, and their rows fit on the stack.
  constexpr std::size_t on_stack = 32;
  std::array<std::size_t, 3 * on_stack> small{};
  std::vector<std::size_t> large;
  std::size_t* rows = small.data();
  const std::size_t width = b.size() + 1;
  if (width > on_stack) {
    large.resize(3 * width);
    rows = large.data();
  }
  std::size_t* before = rows;
  std::size_t* prev = rows + width;
  std::size_t* cur = rows + 2 * width;
  for (std::size_t j = 0; j <= b.size(); ++j) prev[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    cur[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = fold(a[i - 1]) == fold(b[j - 1]) ? 0 : 1;
      cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + cost});
      if (i > 1 && j > 1 && fold(a[i - 1]) == fold(b[j - 2]) && fold(a[i - 2]) == fold(b[j - 1])) {
        cur[j] = std::min(cur[j], before[j - 2] + 1);
      }
    }
    // Once two rows in a row are past the limit, every later cell is too: each is one edit
    // more than a cell of the row above, or of the row two above for a swap, or no less
    // than the cell diagonally above.
    const std::size_t least = *std::min_element(cur, cur + width);
    if (least > limit && std::min(least, *std::min_element(prev, prev + width)) > limit - 1) return limit + 1;
    std::swap(before, prev);
    std::swap(prev, cur);
  }
  return prev[b.size()];
}

std::size_t closeness(std::string_view typed, std::string_view candidate) {
  if (typed.empty() || candidate.empty()) return no_suggestion;
  if (equal_ignoring_case(typed, candidate)) return 0;
  if (candidate.starts_with(typed)) return 1;
  const std::size_t gap =
      typed.size() > candidate.size() ? typed.size() - candidate.size() : candidate.size() - typed.size();
  if (gap > 2) return no_suggestion;  // the distance is at least the gap; skips long words cheaply
  const std::size_t d = edit_distance(typed, candidate, 2);
  return d <= 2 && 2 * d < candidate.size() ? d : no_suggestion;
}

}  // namespace quib::cmdline::detail
