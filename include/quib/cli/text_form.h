// The one-line text form of quib records and of their field values, used in failure
// messages: `Ring { target: "target", from: None }`.
#pragma once

#include <quib/cmdline/cxx_standard.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <quib/cli/commands.h>
#include <quib/cli/fields.h>
#include <quib/cli/live_commands.h>

namespace quib::cli {

/// Writes a value's text form; one specialization per value type.
template <class T>
struct TextForm;

/// A type with a text form.
template <class T>
concept HasTextForm = requires(std::string& out, const T& v) {
  TextForm<T>::write(out, v);
};

/// Writes `text` in double quotes with the escapes of the text form.
void write_quoted(std::string& out, std::string_view text);

/// A text: quoted, with escapes.
template <>
struct TextForm<std::string> {
  static void write(std::string& out, const std::string& v) { write_quoted(out, v); }
};
/// A flag: `true` or `false`.
template <>
struct TextForm<bool> {
  static void write(std::string& out, bool v) { out += v ? "true" : "false"; }
};
/// An unsigned integer: decimal digits.
template <>
struct TextForm<std::uint64_t> {
  static void write(std::string& out, std::uint64_t v);
};
/// An unsigned 32-bit integer: decimal digits.
template <>
struct TextForm<std::uint32_t> {
  static void write(std::string& out, std::uint32_t v) { TextForm<std::uint64_t>::write(out, v); }
};
/// A path is written like a text; bytes that are not valid UTF-8 are written as `\xHH`.
template <>
struct TextForm<std::filesystem::path> {
  static void write(std::string& out, const std::filesystem::path& v);
};
/// An optional value: `Some(value)` or `None`.
template <HasTextForm T>
struct TextForm<std::optional<T>> {
  static void write(std::string& out, const std::optional<T>& v) {
    if (!v) {
      out += "None";
      return;
    }
    out += "Some(";
    TextForm<T>::write(out, *v);
    out += ')';
  }
};
/// A list: `[a, b]`, the empty list `[]`.
template <HasTextForm T>
struct TextForm<std::vector<T>> {
  static void write(std::string& out, const std::vector<T>& v) {
    out += '[';
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (i > 0) out += ", ";
      TextForm<T>::write(out, v[i]);
    }
    out += ']';
  }
};
/// A record seen through its fields: its name alone, or `Name { field: value, ... }`.
template <>
struct TextForm<RecordView> {
  static void write(std::string& out, const RecordView& record);
};

/// A command: its name alone, or `Name { field: value, ... }`, the fields in declaration order.
template <Record T>
struct TextForm<T> {
  static void write(std::string& out, const T& v) { TextForm<RecordView>::write(out, fields_of(v)); }
};

/// The two command sets are written by code compiled once, in text_form.cpp.
template <>
struct TextForm<LiveCommands> {
  static void write(std::string& out, const LiveCommands& v);
};
/// See TextForm<LiveCommands>.
template <>
struct TextForm<Commands> {
  static void write(std::string& out, const Commands& v);
};

/// Appends the text form of `value` to `out`.
template <HasTextForm T>
void write_text_form(std::string& out, const T& value) {
  TextForm<T>::write(out, value);
}

/// The text form of `value`: a command set, a command or a single field value.
template <HasTextForm T>
[[nodiscard]] std::string text_form(const T& value) {
  std::string out;
  TextForm<T>::write(out, value);
  return out;
}

}  // namespace quib::cli
