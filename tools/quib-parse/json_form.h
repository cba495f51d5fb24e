// The JSON form of quib records, beside their text form: one writer per value type, and
// commands walked through the library's field views, so no field name is written twice.
#pragma once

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
#include <quib/cmdline/native.h>

namespace quib_parse {

/// Writes a value's JSON form; one specialization per value type.
template <class T>
struct JsonForm;

/// A type with a JSON form.
template <class T>
concept HasJsonForm = requires(std::string& out, const T& v) {
  JsonForm<T>::write(out, v);
};

/// Writes `bytes` as a JSON string, escaped as quib::cmdline::Escaping::Json says: no
/// control character raw, and each maximal ill-formed UTF-8 subpart written as U+FFFD, so
/// the output is always valid JSON.
void write_json_string(std::string& out, std::string_view bytes);

template <>
struct JsonForm<std::string> {
  static void write(std::string& out, const std::string& v) { write_json_string(out, v); }
};
template <>
struct JsonForm<bool> {
  static void write(std::string& out, bool v) { out += v ? "true" : "false"; }
};
/// Integers are written in full; a JSON reader that keeps 64-bit integers reads them exactly.
template <>
struct JsonForm<std::uint64_t> {
  static void write(std::string& out, std::uint64_t v);
};
template <>
struct JsonForm<std::uint32_t> {
  static void write(std::string& out, std::uint32_t v) { JsonForm<std::uint64_t>::write(out, v); }
};
/// A path is a string of its bytes as given; any bytes that are not UTF-8 become U+FFFD.
template <>
struct JsonForm<std::filesystem::path> {
  static void write(std::string& out, const std::filesystem::path& v) {
    write_json_string(out, quib::cmdline::utf8_of(v));
  }
};
/// An absent value is null.
template <HasJsonForm T>
struct JsonForm<std::optional<T>> {
  static void write(std::string& out, const std::optional<T>& v) {
    if (v) {
      JsonForm<T>::write(out, *v);
    } else {
      out += "null";
    }
  }
};
template <HasJsonForm T>
struct JsonForm<std::vector<T>> {
  static void write(std::string& out, const std::vector<T>& v) {
    out += '[';
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (i > 0) out += ',';
      JsonForm<T>::write(out, v[i]);
    }
    out += ']';
  }
};
/// Writes a record seen through its fields: `{"variant":"Name","field":value,...}`.
void write_json_record(std::string& out, const quib::cli::RecordView& record);

/// A command: `{"variant":"Name","field":value,...}`, the fields in declaration order.
template <quib::cli::Record T>
struct JsonForm<T> {
  static void write(std::string& out, const T& v) { write_json_record(out, quib::cli::fields_of(v)); }
};

/// The two command sets are written by code compiled once, in json_form.cpp.
template <>
struct JsonForm<quib::cli::LiveCommands> {
  static void write(std::string& out, const quib::cli::LiveCommands& v);
};
/// See JsonForm<quib::cli::LiveCommands>.
template <>
struct JsonForm<quib::cli::Commands> {
  static void write(std::string& out, const quib::cli::Commands& v);
};

/// Appends the JSON form of `value` to `out`.
template <HasJsonForm T>
void write_json_form(std::string& out, const T& value) {
  JsonForm<T>::write(out, value);
}

/// The JSON form of `value` (one line): a command set, a command or a single field value.
template <HasJsonForm T>
[[nodiscard]] std::string json_form(const T& value) {
  std::string out;
  JsonForm<T>::write(out, value);
  return out;
}

}  // namespace quib_parse
