// What a reader is told of one command, decided once from its declaration: the
// synopsis, a row per visible argument with its notes, the built-in options and the
// commands, the `help` command among them exactly where the parser runs it. Help,
// usage, the manual pages and the Markdown reference only format it. Internal: neither
// installed nor included by a public header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <quib/cmdline/command.h>

#include "cmdline/builtins.h"

namespace quib::cmdline::detail {

/// One sentence of what a reader needs beyond an argument's help text. The sentence is
/// `lead` alone, or `lead` followed by a literal value (a default), by literal values
/// (the allowed ones) or by the arguments it names, and a full stop.
struct Note {
  std::string_view lead;
  bool names_value = false;
  std::string_view value;
  std::span<const std::string_view> values;  ///< alternatives, each marked up as a value
  std::vector<std::size_t> args;             ///< indexes into CommandDoc::args, never of a hidden one
};

/// A row of a command's arguments or options: a visible declared argument, or a built-in
/// option that the parser gives the command.
struct ArgRow {
  const Arg* arg = nullptr;  ///< nullptr for a built-in option
  Builtin builtin = Builtin::None;
  bool positional = false;
  char short_name = 0;         ///< 0 when none (a built-in's letter taken by a declared argument)
  std::string_view long_name;  ///< without "--"; empty when none
  bool takes_value = false;    ///< false for flags and built-ins
  std::string value_name;      ///< what stands for the value: the declared name, or the id in upper case
  bool required = false;
  bool list = false;        ///< takes several values (a positional list or a trailing list)
  bool repeatable = false;  ///< may be given more than once (Append)
  bool shows_default = false;
  std::string_view default_value;
  std::span<const std::string_view> allowed_values;  ///< empty when any value is taken
  std::string_view help;
  std::string_view long_help;  ///< empty when the argument has none
  std::vector<Note> notes;     ///< empty for built-ins

  /// The help text `-h` (short form) or `--help`, the pages and the reference (long form) show.
  [[nodiscard]] std::string_view help_text(bool long_form) const noexcept {
    return long_form && !long_help.empty() ? long_help : help;
  }
};

/// A row of a command's commands: a visible command, or the built-in `help`.
struct CommandRow {
  const Command* command = nullptr;  ///< nullptr for the built-in `help`
  std::string_view word;
  std::string_view about;
};

/// Whether a command's synopsis ends with a command, and whether one must be given.
enum class CommandSlot : std::uint8_t { None, Optional, Required };

/// Everything the formats show of one command.
struct CommandDoc {
  const Command* command = nullptr;
  std::vector<ArgRow> args;           ///< the visible arguments, in declaration order
  std::vector<std::size_t> synopsis;  ///< indexes into `args`: the options, then the positionals
  /// Indexes into `args`: the members shown of the group one of which must be given,
  /// which the usage line and the synopsis show as one choice (`<--json|--csv>`). Empty
  /// where the command requires no such choice, or where a member is required anyway.
  std::vector<std::size_t> required_choice;
  CommandSlot command_slot = CommandSlot::None;
  std::vector<ArgRow> builtins;      ///< -h/--help, then -V/--version, with the names the command keeps
  std::vector<CommandRow> commands;  ///< the visible commands, then the built-in `help` where it is run

  std::string_view long_about;  ///< the long about text; empty where none is declared, or only white space
  bool long_texts = false;      ///< `--help` shows more than `-h`

  /// What the built-in help flag's row adds to "Print help" in help's short or long form:
  /// where the two forms differ, a pointer to the other; nothing where they do not.
  [[nodiscard]] std::string_view other_form_hint(bool long_form) const noexcept {
    if (!long_texts) return {};
    return long_form ? " (see a summary with '-h')" : " (see more with '--help')";
  }
  /// The about text of the short or the long form.
  [[nodiscard]] std::string_view about(bool long_form) const noexcept {
    return long_form && !long_about.empty() ? long_about : command->get_about();
  }
};

/// How an argument's id is written where it names the value and no value name is
/// declared: in upper case, one byte at a time (ASCII letters change, nothing else does).
/// Constexpr, so that a grammar declaring its value names at compile time asks it too.
[[nodiscard]] constexpr char value_name_char(char c) noexcept {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

/// The name shown for a value: `declared`, or `id` in upper case where none is declared.
[[nodiscard]] std::string value_name(std::string_view declared, std::string_view id);

/// The name shown for an argument's value: its declared value name, or its id in upper case.
[[nodiscard]] inline std::string value_name(const Arg& arg) { return value_name(arg.get_value_name(), arg.id()); }

/// Whether an argument takes several values (a list, or a trailing list).
[[nodiscard]] constexpr bool is_list(const Arg& arg) noexcept {
  return arg.takes_multiple_values() || arg.is_trailing();
}

/// The documentation of `command`, built once for every format.
[[nodiscard]] CommandDoc document(const Command& command);

/// Only what a usage line needs of the documentation: the rows without their notes, the
/// synopsis and the command slot. A refused parse quotes the usage line, and pays for no
/// more than that.
[[nodiscard]] CommandDoc usage_document(const Command& command);

/// The row of one argument, without its notes (which need its command).
[[nodiscard]] ArgRow arg_row(const Arg& arg);

/// The built-in options `command` keeps, help first: version ones only where a version is
/// declared, each with the names no declared argument took.
[[nodiscard]] std::vector<ArgRow> builtin_rows(const Command& command);

/// The title of an extra section: as a manual page heads it ("EXIT STATUS", or an Other
/// section's own title in upper case) when `upper`, otherwise as help and the reference
/// head it ("Exit status").
[[nodiscard]] std::string section_title(const Section& section, bool upper);

/// How each format marks up the parts of a note.
class NoteMarkup {
 public:
  /// A literal value, such as a default.
  [[nodiscard]] virtual std::string value(std::string_view text) const = 0;
  /// A reference to another argument of the command.
  [[nodiscard]] virtual std::string arg(const ArgRow& row) const = 0;

 protected:
  NoteMarkup() = default;
  NoteMarkup(const NoteMarkup&) = default;
  NoteMarkup& operator=(const NoteMarkup&) = default;
  ~NoteMarkup() = default;
};

/// The sentence of `note` of a row of `doc`, its parts marked up by `markup`.
[[nodiscard]] std::string note_text(const CommandDoc& doc, const Note& note, const NoteMarkup& markup);

/// Whether `doc.args[index]` is one of the required choice's members.
[[nodiscard]] bool in_required_choice(const CommandDoc& doc, std::size_t index) noexcept;

}  // namespace quib::cmdline::detail
