// The JSON form of quib records, beside their text form: the library's family of value
// writers (quib::cli::ValueForm) in JSON's spelling, and commands walked through the
// library's field views, so no field name is written twice.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <quib/cli/fields.h>
#include <quib/cli/text_form.h>
#include <quib/cmdline/native.h>

namespace quib::scripts {

/// Writes `bytes` as a JSON string, escaped as quib::cmdline::Escaping::Json says: no
/// control character raw, and each maximal ill-formed UTF-8 subpart written as U+FFFD, so
/// the output is always valid JSON.
void write_json_string(std::string& out, std::string_view bytes);

/// What the JSON form writes where forms differ.
struct JsonFormat {
  static void text(std::string& out, std::string_view v) { write_json_string(out, v); }
  /// Integers are written in full; a JSON reader that keeps 64-bit integers reads them exactly.
  static void number(std::string& out, std::uint64_t v);
  /// A path is a string of its bytes as given; any bytes that are not UTF-8 become U+FFFD.
  static void path(std::string& out, const std::filesystem::path& v) {
    write_json_string(out, quib::cmdline::utf8_of(v));
  }
  /// An absent value is null; a present one is the value alone.
  static constexpr std::string_view absent = "null";
  static constexpr std::string_view present_open{};
  static constexpr std::string_view present_close{};
  static constexpr std::string_view list_separator = ",";
  /// `{"variant":"Name","field":value,...}`.
  static void record(std::string& out, const quib::cli::RecordView& record);
};

}  // namespace quib::scripts

// The JSON form of the two command sets is compiled once, in json_form.cpp.
extern template void quib::cli::write_set_form<quib::scripts::JsonFormat>(std::string& out,
                                                                          const quib::cli::LiveCommands& set);
extern template void quib::cli::write_set_form<quib::scripts::JsonFormat>(std::string& out,
                                                                          const quib::cli::Commands& set);

namespace quib::scripts {

/// Appends the JSON form of `value` to `out`.
template <class T>
void write_json_form(std::string& out, const T& value) {
  quib::cli::write_form<JsonFormat>(out, value);
}

/// The JSON form of `value` (one line): a command set, a command or a single field value.
template <class T>
[[nodiscard]] std::string json_form(const T& value) {
  return quib::cli::form_of<JsonFormat>(value);
}

}  // namespace quib::scripts
