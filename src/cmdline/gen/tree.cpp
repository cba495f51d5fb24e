#include "tree.h"

#include <algorithm>

#include "cmdline/detail/format.h"

namespace cmdline::gen {

std::vector<const Command*> visible_subcommands(const Command& command) {
  std::vector<const Command*> out;
  for (const Command& sub : command.get_subcommands()) {
    if (!sub.is_hidden()) out.push_back(&sub);
  }
  return out;
}

std::vector<const Arg*> visible_args(const Command& command) {
  std::vector<const Arg*> out;
  for (const Arg& arg : command.get_args()) {
    if (!arg.is_hidden()) out.push_back(&arg);
  }
  return out;
}

namespace {

/// Whether the word that ends just before `text[stop]` (a full stop) is an abbreviation
/// made of single letters and stops, such as "e.g" or "i.e", whose last stop ends no
/// sentence.
bool ends_letter_abbreviation(std::string_view text, std::size_t stop) noexcept {
  std::size_t begin = stop;
  while (begin > 0 && text[begin - 1] != ' ' && text[begin - 1] != '(') --begin;
  const std::string_view word = text.substr(begin, stop - begin);
  if (word.size() < 3 || word.size() % 2 == 0) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (i % 2 == 0 ? !letter : c != '.') return false;
  }
  return true;
}

}  // namespace

std::string_view first_sentence(std::string_view text) noexcept {
  // A sentence ends at a full stop followed by a space; a stop inside a word ("v1.2") or
  // after a letter abbreviation ("e.g. x") does not end it.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '.' && text[i + 1] == ' ' && !ends_letter_abbreviation(text, i)) return text.substr(0, i);
  }
  if (!text.empty() && text.back() == '.') text.remove_suffix(1);
  return text;
}

std::vector<std::string_view> conflicts_of(const Command& command, const Arg& arg) {
  std::vector<std::string_view> ids(arg.get_conflicts().begin(), arg.get_conflicts().end());
  for (const Arg& other : command.get_args()) {
    const auto theirs = other.get_conflicts();
    const bool names_arg = std::find(theirs.begin(), theirs.end(), arg.id()) != theirs.end();
    if (names_arg && std::find(ids.begin(), ids.end(), other.id()) == ids.end()) ids.push_back(other.id());
  }
  return ids;
}

std::vector<std::string> arg_notes(const Command& command, const Arg& arg, const NoteMarkup& markup) {
  std::vector<std::string> out;
  if (arg.is_positional()) {
    out.emplace_back(arg.is_required() ? "Required." : "Optional.");
  } else if (arg.is_required()) {
    out.emplace_back("Required.");
  }
  switch (arg.get_value_type()) {
    case ValueType::U64:
      out.emplace_back("A whole number from 0 to 18446744073709551615.");
      break;
    case ValueType::U32:
      out.emplace_back("A whole number from 0 to 4294967295.");
      break;
    case ValueType::Path:
      out.emplace_back("A file path; it may not be empty.");
      break;
    case ValueType::Text:
    case ValueType::Flag:
      break;
  }
  if (arg.has_default() && !arg.is_flag()) out.push_back("Default: " + markup.value(arg.get_default()) + '.');
  if (arg.is_trailing()) {
    out.emplace_back("Every word after the first value belongs to this list, also a word that begins with a hyphen.");
  } else if (arg.takes_multiple_values()) {
    out.emplace_back("Takes one or more values.");
  }
  if (!arg.is_positional() && arg.get_action() == Action::Append) out.emplace_back("May be given more than once.");
  const std::vector<std::string_view> conflicts = conflicts_of(command, arg);
  if (!conflicts.empty()) {
    std::string line = "Cannot be used with ";
    for (std::size_t i = 0; i < conflicts.size(); ++i) {
      if (i != 0) line += i + 1 == conflicts.size() ? " or " : ", ";
      line += markup.arg(conflicts[i]);
    }
    out.push_back(line + '.');
  }
  return out;
}

std::vector<BuiltinOption> builtin_options(const Command& command) {
  // The parser decides which names a declared argument takes over; ask it rather than
  // repeat the rule.
  const detail::BuiltinNames names = detail::builtin_names(command);
  std::vector<BuiltinOption> out;
  if (names.help_short || names.help_long) {
    out.push_back({names.help_short ? 'h' : '\0', names.help_long ? "help" : "", "Print help"});
  }
  if (names.version_short || names.version_long) {
    out.push_back({names.version_short ? 'V' : '\0', names.version_long ? "version" : "", "Print version"});
  }
  return out;
}

std::string_view help_command_about() noexcept { return detail::help_command_about; }

}  // namespace cmdline::gen
