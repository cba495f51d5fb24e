// The documentation model: which arguments, options and commands a reader is shown and
// what is said of each, decided here once for help, usage, the pages and the reference.
#include "cmdline/doc_model.h"

#include <algorithm>
#include <cctype>
#include <span>

#include "cmdline/builtins.h"
#include "cmdline/kept_apart.h"
#include "cmdline/word_rules.h"

namespace quib::cmdline::detail {
namespace {

bool contains(std::span<const std::string_view> ids, std::string_view id) noexcept {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

/// The ids of the arguments that may not be given with `arg`, as the parser refuses them.
std::vector<std::string_view> conflicting_ids(const Command& command, const Arg& arg) {
  const std::span<const Arg> args = command.get_args();
  const auto self = std::find_if(args.begin(), args.end(), [&](const Arg& a) { return &a == &arg; });
  std::vector<std::string_view> ids;
  if (self == args.end() || arg.is_exclusive()) return ids;
  for (const std::size_t j : kept_apart(command, static_cast<std::size_t>(self - args.begin()))) {
    // That one stands alone is said where it stands, not beside every other argument.
    if (!args[j].is_exclusive()) ids.push_back(args[j].id());
  }
  return ids;
}

/// The members of the command's required group that `doc` shows, one of which must be
/// given; none where one of them is required on its own (the choice is then made).
std::vector<std::size_t> required_choice(const CommandDoc& doc) {
  const ArgGroup* group = doc.command->get_group();
  if (group == nullptr || !group->is_required()) return {};
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < doc.args.size(); ++i) {
    if (!contains(group->get_members(), doc.args[i].arg->id())) continue;
    if (doc.args[i].required) return {};
    out.push_back(i);
  }
  return out;
}

/// The index in `doc.args` of the row of `arg`; the number of rows when it has none (it
/// is hidden, or nullptr).
std::size_t shown_index(const CommandDoc& doc, const Arg* arg) noexcept {
  const auto it = std::find_if(doc.args.begin(), doc.args.end(), [&](const ArgRow& r) { return r.arg == arg; });
  return arg == nullptr ? doc.args.size() : static_cast<std::size_t>(it - doc.args.begin());
}

/// What a reader needs to know of `doc.args[self]` beyond its help text, one sentence
/// each: whether it is needed, the kind of value, its default, how a list is read and
/// which of the arguments the reader is shown it cannot be given with.
std::vector<Note> notes_of(const CommandDoc& doc, std::size_t self) {
  const ArgRow& row = doc.args[self];
  const Arg& arg = *row.arg;
  std::vector<Note> out;
  const auto say = [&out](std::string_view sentence) {
    Note note;
    note.lead = sentence;
    out.push_back(std::move(note));
  };
  if (row.positional) {
    say(row.required ? "Required." : "Optional.");
  } else if (row.required) {
    say("Required.");
  }
  switch (arg.get_value_type()) {
    case ValueType::U64:
      say("A whole number from 0 to 18446744073709551615.");
      break;
    case ValueType::U32:
      say("A whole number from 0 to 4294967295.");
      break;
    case ValueType::Path:
      say("A file path; it may not be empty.");
      break;
    case ValueType::Text:
    case ValueType::Flag:
      break;
  }
  if (!row.allowed_values.empty()) {
    Note note;
    note.lead = "One of ";
    note.values = row.allowed_values;
    out.push_back(std::move(note));
  }
  if (row.shows_default) {
    Note note;
    note.lead = "Default: ";
    note.names_value = true;
    note.value = row.default_value;
    out.push_back(std::move(note));
  }
  if (arg.is_trailing()) {
    say("Every word after the first value belongs to this list, also a word that begins with a hyphen.");
  } else if (arg.takes_multiple_values()) {
    say("Takes one or more values.");
  }
  if (!row.positional && row.repeatable) say("May be given more than once.");
  for (const std::string_view id : arg.get_needs()) {
    Note needs;
    if (const Arg* other = doc.command->find_arg(id); other != nullptr) {
      needs.lead = "Needs ";
      if (const std::size_t index = shown_index(doc, other); index < doc.args.size()) needs.args.push_back(index);
    } else if (const ArgGroup* group = doc.command->get_group(); group != nullptr && group->id() == id) {
      needs.lead = "Needs one of ";
      for (const std::string_view member : group->get_members()) {
        const std::size_t index = shown_index(doc, doc.command->find_arg(member));
        if (index < doc.args.size()) needs.args.push_back(index);
      }
    }
    if (!needs.args.empty()) out.push_back(std::move(needs));
  }
  if (arg.is_exclusive()) say("Cannot be used with any other argument.");
  Note conflicts;
  conflicts.lead = "Cannot be used with ";
  for (const std::string_view id : conflicting_ids(*doc.command, arg)) {
    // A hidden argument, or an id no argument has, is never named.
    const Arg* other = doc.command->find_arg(id);
    const auto it = std::find_if(doc.args.begin(), doc.args.end(), [&](const ArgRow& r) { return r.arg == other; });
    if (other == nullptr || it == doc.args.end()) continue;
    const auto index = static_cast<std::size_t>(it - doc.args.begin());
    if (std::find(conflicts.args.begin(), conflicts.args.end(), index) == conflicts.args.end())
      conflicts.args.push_back(index);
  }
  if (!conflicts.args.empty()) out.push_back(std::move(conflicts));
  return out;
}

}  // namespace

std::string value_name(std::string_view declared, std::string_view id) {
  if (!declared.empty()) return std::string(declared);
  std::string out(id);
  for (char& c : out) c = value_name_char(c);
  return out;
}

ArgRow arg_row(const Arg& arg) {
  ArgRow row;
  row.arg = &arg;
  row.positional = arg.is_positional();
  row.short_name = arg.get_short_name();
  row.long_name = arg.get_long_name();
  row.takes_value = !arg.is_flag();
  row.value_name = value_name(arg);
  row.required = arg.is_required();
  row.list = is_list(arg);
  row.repeatable = may_repeat(arg);
  row.shows_default = arg.has_default() && !arg.is_flag();
  row.default_value = arg.get_default();
  row.allowed_values = arg.get_allowed_values();
  row.help = arg.get_help();
  row.long_help = arg.get_long_help();
  return row;
}

std::vector<ArgRow> builtin_rows(const Command& command) {
  // The parser decides which names a declared argument takes over; ask it rather than
  // repeat the rule.
  const BuiltinNames names = builtin_names(command);
  std::vector<ArgRow> out;
  const auto add = [&out](Builtin which, char short_name, std::string_view long_name, std::string_view help) {
    ArgRow row;
    row.builtin = which;
    row.short_name = short_name;
    row.long_name = long_name;
    row.help = help;
    out.push_back(std::move(row));
  };
  if (names.help_short || names.help_long) {
    add(Builtin::Help, names.help_short ? help_short_name : '\0', names.help_long ? help_long_name : "", "Print help");
  }
  if (names.version_short || names.version_long) {
    add(Builtin::Version, names.version_short ? version_short_name : '\0', names.version_long ? version_long_name : "",
        "Print version");
  }
  return out;
}

CommandDoc usage_document(const Command& command) {
  CommandDoc doc;
  doc.command = &command;
  const auto args = command.get_args();
  doc.args.reserve(args.size());
  for (const Arg& arg : args) {
    if (!arg.is_hidden()) doc.args.push_back(arg_row(arg));
  }
  doc.synopsis.reserve(doc.args.size());
  for (const bool positional : {false, true}) {
    for (std::size_t i = 0; i < doc.args.size(); ++i) {
      if (doc.args[i].positional == positional) doc.synopsis.push_back(i);
    }
  }
  doc.required_choice = required_choice(doc);
  if (!command.get_subcommands().empty()) {
    doc.command_slot = command.is_subcommand_required() ? CommandSlot::Required : CommandSlot::Optional;
  }
  return doc;
}

bool in_required_choice(const CommandDoc& doc, std::size_t index) noexcept {
  return std::find(doc.required_choice.begin(), doc.required_choice.end(), index) != doc.required_choice.end();
}

CommandDoc document(const Command& command) {
  CommandDoc doc = usage_document(command);
  for (std::size_t i = 0; i < doc.args.size(); ++i) doc.args[i].notes = notes_of(doc, i);
  for (const Command& sub : command.get_subcommands()) {
    if (!sub.is_hidden()) doc.commands.push_back({&sub, sub.name(), sub.get_about()});
  }
  if (has_builtin_help_command(command)) doc.commands.push_back({nullptr, help_word, help_command_about});
  doc.builtins = builtin_rows(command);
  if (command.get_long_about().find_first_not_of(" \t\r\n") != std::string_view::npos) {
    doc.long_about = command.get_long_about();
  }
  doc.long_texts = !doc.long_about.empty() || !command.get_sections().empty() ||
                   std::any_of(doc.args.begin(), doc.args.end(), [](const ArgRow& r) { return !r.long_help.empty(); });
  return doc;
}

std::string section_title(const Section& section, bool upper) {
  std::string_view title = section.title;
  switch (section.kind) {
    case SectionKind::ExitStatus:
      title = "exit status";
      break;
    case SectionKind::Environment:
      title = "environment";
      break;
    case SectionKind::Files:
      title = "files";
      break;
    case SectionKind::Examples:
      title = "examples";
      break;
    case SectionKind::SeeAlso:
      title = "see also";
      break;
    case SectionKind::Other:
      break;
  }
  std::string out(title);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    out[i] = static_cast<char>(upper || i == 0 ? std::toupper(c) : std::tolower(c));
  }
  return out;
}

std::string note_text(const CommandDoc& doc, const Note& note, const NoteMarkup& markup) {
  std::string out(note.lead);
  if (note.names_value) {
    out += markup.value(note.value);
    out += '.';
  }
  if (!note.values.empty()) {
    for (std::size_t i = 0; i < note.values.size(); ++i) {
      if (i != 0) out += i + 1 == note.values.size() ? " or " : ", ";
      out += markup.value(note.values[i]);
    }
    out += '.';
  }
  if (!note.args.empty()) {
    for (std::size_t i = 0; i < note.args.size(); ++i) {
      if (i != 0) out += i + 1 == note.args.size() ? " or " : ", ";
      out += markup.arg(doc.args[note.args[i]]);
    }
    out += '.';
  }
  return out;
}

}  // namespace quib::cmdline::detail
