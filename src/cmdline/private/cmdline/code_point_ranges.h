// Sets of code points as sorted ranges, the form the build-time tables are written in
// (tools/escape-table), and the one lookup every such table is asked with.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace quib::cmdline::detail {

/// The code points from `first` to `last`, both included.
struct CodePointRange {
  std::uint32_t first;
  std::uint32_t last;
};

/// Whether the ranges are ascending, non-empty and apart, as `in_ranges` needs them.
constexpr bool well_ordered(std::span<const CodePointRange> ranges) noexcept {
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    if (ranges[i].first > ranges[i].last) return false;
    if (i > 0 && ranges[i - 1].last >= ranges[i].first) return false;
  }
  return true;
}

/// Whether `code_point` is in one of the well-ordered `ranges`.
constexpr bool in_ranges(std::span<const CodePointRange> ranges, std::uint32_t code_point) noexcept {
  // The first range that ends at or after the code point is the only one that can hold it.
  const auto range = std::lower_bound(ranges.begin(), ranges.end(), code_point,
                                      [](const CodePointRange& r, std::uint32_t cp) { return r.last < cp; });
  return range != ranges.end() && range->first <= code_point;
}

}  // namespace quib::cmdline::detail
