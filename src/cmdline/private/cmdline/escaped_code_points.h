// Which non-ASCII code points a quoted text writes as escapes. The set comes from ICU's
// character properties, compiled into a table when the library is built.
#pragma once

#include <cstdint>

namespace quib::cmdline::detail {

/// True when `code_point` (at or above U+0080) would not show as itself on one line: a
/// control, format, surrogate, private-use or unassigned code point, a separator, or a
/// mark that joins the character before it.
[[nodiscard]] bool is_escaped_code_point(std::uint32_t code_point) noexcept;

}  // namespace quib::cmdline::detail
