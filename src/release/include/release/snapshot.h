// The snapshot model of a grammar: every property of every command and argument of a
// command tree, hidden commands and aliases included, as plain values. Made from a tree,
// written as JSON and read back in one place (snapshot.cpp, which holds the one list of
// keys); the compatibility check, the release check and the notes all work on it.
#pragma once

#include <cstdint>
#include <deque>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <quib/cmdline/command.h>
#include <quib/cmdline/declaration_checks.h>

namespace quib::release {

/// How an argument takes its words, as a snapshot names it.
enum class ArgForm : std::uint8_t { Positional, Option, Flag };

/// One argument of a command.
struct SnapArg {
  std::string id;
  ArgForm form = ArgForm::Positional;     ///< follows from the names and the action; written for readers
  std::optional<std::string> long_name;   ///< without "--"
  std::optional<std::string> short_name;  ///< one character
  std::string value_name;
  cmdline::ValueType type = cmdline::ValueType::Text;
  cmdline::Action action = cmdline::Action::Store;
  bool required = false;
  std::optional<std::string> default_value;
  std::vector<std::string> conflicts;  ///< ids of the arguments it may not be given with
  bool multiple_values = false;
  bool trailing = false;
  bool hidden = false;
  std::string help;
  std::string long_help;
  std::string value_source;                 ///< the value source completion asks for its values; empty when none
  std::vector<std::string> allowed_values;  ///< the words a value may be; empty when any value is taken
  std::vector<std::string> needs;           ///< ids of what must be given with it (an argument, or the group)
  bool alone = false;                       ///< given, no other argument of its command may be
  bool color_choice = false;                ///< its value decides the styles of the program's refusals

  bool operator==(const SnapArg&) const = default;
};

/// A further word that selects a command.
struct SnapAlias {
  std::string word;
  bool hidden = true;  ///< always: the engine lists no alias; written for readers, and read only as true

  bool operator==(const SnapAlias&) const = default;
};

/// A command's argument group.
struct SnapGroup {
  std::string id;
  std::vector<std::string> members;  ///< argument ids, as declared
  bool multiple = false;             ///< whether several members may be given together
  bool required = false;             ///< whether one member must be given

  bool operator==(const SnapGroup&) const = default;
};

/// The mark of a command kept for older callers.
struct SnapDeprecation {
  std::optional<std::string> replacement;  ///< what to use instead, as typed after the program's name

  bool operator==(const SnapDeprecation&) const = default;
};

/// One command, with its commands below it.
struct SnapCommand {
  std::string word;
  std::string about;
  std::string long_about;
  std::optional<std::string> version;
  bool hidden = false;
  std::optional<SnapDeprecation> deprecated;  ///< absent for a command not deprecated
  std::vector<SnapAlias> aliases;
  bool subcommand_required = false;
  bool help_when_bare = false;
  std::optional<SnapGroup> group;
  std::vector<SnapArg> args;
  std::vector<SnapCommand> subcommands;

  bool operator==(const SnapCommand&) const = default;
};

/// A whole grammar: its program's command.
struct Snapshot {
  SnapCommand root;

  bool operator==(const Snapshot&) const = default;
};

/// The form of an argument with or without a name (long or short) and with `action`:
/// positional without a name, a flag when it sets true, an option otherwise.
[[nodiscard]] ArgForm form_of(bool named, cmdline::Action action) noexcept;

/// "positional", "option" or "flag", as a snapshot writes the form.
[[nodiscard]] std::string_view form_name(ArgForm form) noexcept;

/// The form with its article, as messages name it: "a positional", "an option", "a flag".
[[nodiscard]] std::string form_with_article(ArgForm form);

/// "store", "append" or "set_true", as a snapshot writes the action (a value type is
/// written as cmdline::type_name names it).
[[nodiscard]] std::string_view action_name(cmdline::Action action) noexcept;

/// The snapshot of the tree `root`.
[[nodiscard]] Snapshot snapshot_of(const cmdline::Command& root);

/// The command tree a snapshot stands for, declared from the model's texts (which it views:
/// the snapshot must outlive it). The parser and the declaration checks read it as they
/// read the tree the snapshot was made from.
class DeclaredTree {
 public:
  explicit DeclaredTree(const Snapshot& snapshot);

  [[nodiscard]] const cmdline::Command& root() const noexcept { return root_; }

 private:
  void declare(const SnapCommand& model, cmdline::Command& command);
  std::span<const std::string_view> views(const std::vector<std::string>& texts);

  std::deque<std::vector<std::string_view>> lists_;  // conflicts, aliases, members: a deque keeps them in place
  cmdline::Command root_;
};

/// The declaration faults of the tree `snapshot` stands for.
[[nodiscard]] std::vector<cmdline::DeclarationFault> declaration_faults(const Snapshot& snapshot);

/// What the tree `root` declares that a snapshot does not record, so that the
/// compatibility check could not judge a change to it: a value rule (a program's own
/// function); one entry each, in tree order ("quib live: 'name' has a value rule"). Empty
/// for a tree a snapshot holds whole.
[[nodiscard]] std::vector<cmdline::DeclarationFault> unrecorded(const cmdline::Command& root);

/// The snapshot as JSON, its keys in a fixed order.
[[nodiscard]] nlohmann::ordered_json to_json(const Snapshot& snapshot);

/// The snapshot as text: JSON indented, one property per line, ending with a line break.
/// A text that is not valid UTF-8 is written with replacement characters.
[[nodiscard]] std::string to_text(const Snapshot& snapshot);

/// A snapshot refused for a fault of the grammar it holds, not of its form.
class RefusedSnapshot : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

/// The deepest a snapshot's JSON may nest, objects and arrays counted (a command adds two
/// levels, its arguments three more): far above any grammar, and low enough that every
/// walk over the tree it holds stays within a thread's stack.
inline constexpr std::size_t max_snapshot_depth = 512;

/// A text refused as JSON: not one JSON document, or bytes after it (a NUL included).
class NotJson : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

/// The snapshot `json` holds. `which` names it in a refusal ("older": "the older
/// snapshot …"). Throws std::invalid_argument, naming the place, when `json` is not a
/// snapshot as to_json writes one (a key it does not know included), and RefusedSnapshot,
/// naming the faults, when the tree it stands for has declaration faults: what such a
/// tree accepts is not what a reader of its declarations would think, so no comparison
/// with it can be trusted.
[[nodiscard]] Snapshot from_json(const nlohmann::ordered_json& json, std::string_view which = "");

/// The snapshot the JSON text `text` holds, read strictly, in time and memory linear in
/// the text; then as from_json reads it. Throws NotJson, saying where, for a syntax error
/// or bytes after the one document (a NUL included); std::invalid_argument, saying where,
/// for a key that stands twice in an object, a number out of range, or nesting deeper
/// than max_snapshot_depth ("nested deeper than 512").
[[nodiscard]] Snapshot from_text(std::string_view text, std::string_view which = "");

}  // namespace quib::release
