// The escaped code points as sorted ranges, written at build time by escape_table_gen.
#include "cmdline/escaped_code_points.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace quib::cmdline::detail {

namespace {

struct CodePointRange {
  std::uint32_t first;
  std::uint32_t last;
};

constexpr auto escaped_ranges = std::to_array<CodePointRange>({
#include "escaped_ranges.inc"
});

// The lookup below needs ranges that are ascending, non-empty and apart.
constexpr bool well_ordered(const auto& ranges) {
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    if (ranges[i].first > ranges[i].last) return false;
    if (i > 0 && ranges[i - 1].last >= ranges[i].first) return false;
  }
  return true;
}
static_assert(well_ordered(escaped_ranges), "escape_table_gen wrote ranges out of order");

}  // namespace

bool is_escaped_code_point(std::uint32_t code_point) noexcept {
  // The first range that ends at or after the code point is the only one that can hold it.
  const auto* const range = std::lower_bound(escaped_ranges.begin(), escaped_ranges.end(), code_point,
                                             [](const CodePointRange& r, std::uint32_t cp) { return r.last < cp; });
  return range != escaped_ranges.end() && range->first <= code_point;
}

}  // namespace quib::cmdline::detail
