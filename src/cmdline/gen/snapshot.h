// A snapshot of a whole command tree as JSON, hidden commands and aliases included and
// marked, every property of every command and argument, in a stable order: committed,
// it shows in review what a change does to the command line.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "cmdline/command.h"

namespace cmdline::gen {

/// How an argument takes its words, as a snapshot names it.
enum class ArgForm : std::uint8_t { Positional, Option, Flag };

/// The form of an argument with or without a name (long or short) and with `action`:
/// positional without a name, a flag when it sets true, an option otherwise.
[[nodiscard]] ArgForm form_of(bool named, Action action) noexcept;

/// "positional", "option" or "flag", as a snapshot writes the form.
[[nodiscard]] std::string_view form_name(ArgForm form) noexcept;

/// "store", "append" or "set_true", as a snapshot writes the action (a value type is
/// written as cmdline::type_name names it).
[[nodiscard]] std::string_view action_name(Action action) noexcept;

/// The snapshot of `root` as a JSON value with its keys in a fixed order.
[[nodiscard]] nlohmann::ordered_json snapshot(const Command& root);

/// The snapshot as text: indented, one property per line, ending with a line break.
[[nodiscard]] std::string snapshot_text(const Command& root);

}  // namespace cmdline::gen
