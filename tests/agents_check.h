// What the agents' tests and fuzz target check of a call the parser accepted: that the
// record holds the call's values, property by property.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include <quib/cli/commands.h>
#include <quib/cli/fields.h>
#include <quib/cmdline/native.h>

namespace agents_check {

using CallJson = nlohmann::ordered_json;

/// Whether the record's fields hold the call's values, each property by the field of its
/// name: empty when they do, else the first difference.
inline std::string holds(const quib::cli::RecordView& view, const CallJson& arguments) {
  for (const auto& item : arguments.items()) {
    // Named, not bound: a lambda below uses them.
    const std::string& key = item.key();
    const CallJson& value = item.value();
    const quib::cli::BasicFieldView<true>* field = nullptr;
    for (const auto& f : view.fields) {
      if (f.name == key) field = &f;
    }
    if (field == nullptr) return std::string(view.name) + " has no field " + key;
    const auto same = std::visit(
        [&](const auto* v) -> bool {
          using T = std::remove_cvref_t<decltype(*v)>;
          if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, bool> || std::is_same_v<T, std::uint64_t> ||
                        std::is_same_v<T, std::uint32_t> || std::is_same_v<T, std::vector<std::string>>) {
            return value == CallJson(*v);
          } else if constexpr (std::is_same_v<T, std::optional<std::filesystem::path>>) {
            return v->has_value() && value == quib::cmdline::utf8_of(**v);
          } else if constexpr (std::is_same_v<T, quib::cli::LiveCommands>) {
            return false;
          } else {
            return v->has_value() && value == CallJson(**v);
          }
        },
        field->value);
    if (!same) return std::string(view.name) + "." + key + " is not " + value.dump();
  }
  return {};
}

/// The fields of the command a record holds, the live group's own command for `live`.
inline quib::cli::RecordView command_fields(const quib::cli::Cli& record) {
  if (const auto* live = std::get_if<quib::cli::Live>(&*record.command)) return quib::cli::fields_of(live->command);
  return quib::cli::fields_of(*record.command);
}

}  // namespace agents_check
