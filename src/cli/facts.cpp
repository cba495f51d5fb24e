// The public facts of each command, read from the command descriptions into one table
// per command set.
#include <quib/cli/facts.h>

#include <algorithm>
#include <array>
#include <type_traits>
#include <variant>

#include <quib/cli/fields.h>

#include "cli/descriptions.h"

namespace quib::cli {
namespace {

// The words of a command of the live group: the group's word, then its own.
template <Described T>
inline constexpr detail::FixedName live_words = detail::FixedName::joined(command_word<Live>(), command_word<T>());

template <Described T, bool InLive>
constexpr CommandFacts facts_from_description() {
  CommandFacts facts;
  if constexpr (InLive) {
    facts.words = live_words<T>.view();
  } else {
    facts.words = command_word<T>();
  }
  facts.about = about_of<T>();
  facts.hidden = is_hidden<T>();
  facts.deprecated = is_deprecated<T>();
  facts.replacement = replacement_of<T>();
  facts.reads_input = reads_input<T>();
  facts.input_unless = input_unless<T>();
  return facts;
}

template <class Variant, bool InLive>
struct FactsTable;
template <class... T, bool InLive>
struct FactsTable<std::variant<T...>, InLive> {
  static constexpr std::array<CommandFacts, sizeof...(T)> rows{facts_from_description<T, InLive>()...};
};

constexpr const auto& top_level_rows = FactsTable<Commands::Variant, false>::rows;
constexpr const auto& live_rows = FactsTable<LiveCommands::Variant, true>::rows;

}  // namespace

CommandFacts top_level_facts(std::size_t index) noexcept {
  return index < top_level_rows.size() ? top_level_rows[index] : CommandFacts{};
}
CommandFacts live_facts(std::size_t index) noexcept {
  return index < live_rows.size() ? live_rows[index] : CommandFacts{};
}

CommandFacts facts_of(const Commands& command) noexcept {
  if (const auto* live = std::get_if<Live>(&command)) return facts_of(live->command);
  return top_level_rows.at(command.index());
}

CommandFacts facts_of(const LiveCommands& command) noexcept { return live_rows.at(command.index()); }

bool reads_standard_input(const Commands& command) {
  const CommandFacts facts = facts_of(command);
  if (!facts.reads_input) return false;
  RecordView view = fields_of(command);
  if (const auto* live = std::get_if<Live>(&command)) view = fields_of(live->command);
  for (const auto& field : view.fields) {
    if (std::find(facts.input_unless.begin(), facts.input_unless.end(), field.name) == facts.input_unless.end()) {
      continue;
    }
    const bool holds = std::visit(
        [](const auto* v) {
          if constexpr (requires { v->has_value(); }) {
            return v->has_value();
          } else if constexpr (requires { v->empty(); }) {
            return !v->empty();
          } else {
            return true;
          }
        },
        field.value);
    if (holds) return false;
  }
  return true;
}

}  // namespace quib::cli
