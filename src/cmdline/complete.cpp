// Completion answered by the parser: the cursor's place comes from the parser's own
// reading (detail::read_to_cursor); this file only decides what to offer there and
// writes the reply a script reads.
#include <quib/cmdline/complete.h>

#include <quib/cmdline/escape.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <optional>

#include <quib/cmdline/completion_script.h>
#include <quib/cmdline/native.h>

#include "cmdline/builtins.h"
#include "cmdline/convert.h"
#include "cmdline/doc_model.h"
#include "cmdline/kept_apart.h"
#include "cmdline/menu_text.h"
#include "cmdline/native.h"
#include "cmdline/reader.h"
#include "cmdline/word_rules.h"

namespace quib::cmdline {
namespace {

constexpr unsigned files_bit = 8U;
constexpr unsigned directories_bit = 16U;

/// Builds one completion.
class Offer {
 public:
  Offer(const detail::Cursor& cursor, std::span<const std::string> before, std::string_view current,
        std::span<const NamedSource> sources)
      : cursor_(cursor), before_(before), current_(current), sources_(sources) {}

  void add(std::string value, std::string_view description, CandidateKind kind, bool no_space = false) {
    if (!value.starts_with(current_)) return;
    // The reply holds one such bit for all its candidates: a value the user goes on
    // typing after would otherwise always be followed by a space to take back.
    if (no_space) out_.set(Directive::NoSpace);
    out_.candidates.push_back({std::move(value), detail::menu_description(description), kind, no_space});
  }

  /// The visible command words of `command`, and `help` where the parser runs it.
  void commands(const Command& command, bool with_help) {
    for (const Command& sub : command.get_subcommands()) {
      if (!sub.is_hidden()) add(std::string(sub.name()), sub.get_about(), CandidateKind::Command);
    }
    if (with_help && detail::has_builtin_help_command(command)) {
      add(std::string(detail::help_word), detail::help_command_about, CandidateKind::Command);
    }
  }

  /// The options of the cursor's command that the parser would still take.
  void options() {
    const Command& command = *cursor_.command;
    const std::span<const Arg> args = command.get_args();
    for (std::size_t i = 0; i < args.size(); ++i) {
      const Arg& arg = args[i];
      if (arg.is_positional() || arg.is_hidden() || !detail::may_still_give(command, i, cursor_.seen)) continue;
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
    // A file name that begins as the value typed would begin with "-": a hyphen word, which
    // the parser takes as no value here (a lone "-" names no file the shell lists either).
    const bool files = hyphen_ok || !typed.starts_with('-');
    const Command& command = *cursor_.command;
    // A value the parser would not take here is never offered.
    const auto takes = [&](std::string_view value) {
      if (!value.starts_with(typed) || (!hyphen_ok && detail::is_hyphen_word(value))) return false;
      if (command_words) {
        const auto subs = command.get_subcommands();
        const detail::Selection chosen = detail::select_command(subs, value, detail::words_of_command);
        if (chosen.command < subs.size() || chosen.help) return false;
      }
      return detail::is_allowed(arg, value) && detail::rule_refusal(arg, value).empty() &&
             detail::convert(arg.get_value_type(), value).fault == detail::ConvertFault::None;
    };
    if (const auto allowed = arg.get_allowed_values(); !allowed.empty()) {
      out_.set(Directive::KeepOrder);
      for (const std::string_view value : allowed) {
        if (takes(value)) add(std::string(prefix) + std::string(value), {}, CandidateKind::Value);
      }
      return;
    }
    if (arg.get_value_type() == ValueType::Path) {
      if (files) out_.candidates.push_back({std::string(prefix), {}, CandidateKind::File});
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
      // A source that fails offers nothing of its own; the command words beside it stay.
      return;
    }
    out_.set(Directive::KeepOrder);
    for (Candidate& c : found) {
      if (c.kind == CandidateKind::File || c.kind == CandidateKind::Directory) {
        if (files) out_.candidates.push_back({std::string(prefix), {}, c.kind});
        continue;
      }
      if (takes(c.value)) add(std::string(prefix) + c.value, c.description, CandidateKind::Value, c.no_space);
    }
  }

  Completion take() && { return std::move(out_); }

 private:
  const detail::Cursor& cursor_;
  std::span<const std::string> before_;
  std::string_view current_;
  std::span<const NamedSource> sources_;
  Completion out_;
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
    case detail::CursorAt::Cluster: {
      // The cluster as typed is a whole word the parser takes, unless two of the arguments
      // given by now may not stand together.
      const std::vector<bool>& seen = cursor.seen;
      const detail::KeptApart<Command> rule(*cursor.command);
      bool apart = false;
      for (std::size_t i = 0; i < seen.size() && !apart; ++i) {
        apart = seen[i] && detail::kept_apart_from(rule, i, seen) < seen.size();
      }
      if (!apart) offer.add(std::string(current), {}, CandidateKind::Option);
      break;
    }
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
        // A lone "-" is a plain word: a positional's value too, where one may stand.
        if (detail::is_hyphen_word(current)) break;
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

std::vector<DeclarationFault> source_faults(const Command& root, std::span<const NamedSource> sources) {
  std::vector<DeclarationFault> faults;
  const std::string root_path(root.name());
  // Each declared name once, at the first argument that declares it, in tree order.
  struct Declared {
    std::string_view name;
    std::string path;
    std::string_view arg;
  };
  std::vector<Declared> declared;
  const auto walk = [&declared](const auto& self, const Command& command, const std::string& path) -> void {
    for (const Arg& arg : command.get_args()) {
      const std::string_view name = arg.get_value_source();
      if (name.empty()) continue;
      const bool known =
          std::any_of(declared.begin(), declared.end(), [name](const Declared& d) { return d.name == name; });
      if (!known) declared.push_back({name, path, arg.id()});
    }
    for (const Command& sub : command.get_subcommands()) self(self, sub, path + ' ' + std::string(sub.name()));
  };
  walk(walk, root, root_path);

  for (const Declared& d : declared) {
    const bool registered =
        std::any_of(sources.begin(), sources.end(), [&d](const NamedSource& s) { return s.name == d.name; });
    if (!registered) {
      faults.push_back({d.path, "argument '" + std::string(d.arg) + "' takes values from the source '" +
                                    std::string(d.name) + "', which is not registered"});
    }
  }
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const NamedSource& s = sources[i];
    const std::string name = "the source '" + std::string(s.name) + "'";
    const bool first = std::none_of(sources.begin(), sources.begin() + static_cast<std::ptrdiff_t>(i),
                                    [&s](const NamedSource& earlier) { return earlier.name == s.name; });
    if (!first) {
      faults.push_back({root_path, name + " is registered twice"});
      continue;
    }
    if (!s.source) faults.push_back({root_path, name + " is registered with no function"});
    const bool used =
        std::any_of(declared.begin(), declared.end(), [&s](const Declared& d) { return d.name == s.name; });
    if (!used) faults.push_back({root_path, name + " is registered, but no argument declares it"});
  }
  return faults;
}

namespace {

/// The sources, each wrapped so that a failure is noted in `notes` ("PROGRAM: the value
/// source 'NAME' failed: WHAT") before it goes on to the completion, which offers nothing
/// of that source.
std::vector<NamedSource> watched(std::span<const NamedSource> sources, std::string_view program, std::string& notes) {
  std::vector<NamedSource> out;
  out.reserve(sources.size());
  for (const NamedSource& s : sources) {
    if (!s.source) {
      out.push_back(s);
      continue;
    }
    const std::string failed = std::string(program) + ": the value source '" + std::string(s.name) + "' failed";
    out.push_back({s.name, [&s, &notes, failed](std::string_view current, std::span<const std::string> before) {
                     try {
                       return s.source(current, before);
                     } catch (const std::exception& e) {
                       // The reason may quote what the source read (a file's name, say).
                       notes += failed + ": ";
                       append_escaped(notes, e.what(), Escaping::Message);
                       notes += '\n';
                       throw;
                     } catch (...) {
                       notes += failed + '\n';
                       throw;
                     }
                   }});
  }
  return out;
}

/// Writes `text` to standard output and `notes` to standard error, and ends the program.
[[noreturn]] void answer(std::string_view text, std::string_view notes = {}) {
  // The shell reads nothing but the reply, so a reply it cannot take has nowhere to be told.
  static_cast<void>(detail::write_bytes(detail::standard_output, text));
  static_cast<void>(detail::write_bytes(detail::standard_error, notes));
  std::exit(0);  // NOLINT(concurrency-mt-unsafe)
}

}  // namespace

void complete_if_requested(int argc, const char* const* argv, Command (*tree)(), std::span<const NamedSource> sources) {
  const Command root = tree();
  const std::string variable = completion_variable(root.name());
  const char* value = std::getenv(variable.c_str());  // NOLINT(concurrency-mt-unsafe)
  if (value == nullptr) return;
  const std::optional<Shell> shell = shell_named(value);
  if (!shell) return;
  // From here on the program answers the shell; whatever it starts must not answer too.
  detail::remove_environment_variable(variable);
  std::vector<std::string> words = command_line_words(argc, argv);
  if (words.size() <= 1) answer(completion_script(*shell, root.name()));
  // The line's words follow the first `--` after the program's name; none without one.
  const auto dashes = std::find(words.begin() + 1, words.end(), "--");
  words.erase(words.begin(), dashes == words.end() ? dashes : dashes + 1);
  // What would pass in silence goes to standard error: the scripts send it nowhere, and
  // a maintainer who runs the line by hand sees why a source offered nothing.
  std::string notes;
  std::string reply;
  try {
    for (const DeclarationFault& fault : source_faults(root, sources)) {
      notes += fault.text() + '\n';  // its path begins with the program's name
    }
    Completion completion;
    if (words.size() >= 2) {
      const std::string current = std::move(words.back());
      words.pop_back();
      completion = complete(root, words, current, watched(sources, root.name(), notes));
    }
    reply = completion_reply(completion);
  } catch (...) {
    // Whatever went wrong, the shell shows nothing rather than a half answer.
    reply = completion_reply({});
  }
  answer(reply, notes);
}

}  // namespace quib::cmdline
