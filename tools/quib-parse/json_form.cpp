#include "json_form.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include <quib/cmdline/escape.h>
#include "cmdline/agents/json_text.h"

namespace quib_parse {

void write_json_string(std::string& out, std::string_view bytes) {
  out += '"';
  quib::cmdline::append_escaped(out, bytes, quib::cmdline::Escaping::Json);
  out += '"';
}

void write_json_record(std::string& out, const quib::cli::RecordView& record) {
  out += R"({"variant":)";
  write_json_string(out, record.name);
  for (const auto& field : record.fields) {
    out += ',';
    write_json_string(out, field.name);
    out += ':';
    std::visit([&](const auto* value) { write_json_form(out, *value); }, field.value);
  }
  out += '}';
}

void JsonForm<quib::cli::LiveCommands>::write(std::string& out, const quib::cli::LiveCommands& v) {
  write_json_record(out, quib::cli::fields_of(v));
}

void JsonForm<quib::cli::Commands>::write(std::string& out, const quib::cli::Commands& v) {
  write_json_record(out, quib::cli::fields_of(v));
}

void JsonForm<std::uint64_t>::write(std::string& out, std::uint64_t v) {
  quib::cmdline::detail::write_json_number(out, v);
}

}  // namespace quib_parse
