#include "records.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include <quib/cli/commands.h>
#include <quib/cli/facts.h>
#include <quib/cli/fields.h>
#include <quib/cli/live_commands.h>

namespace quib_gen {

namespace {

using quib::pages::CommandRecord;

/// A field's C++ type, as quib's code writes it, from where its value is. One overload
/// per kind of value a record holds: a new kind fails to compile here until it is named.
struct TypeName {
  std::string operator()(const std::string* /*value*/) const { return "std::string"; }
  std::string operator()(const std::optional<std::string>* /*value*/) const { return "std::optional<std::string>"; }
  std::string operator()(const bool* /*value*/) const { return "bool"; }
  std::string operator()(const std::uint64_t* /*value*/) const { return "std::uint64_t"; }
  std::string operator()(const std::optional<std::uint64_t>* /*value*/) const { return "std::optional<std::uint64_t>"; }
  std::string operator()(const std::uint32_t* /*value*/) const { return "std::uint32_t"; }
  std::string operator()(const std::optional<std::filesystem::path>* /*value*/) const {
    return "std::optional<std::filesystem::path>";
  }
  std::string operator()(const std::vector<std::string>* /*value*/) const { return "std::vector<std::string>"; }
  std::string operator()(const quib::cli::LiveCommands* /*value*/) const { return "quib::cli::LiveCommands"; }
};

/// The record of T, a command of the set whose records live in namespace `space`.
template <class T>
CommandRecord record_of(std::string_view space) {
  const T record{};
  CommandRecord out{std::string(quib::cli::facts_of<T>().words), std::string(space) + std::string(T::name), {}};
  for (const auto& field : quib::cli::fields_of(record).fields) {
    out.fields.push_back({std::string(field.name), std::string(field.name), std::visit(TypeName{}, field.value)});
  }
  return out;
}

template <class Set, std::size_t... I>
void append_records(std::string_view space, std::vector<CommandRecord>& out, std::index_sequence<I...> /*indices*/) {
  (out.push_back(record_of<std::variant_alternative_t<I, typename Set::Variant>>(space)), ...);
}

template <class Set>
void append_records(std::string_view space, std::vector<CommandRecord>& out) {
  append_records<Set>(space, out, std::make_index_sequence<std::variant_size_v<typename Set::Variant>>{});
}

}  // namespace

std::vector<CommandRecord> quib_records() {
  // The root's record holds the command chosen, or none (help, version).
  std::vector<CommandRecord> out{
      {"", "quib::cli::Cli", {{"command", "command", "std::optional<quib::cli::Commands>"}}}};
  append_records<quib::cli::Commands>("quib::cli::", out);
  append_records<quib::cli::LiveCommands>("quib::cli::live::", out);
  return out;
}

}  // namespace quib_gen
