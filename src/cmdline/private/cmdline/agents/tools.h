// The tools of a command tree, as the rest of the agents' part reads them: which commands
// are tools and by what name, their properties, and the nearest names to a wrong one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <quib/cmdline/command.h>
#include <quib/cmdline/declaration_checks.h>

namespace quib::cmdline::detail {

/// One tool: a visible command that is not a group, reached from the root by `words`.
struct Tool {
  std::vector<const Command*> levels;   ///< the commands from the root to the tool's own
  std::vector<std::string_view> words;  ///< the command words after the program's name
  std::string name;
  [[nodiscard]] const Command& command() const noexcept { return *levels.back(); }
};

/// One property of a tool: an argument of its command, or an option or flag of a command
/// above it, which is given after that command's word.
struct Property {
  const Arg* arg = nullptr;
  std::size_t level = 0;  ///< the index in Tool::levels of the command that declares it
};

/// The properties of a tool, level by level from the root, each level's in declaration order.
[[nodiscard]] std::vector<Property> properties_of(const Tool& tool);

/// The tools of `root`, in help's order. A command is a tool when it has no commands of its
/// own and neither it nor a command above it is hidden.
[[nodiscard]] std::vector<Tool> tools_of(const Command& root);

/// The words that lead to a tool's command, the program's name first ("quib live start").
[[nodiscard]] std::string tool_path(const Command& root, const Tool& tool);

/// Whether an argument is a property of its tool: every argument help shows.
[[nodiscard]] constexpr bool is_property(const Arg& arg) noexcept { return !arg.is_hidden(); }

/// Whether a property takes an array: a list, or an option that may be given again and
/// again (each value its own occurrence).
[[nodiscard]] constexpr bool takes_array(const Arg& arg) noexcept {
  return arg.takes_multiple_values() || arg.is_trailing() || (arg.get_action() == Action::Append && !arg.is_flag());
}

/// The largest value of an integer type (U64, U32); 0 for the others.
[[nodiscard]] constexpr std::uint64_t largest_value(ValueType type) noexcept {
  if (type == ValueType::U64) return std::numeric_limits<std::uint64_t>::max();
  if (type == ValueType::U32) return std::numeric_limits<std::uint32_t>::max();
  return 0;
}

/// Whether `name` is one the protocol allows for a tool: 1 to 128 of A-Z, a-z, 0-9, `_`, `-`, `.`.
[[nodiscard]] bool is_allowed_tool_name(std::string_view name) noexcept;

/// Appends the faults of the tool names of `root`: a name the protocol does not allow, a
/// name two tools would share.
void append_tool_name_faults(const Command& root, std::vector<DeclarationFault>& faults);

/// How a name is written by one who meant another: hyphens and a leading `--` or `-`
/// dropped into `_`, camel case split, spaces and dots made `_`, all in lower case
/// (`--reply-to`, `replyTo`, `Reply-To` and `reply to` are all `reply_to`).
[[nodiscard]] std::string folded_name(std::string_view name);

/// The names among `candidates` nearest to `wrong`: those equal to it once folded, else
/// the closest few by edit distance, closest first; none when none is close.
[[nodiscard]] std::vector<std::string> nearest_names(std::string_view wrong,
                                                     const std::vector<std::string_view>& candidates);

}  // namespace quib::cmdline::detail
