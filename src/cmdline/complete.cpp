// Completion answered by the parser: the cursor's place comes from the parser's own
// reading (detail::read_to_cursor); this file only decides what to offer there and
// writes the reply a script reads.
#include <quib/cmdline/complete.h>

#include <quib/cmdline/native.h>

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "cmdline/convert.h"
#include "cmdline/cursor.h"
#include "cmdline/doc_model.h"
#include "cmdline/format.h"
#include "cmdline/menu_text.h"
#include "cmdline/native_io.h"

namespace quib::cmdline {
namespace {

constexpr std::size_t none = static_cast<std::size_t>(-1);

constexpr unsigned files_bit = 8U;
constexpr unsigned directories_bit = 16U;

/// A word the parser reads as an option rather than a value.
bool is_hyphen_word(std::string_view word) noexcept { return word.size() > 1 && word[0] == '-'; }

std::size_t index_of(std::span<const Arg> args, std::string_view id) noexcept {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i].id() == id) return i;
  }
  return none;
}

/// Whether argument `i` may still be given at this level without the parser refusing it:
/// not given already (unless it may be repeated), in conflict with nothing given, and
/// not a second member of an exclusive group.
bool still_allowed(const Command& command, const std::vector<bool>& seen, std::size_t i) {
  const std::span<const Arg> args = command.get_args();
  const Arg& arg = args[i];
  if (seen[i] && arg.get_action() != Action::Append) return false;
  for (const std::string_view id : arg.get_conflicts()) {
    const std::size_t j = index_of(args, id);
    if (j != none && j != i && seen[j]) return false;
  }
  for (std::size_t j = 0; j < args.size(); ++j) {
    if (j == i || !seen[j]) continue;
    for (const std::string_view id : args[j].get_conflicts()) {
      if (id == arg.id()) return false;
    }
  }
  if (const ArgGroup* group = command.get_group(); group != nullptr && !group->is_multiple()) {
    bool member = false;
    bool other_given = false;
    for (const std::string_view id : group->get_members()) {
      const std::size_t m = index_of(args, id);
      if (m == i) member = true;
      if (m != none && m != i && seen[m]) other_given = true;
    }
    if (member && other_given) return false;
  }
  return true;
}

/// Builds one completion; a failing value source empties it.
class Offer {
 public:
  Offer(const detail::Cursor& cursor, std::span<const std::string> before, std::string_view current,
        std::span<const NamedSource> sources)
      : cursor_(cursor), before_(before), current_(current), sources_(sources) {
    out_.directives = no_file_fallback;
  }

  void add(std::string value, std::string_view description, CandidateKind kind) {
    if (!value.starts_with(current_)) return;
    out_.candidates.push_back({std::move(value), detail::menu_description(description), kind});
  }

  /// The visible command words of `command`, and `help` where the parser runs it.
  void commands(const Command& command, bool with_help) {
    for (const Command& sub : command.get_subcommands()) {
      if (!sub.is_hidden()) add(std::string(sub.name()), sub.get_about(), CandidateKind::Command);
    }
    if (with_help && detail::has_builtin_help_command(command)) {
      add("help", detail::help_command_about, CandidateKind::Command);
    }
  }

  /// The options of the cursor's command that the parser would still take.
  void options() {
    const Command& command = *cursor_.command;
    const std::span<const Arg> args = command.get_args();
    for (std::size_t i = 0; i < args.size(); ++i) {
      const Arg& arg = args[i];
      if (arg.is_positional() || arg.is_hidden() || !still_allowed(command, cursor_.seen, i)) continue;
      if (!arg.get_long_name().empty())
        add("--" + std::string(arg.get_long_name()), arg.get_help(), CandidateKind::Option);
      if (arg.get_short_name() != 0) add(std::string{'-', arg.get_short_name()}, arg.get_help(), CandidateKind::Option);
    }
    for (const detail::ArgRow& row : detail::builtin_rows(command)) {
      if (!row.long_name.empty()) add("--" + std::string(row.long_name), row.help, CandidateKind::Option);
      if (row.short_name != 0) add(std::string{'-', row.short_name}, row.help, CandidateKind::Option);
    }
  }

  /// The values of `arg`, each written after `prefix` (what the word holds before the
  /// value). `hyphen_ok`: the parser takes a value beginning with "-" here.
  /// `command_words`: a plain word here selects a command first, if it names one.
  void values(const Arg& arg, std::string_view prefix, bool hyphen_ok, bool command_words) {
    const std::string_view typed = current_.substr(prefix.size());
    if (arg.get_value_type() == ValueType::Path) {
      out_.candidates.push_back({std::string(prefix), {}, CandidateKind::File});
      return;
    }
    const std::string_view name = arg.get_value_source();
    if (name.empty()) return;
    const NamedSource* source = nullptr;
    for (const NamedSource& s : sources_) {
      if (s.name == name && s.source) source = &s;
    }
    if (source == nullptr) return;
    std::vector<Candidate> found;
    try {
      found = source->source(typed, before_);
    } catch (...) {
      failed_ = true;
      return;
    }
    out_.directives |= keep_order;
    const Command& command = *cursor_.command;
    for (Candidate& c : found) {
      if (c.kind == CandidateKind::File || c.kind == CandidateKind::Directory) {
        out_.candidates.push_back({std::string(prefix), {}, c.kind});
        continue;
      }
      if (!c.value.starts_with(typed)) continue;
      if (!hyphen_ok && is_hyphen_word(c.value)) continue;
      if (command_words && (command.find_subcommand(c.value) != nullptr ||
                            (c.value == "help" && detail::has_builtin_help_command(command)))) {
        continue;
      }
      if (detail::convert(arg.get_value_type(), c.value).fault != detail::ConvertFault::None) continue;
      add(std::string(prefix) + c.value, c.description, CandidateKind::Value);
    }
  }

  Completion take() && {
    if (failed_) return {};
    return std::move(out_);
  }

 private:
  const detail::Cursor& cursor_;
  std::span<const std::string> before_;
  std::string_view current_;
  std::span<const NamedSource> sources_;
  Completion out_;
  bool failed_ = false;
};

/// `text` on one line: cut at its first line break, other control characters made spaces.
std::string one_line(std::string_view text) {
  text = text.substr(0, text.find_first_of("\n\r"));
  std::string out(text);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20U || c == 0x7F) c = ' ';
  }
  return out;
}

}  // namespace

Completion complete(const Command& root, std::span<const std::string> before, std::string_view current,
                    std::span<const NamedSource> sources) {
  if (before.empty()) return {};
  std::vector<std::string> words(before.begin(), before.end());
  words.emplace_back(current);
  const detail::Cursor cursor = detail::read_to_cursor(root, words);
  Offer offer(cursor, before, current, sources);
  switch (cursor.at) {
    case detail::CursorAt::Refused:
      return {};
    case detail::CursorAt::HelpWord:
      offer.commands(*cursor.command, false);
      break;
    case detail::CursorAt::Value: {
      const Arg& arg = cursor.command->get_args()[cursor.value_of];
      // A value in the option's own word may begin with "-"; the next word may not.
      offer.values(arg, current.substr(0, cursor.value_offset), cursor.value_offset > 0, false);
      break;
    }
    case detail::CursorAt::Word: {
      const Command& command = *cursor.command;
      const std::span<const Arg> args = command.get_args();
      const Arg* positional = cursor.positional < args.size() ? &args[cursor.positional] : nullptr;
      if (positional != nullptr && positional->is_hidden()) positional = nullptr;
      if (cursor.trailing) {
        if (positional != nullptr) offer.values(*positional, {}, true, false);
        break;
      }
      if (!cursor.options_ended && current.starts_with('-')) {
        offer.options();
        break;
      }
      const bool command_words = !cursor.options_ended && !command.get_subcommands().empty();
      if (command_words) offer.commands(command, true);
      if (positional != nullptr) offer.values(*positional, {}, cursor.options_ended, command_words);
      break;
    }
  }
  return std::move(offer).take();
}

std::string completion_reply(const Completion& completion) {
  std::string out(completion_format);
  out += '\n';
  unsigned bits = completion.directives;
  const Candidate* files = nullptr;
  for (const Candidate& c : completion.candidates) {
    if (c.value.find_first_of(std::string_view("\0\n\t", 3)) != std::string::npos) continue;
    if (c.kind == CandidateKind::File || c.kind == CandidateKind::Directory) {
      if (files == nullptr) files = &c;
      continue;
    }
    out += c.value;
    out += '\t';
    out += one_line(c.description);
    out += '\n';
  }
  if (files != nullptr) bits |= files->kind == CandidateKind::File ? files_bit : directories_bit;
  out += ':';
  out += std::to_string(bits);
  if (files != nullptr) {
    out += ':';
    out += files->value;
  }
  out += '\n';
  return out;
}

std::string completion_variable(std::string_view program) {
  std::string out;
  out.reserve(program.size() + 9);
  for (const char c : program) {
    if (c >= 'a' && c <= 'z') {
      out += static_cast<char>(c - 'a' + 'A');
    } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      out += c;
    } else {
      out += '_';
    }
  }
  out += "_COMPLETE";
  return out;
}

void complete_if_requested(std::string_view program, int argc, const char* const* argv, Command (*tree)(),
                           std::span<const NamedSource> sources) {
  const char* shell = std::getenv(completion_variable(program).c_str());  // NOLINT(concurrency-mt-unsafe)
  if (shell == nullptr) return;
  const std::string_view asked(shell);
  if (asked != "bash" && asked != "zsh" && asked != "fish") return;
  std::vector<std::string> words = command_line_words(argc, argv);
  // The line's words follow the first `--` after the program's name; none without one.
  const auto first = words.empty() ? words.begin() : words.begin() + 1;
  const auto dashes = std::find(first, words.end(), "--");
  words.erase(words.begin(), dashes == words.end() ? dashes : dashes + 1);
  std::string reply;
  try {
    Completion completion;
    if (words.size() >= 2) {
      const std::string current = std::move(words.back());
      words.pop_back();
      completion = complete(tree(), words, current, sources);
    }
    reply = completion_reply(completion);
  } catch (...) {
    // Whatever went wrong, the shell shows nothing rather than a half answer.
    reply = completion_reply({});
  }
  // The shell reads nothing but the reply, so a reply it cannot take has nowhere to be told.
  static_cast<void>(detail::write_bytes(detail::standard_output, reply));
  std::exit(0);  // NOLINT(concurrency-mt-unsafe)
}

}  // namespace quib::cmdline
