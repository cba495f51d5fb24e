/*
 * Writes records as JSON objects appended to the caller's string, the variant's name first and
 * then one member per field, with the names sharing one quoting routine.
 */
#include "scripts/json_form.h"

#include <cstdint>
#include <string>
#include <string_view>

#include <quib/cmdline/escape.h>
#include "cmdline/agents/json_text.h"
#include "plain_text.h"

template void quib::cli::write_set_form<quib::scripts::JsonFormat>(std::string& out,
                                                                   const quib::cli::LiveCommands& set);
template void quib::cli::write_set_form<quib::scripts::JsonFormat>(std::string& out, const quib::cli::Commands& set);

namespace quib::scripts {

using namespace std::string_view_literals;

// Adds the surrounding quotes itself, so callers pass raw bytes; only text that is not plain
// printable ASCII, or holds a quote or backslash, goes through the engine's escapes.
void write_json_string(std::string& out, std::string_view bytes) {
  out += '"';
  detail::append_escaped(out, bytes, quib::cmdline::Escaping::Json);
  out += '"';
}

void JsonFormat::record(std::string& out, const quib::cli::RecordView& record) {
  out += R"({"variant":)"sv;
  write_json_string(out, record.name);
  for (const auto& field : record.fields) {
    // The variant member is already written, so a leading comma is right even for the first field;
    // a record without fields stays valid, as {"variant":"x"}.
    out += ',';
    write_json_string(out, field.name);
    out += ':';
    quib::cli::write_field_value<JsonFormat>(out, field.value);
  }
  out += '}';
}

void JsonFormat::number(std::string& out, std::uint64_t v) { quib::cmdline::detail::write_json_number(out, v); }

}  // namespace quib::scripts
