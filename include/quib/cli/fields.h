// A record's fields as a tool that walks records sees them (the inspector's JSON form, a
// check that names a field): each field's name and where its value is, in declaration
// order. The views come from functions the library compiles, so their users need
// nothing of how the commands are declared.
#pragma once

#include <quib/cmdline/cxx_standard.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <quib/cli/commands.h>
#include <quib/cli/live_commands.h>

namespace quib::cli {

namespace detail {
template <bool Const, class T>
using FieldPointer = std::conditional_t<Const, const T*, T*>;

template <class T, class Variant>
inline constexpr bool is_alternative_of = false;
template <class T, class... Ts>
inline constexpr bool is_alternative_of<T, std::variant<Ts...>> = (std::is_same_v<T, Ts> || ...);
/// Whether T is one of the commands of the set (`Commands`, `LiveCommands`).
template <class T, class Set>
inline constexpr bool is_alternative = is_alternative_of<T, typename Set::Variant>;

template <bool Const, class Variant>
struct RecordPointerOf;
template <bool Const, class... Ts>
struct RecordPointerOf<Const, std::variant<Ts...>> {
  using type = std::variant<FieldPointer<Const, Ts>...>;
};
}  // namespace detail

/// A pointer to any one command of a set (`Commands`, `LiveCommands`), which costs nothing
/// to copy or destroy: a record's fields are viewed through it without copying the record.
template <bool Const, class Set>
using RecordPointer = typename detail::RecordPointerOf<Const, typename Set::Variant>::type;

/// A record of either command set: a top-level command or a command of the `live` group.
template <class T>
concept Record = detail::is_alternative<T, Commands> || detail::is_alternative<T, LiveCommands>;

/// Where one field's value is: one alternative per kind of value, and the `live` group
/// for the field of `Live` that holds it.
template <bool Const>
using BasicFieldValue =
    std::variant<detail::FieldPointer<Const, std::string>, detail::FieldPointer<Const, std::optional<std::string>>,
                 detail::FieldPointer<Const, bool>, detail::FieldPointer<Const, std::uint64_t>,
                 detail::FieldPointer<Const, std::optional<std::uint64_t>>, detail::FieldPointer<Const, std::uint32_t>,
                 detail::FieldPointer<Const, std::optional<std::filesystem::path>>,
                 detail::FieldPointer<Const, std::vector<std::string>>, detail::FieldPointer<Const, LiveCommands>>;

/// One field of a record: its name (also its argument id) and where its value is.
template <bool Const>
struct BasicFieldView {
  std::string_view name;
  BasicFieldValue<Const> value;
};

/// A record seen through its fields: the command's name and its fields in declaration order.
template <bool Const>
struct BasicRecordView {
  std::string_view name;
  std::vector<BasicFieldView<Const>> fields;
};

/// The fields of a record that is only read.
using RecordView = BasicRecordView<true>;
/// The fields of a record that may be written through the view.
using MutableRecordView = BasicRecordView<false>;

/// The fields of the command that `command` holds.
[[nodiscard]] RecordView fields_of(const Commands& command);
/// See fields_of(const Commands&).
[[nodiscard]] RecordView fields_of(const LiveCommands& command);
/// See fields_of(const Commands&).
[[nodiscard]] MutableRecordView fields_of(Commands& command);
/// See fields_of(const Commands&).
[[nodiscard]] MutableRecordView fields_of(LiveCommands& command);

/// The fields of the record `record` points to (never null).
[[nodiscard]] RecordView fields_of(RecordPointer<true, Commands> record);
/// See fields_of(RecordPointer<true, Commands>).
[[nodiscard]] RecordView fields_of(RecordPointer<true, LiveCommands> record);
/// See fields_of(RecordPointer<true, Commands>).
[[nodiscard]] MutableRecordView fields_of(RecordPointer<false, Commands> record);
/// See fields_of(RecordPointer<true, Commands>).
[[nodiscard]] MutableRecordView fields_of(RecordPointer<false, LiveCommands> record);

/// The command set a record belongs to.
template <Record T>
using SetOf = std::conditional_t<detail::is_alternative<T, Commands>, Commands, LiveCommands>;

/// The fields of one record.
template <Record T>
[[nodiscard]] RecordView fields_of(const T& record) {
  return fields_of(RecordPointer<true, SetOf<T>>(std::in_place_type<const T*>, &record));
}
/// See fields_of(const T&).
template <Record T>
[[nodiscard]] MutableRecordView fields_of(T& record) {
  return fields_of(RecordPointer<false, SetOf<T>>(std::in_place_type<T*>, &record));
}

}  // namespace quib::cli
