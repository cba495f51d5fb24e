// The escaped code points as sorted ranges, written at build time by escape_table_gen.
#include "cmdline/escaped_code_points.h"

#include <array>

#include "cmdline/code_point_ranges.h"

namespace quib::cmdline::detail {
namespace {

constexpr auto escaped_ranges = std::to_array<CodePointRange>({
#include "escaped_ranges.inc"
});
static_assert(well_ordered(escaped_ranges), "escape_table_gen wrote ranges out of order");

}  // namespace

bool is_escaped_code_point(std::uint32_t code_point) noexcept { return in_ranges(escaped_ranges, code_point); }

}  // namespace quib::cmdline::detail
