// The conversion of one word to the value type declared for its argument.
#include "cmdline/convert.h"

#include <filesystem>
#include <limits>
#include <string>

#include <quib/cmdline/native.h>

#include "cmdline/utf8.h"

namespace quib::cmdline::detail {
namespace {

/// Reads ASCII decimal digits only, so that signs, spaces and hex are refused; every
/// byte is checked before the range so that a bad digit is named as such even in a
/// number that would also be too large.
ConvertFault parse_unsigned(std::string_view word, std::uint64_t max, std::uint64_t& out) noexcept {
  if (word.empty()) return ConvertFault::EmptyNumber;
  for (const char c : word) {
    if (c < '0' || c > '9') return ConvertFault::InvalidDigit;
  }
  std::uint64_t v = 0;
  for (const char c : word) {
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (v > (max - digit) / 10) return ConvertFault::TooLarge;
    v = v * 10 + digit;
  }
  out = v;
  return ConvertFault::None;
}

}  // namespace

Conversion convert(ValueType type, std::string_view word) {
  Conversion out;
  switch (type) {
    case ValueType::Text:
      if (!is_valid_utf8(word)) {
        out.fault = ConvertFault::InvalidUtf8;
      } else {
        out.value.emplace<std::string>(word);
      }
      break;
    case ValueType::U64: {
      std::uint64_t v = 0;
      out.fault = parse_unsigned(word, std::numeric_limits<std::uint64_t>::max(), v);
      if (out.fault == ConvertFault::None) out.value.emplace<std::uint64_t>(v);
      break;
    }
    case ValueType::U32: {
      std::uint64_t v = 0;
      out.fault = parse_unsigned(word, std::numeric_limits<std::uint32_t>::max(), v);
      if (out.fault == ConvertFault::None) out.value.emplace<std::uint32_t>(static_cast<std::uint32_t>(v));
      break;
    }
    case ValueType::Path:
      if (word.empty()) {
        out.fault = ConvertFault::EmptyValue;
      } else {
        out.value.emplace<std::filesystem::path>(path_from_utf8(word));
      }
      break;
    case ValueType::Flag:
      out.value.emplace<bool>(true);
      break;
  }
  return out;
}

ErrorKind fault_kind(ConvertFault fault) noexcept {
  switch (fault) {
    case ConvertFault::InvalidUtf8:
      return ErrorKind::InvalidUtf8;
    case ConvertFault::EmptyValue:
      return ErrorKind::InvalidValue;
    case ConvertFault::None:
    case ConvertFault::EmptyNumber:
    case ConvertFault::InvalidDigit:
    case ConvertFault::TooLarge:
      break;
  }
  return ErrorKind::ValueValidation;
}

std::string_view fault_reason(ConvertFault fault) noexcept {
  switch (fault) {
    case ConvertFault::EmptyNumber:
      return "cannot parse integer from empty string";
    case ConvertFault::InvalidDigit:
      return "invalid digit found in string";
    case ConvertFault::TooLarge:
      return "number too large to fit in target type";
    case ConvertFault::None:
    case ConvertFault::InvalidUtf8:
    case ConvertFault::EmptyValue:
      break;
  }
  return {};
}

}  // namespace quib::cmdline::detail
