// Writing JSON text: one writer of a JSON string for every JSON answer the project gives
// (the inspector's, the tool schemas, the protocol server's), and the few pieces that
// those answers build from.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quib::cmdline::detail {

/// Writes `bytes` as a JSON string, escaped by the Json row of the table of escapes
/// (`<quib/cmdline/escape.h>`), so the output is always valid JSON.
void write_json_string(std::string& out, std::string_view bytes);

/// Writes an unsigned integer in full.
void write_json_number(std::string& out, std::uint64_t value);

/// Writes `values` as a JSON array of strings.
void write_json_strings(std::string& out, std::span<const std::string> values);
/// The same for views of strings (ids, allowed values).
void write_json_strings(std::string& out, std::span<const std::string_view> values);

/// Writes `,"key":` (or `"key":` when `first`), the key written as it is (ASCII, no escape needed).
void write_json_key(std::string& out, std::string_view key, bool first = false);

}  // namespace quib::cmdline::detail
