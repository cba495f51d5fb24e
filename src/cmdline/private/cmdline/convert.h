// Conversion of one word to the value type declared for its argument.
#pragma once

#include <cstdint>
#include <string_view>

#include <quib/cmdline/error.h>
#include <quib/cmdline/value.h>

namespace quib::cmdline::detail {

/// Why a word was refused by its value type.
enum class ConvertFault : std::uint8_t {
  None,
  InvalidUtf8,   ///< text that is not well-formed UTF-8
  EmptyValue,    ///< an empty path
  EmptyNumber,   ///< an empty word for a number
  InvalidDigit,  ///< a number word with anything but ASCII digits
  TooLarge,      ///< a number word beyond the type's range
};

/// The converted value, or the fault that refused the word.
struct Conversion {
  ConvertFault fault = ConvertFault::None;
  Value value;
};

/// Converts `word` to `type`. A Flag converts nothing and gives true.
[[nodiscard]] Conversion convert(ValueType type, std::string_view word);

/// The error kind a fault is reported as.
[[nodiscard]] ErrorKind fault_kind(ConvertFault fault) noexcept;

/// The reason shown after "invalid value '...' for '...': " (numbers only).
[[nodiscard]] std::string_view fault_reason(ConvertFault fault) noexcept;

}  // namespace quib::cmdline::detail
