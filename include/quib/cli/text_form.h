// The one-line text form of quib records and of their field values, used in failure
// messages: `Ring { target: "target", from: None }`. Written by one family of value
// writers, ValueForm<Format, T>, shared with any other form of the same records (the
// inspector's JSON): a form says only how it writes what differs from form to form.
#pragma once

#include <quib/cmdline/cxx_standard.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <quib/cli/commands.h>
#include <quib/cli/fields.h>
#include <quib/cli/live_commands.h>

namespace quib::cli {

/// Writes a value in the form `Format` describes; one specialization per value type, the
/// same for every form. `Format` says how the form writes what differs:
/// - `text(out, std::string_view)`, `number(out, std::uint64_t)` and
///   `path(out, const std::filesystem::path&)`;
/// - `absent`, the text of an absent optional value, and `present_open`/`present_close`,
///   what stands either side of a present one;
/// - `list_separator`, what stands between the items of a list in `[` and `]`;
/// - `record(out, const RecordView&)`, a record seen through its fields (it writes each
///   field's value with write_field_value<Format>).
template <class Format, class T>
struct ValueForm;

/// A type with a form in `Format`.
template <class Format, class T>
concept HasValueForm = requires(std::string& out, const T& v) {
  ValueForm<Format, T>::write(out, v);
};

/// A text.
template <class Format>
struct ValueForm<Format, std::string> {
  static void write(std::string& out, const std::string& v) { Format::text(out, v); }
};
/// A flag: `true` or `false`.
template <class Format>
struct ValueForm<Format, bool> {
  static void write(std::string& out, bool v) { out += v ? "true" : "false"; }
};
/// An unsigned integer.
template <class Format>
struct ValueForm<Format, std::uint64_t> {
  static void write(std::string& out, std::uint64_t v) { Format::number(out, v); }
};
/// An unsigned 32-bit integer, written as any other unsigned integer.
template <class Format>
struct ValueForm<Format, std::uint32_t> {
  static void write(std::string& out, std::uint32_t v) { Format::number(out, v); }
};
/// A path.
template <class Format>
struct ValueForm<Format, std::filesystem::path> {
  static void write(std::string& out, const std::filesystem::path& v) { Format::path(out, v); }
};
/// An optional value: `absent`, or the value between `present_open` and `present_close`.
template <class Format, class T>
requires HasValueForm<Format, T>
struct ValueForm<Format, std::optional<T>> {
  static void write(std::string& out, const std::optional<T>& v) {
    if (!v) {
      out += Format::absent;
      return;
    }
    out += Format::present_open;
    ValueForm<Format, T>::write(out, *v);
    out += Format::present_close;
  }
};
/// A list: `[a, b]` with the form's separator, the empty list `[]`.
template <class Format, class T>
requires HasValueForm<Format, T>
struct ValueForm<Format, std::vector<T>> {
  static void write(std::string& out, const std::vector<T>& v) {
    out += '[';
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (i > 0) out += Format::list_separator;
      ValueForm<Format, T>::write(out, v[i]);
    }
    out += ']';
  }
};
/// A record seen through its fields.
template <class Format>
struct ValueForm<Format, RecordView> {
  static void write(std::string& out, const RecordView& record) { Format::record(out, record); }
};
/// A command, its fields in declaration order.
template <class Format, Record T>
struct ValueForm<Format, T> {
  static void write(std::string& out, const T& v) { Format::record(out, fields_of(v)); }
};
/// Appends the form of a set of commands (Commands, LiveCommands): the command it holds.
/// Not inline: finding the `fields_of` of a set weighs converting it into every record
/// pointer, which would cost each file that writes a set; a form instantiates it once,
/// in its own source (see TextFormat).
template <class Format, class Set>
void write_set_form(std::string& out, const Set& set) {
  Format::record(out, fields_of(set));
}
/// A set of commands: the command it holds.
template <class Format>
struct ValueForm<Format, LiveCommands> {
  static void write(std::string& out, const LiveCommands& v) { write_set_form<Format>(out, v); }
};
/// See ValueForm<Format, LiveCommands>.
template <class Format>
struct ValueForm<Format, Commands> {
  static void write(std::string& out, const Commands& v) { write_set_form<Format>(out, v); }
};

/// Appends the value of one field of a record in `Format`: for a form's `record`.
template <class Format>
void write_field_value(std::string& out, const BasicFieldValue<true>& value) {
  std::visit([&](const auto* v) { ValueForm<Format, std::remove_cvref_t<decltype(*v)>>::write(out, *v); }, value);
}

/// Writes `text` in double quotes with the escapes of the text form.
void write_quoted(std::string& out, std::string_view text);

/// What the text form writes where forms differ.
struct TextFormat {
  /// A text: quoted, with escapes.
  static void text(std::string& out, std::string_view v) { write_quoted(out, v); }
  /// Decimal digits.
  static void number(std::string& out, std::uint64_t v);
  /// A path is written like a text; bytes that are not valid UTF-8 are written as `\xHH`.
  static void path(std::string& out, const std::filesystem::path& v);
  static constexpr std::string_view absent = "None";
  static constexpr std::string_view present_open = "Some(";
  static constexpr std::string_view present_close = ")";
  static constexpr std::string_view list_separator = ", ";
  /// Its name alone, or `Name { field: value, ... }`.
  static void record(std::string& out, const RecordView& record);
};

/// Appends the form of `value` in `Format` to `out`.
template <class Format, class T>
requires HasValueForm<Format, T>
void write_form(std::string& out, const T& value) { ValueForm<Format, T>::write(out, value); }

/// The form of `value` in `Format`.
template <class Format, class T>
requires HasValueForm<Format, T>
[[nodiscard]] std::string form_of(const T& value) {
  std::string out;
  ValueForm<Format, T>::write(out, value);
  return out;
}

// The text form of the two command sets is compiled once, in text_form.cpp.
extern template void write_set_form<TextFormat>(std::string& out, const LiveCommands& set);
extern template void write_set_form<TextFormat>(std::string& out, const Commands& set);

/// Writes a value's text form.
template <class T>
using TextForm = ValueForm<TextFormat, T>;

/// A type with a text form.
template <class T>
concept HasTextForm = HasValueForm<TextFormat, T>;

/// Appends the text form of `value` to `out`.
template <HasTextForm T>
void write_text_form(std::string& out, const T& value) {
  write_form<TextFormat>(out, value);
}

/// The text form of `value`: a command set, a command or a single field value.
template <HasTextForm T>
[[nodiscard]] std::string text_form(const T& value) {
  return form_of<TextFormat>(value);
}

}  // namespace quib::cli
