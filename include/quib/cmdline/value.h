// The value types an argument can hold, one trait per C++ type.
#pragma once

#include <quib/cmdline/cxx_standard.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include <quib/cmdline/command.h>

namespace quib::cmdline {

/// A converted value; the alternative's index is the ValueType's number.
using Value = std::variant<std::string, std::uint64_t, std::uint32_t, std::filesystem::path, bool>;

/// Maps a C++ type to the ValueType it is stored as; unsupported types do not compile.
template <class T>
struct ValueTraits;

template <>
struct ValueTraits<std::string> {
  static constexpr ValueType type = ValueType::Text;
};
template <>
struct ValueTraits<std::uint64_t> {
  static constexpr ValueType type = ValueType::U64;
};
template <>
struct ValueTraits<std::uint32_t> {
  static constexpr ValueType type = ValueType::U32;
};
template <>
struct ValueTraits<std::filesystem::path> {
  static constexpr ValueType type = ValueType::Path;
};
template <>
struct ValueTraits<bool> {
  static constexpr ValueType type = ValueType::Flag;
};

/// A type that matches can hold.
template <class T>
concept Storable = requires {
  ValueTraits<T>::type;
};

/// Human name of a value type, for messages ("text", "u64", "u32", "path", "flag").
[[nodiscard]] std::string_view type_name(ValueType type) noexcept;

}  // namespace quib::cmdline
