// Judging the calls found in a script. The grammar's parser decides every answer: a word
// that comes from the shell is first given to it as written; only when the parser blames
// such a word is it judged as unknown (a value stood in for, or the call not checkable),
// so no rule of the grammar is written twice here.
#include "script_check.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <quib/cli/facts.h>
#include <quib/cli/fields.h>
#include <quib/cli/grammar.h>
#include <quib/cmdline/error.h>
#include <quib/cmdline/escape.h>
#include <quib/cmdline/matches.h>
#include <quib/cmdline/native.h>
#include <quib/cmdline/parse.h>
#include "answer.h"
#include "cmdline/render.h"
#include "cmdline/utf8.h"
#include "json_form.h"
#include "script_reader.h"

namespace quib_parse {

namespace {

using quib::cmdline::append_quoted;
using quib::cmdline::Arg;
using quib::cmdline::Command;
using quib::cmdline::ErrorKind;
using Result = quib::cmdline::Result<quib::cli::Cli>;

/// What a value from the shell is given to the parser as, when the parser refuses it as
/// written: digits fit every kind of value the grammar has (text, numbers, paths).
constexpr std::string_view stand_in = "0";

/// The kind reported for a call that cannot be judged before the script runs.
constexpr std::string_view not_checkable_kind = "NotCheckable";

/// What `words` parse into, against the tree the check built once: a script holds
/// thousands of calls, and building the tree again for each would cost more than the
/// parse. The shapes the engine's matches alone do not settle (no command, a refused
/// extraction) go to the grammar's own entry, so every answer is the one it gives.
Result parse_call(const Command& tree, std::span<const std::string> words) {
  auto matches = quib::cmdline::parse(tree, words);
  if (!matches) return std::move(matches).error();
  auto record = quib::cli::from_matches<quib::cli::Cli>(*matches);
  if (record && record->command) return record;
  return quib::cli::parse_args(words);
}

bool contains(std::span<const std::size_t> list, std::size_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

/// The command that `words` ("live start") selects under `root`, or null.
const Command* find_command(const Command& root, std::string_view words) {
  const Command* node = &root;
  while (!words.empty()) {
    const std::size_t space = words.find(' ');
    const std::string_view name = words.substr(0, space);
    const auto subcommands = node->get_subcommands();
    const auto it =
        std::find_if(subcommands.begin(), subcommands.end(), [name](const Command& c) { return c.name() == name; });
    if (it == subcommands.end()) return nullptr;
    node = &*it;
    words = space == std::string_view::npos ? std::string_view() : words.substr(space + 1);
  }
  return node;
}

const Arg* find_arg(const Command& command, std::string_view id) {
  const auto args = command.get_args();
  const auto it = std::find_if(args.begin(), args.end(), [id](const Arg& a) { return a.id() == id; });
  return it == args.end() ? nullptr : &*it;
}

/// The option of `command` that `word` is spelled as (`--name`, `--name=value`, `-n`).
const Arg* option_spelled(const Command& command, std::string_view word) {
  for (const Arg& arg : command.get_args()) {
    if (arg.is_positional()) continue;
    const std::string_view name = arg.get_long_name();
    if (!name.empty() && word.starts_with("--") && word.substr(2, name.size()) == name &&
        (word.size() == name.size() + 2 || word[name.size() + 2] == '=')) {
      return &arg;
    }
    if (arg.get_short_name() != 0 && word.size() == 2 && word[0] == '-' && word[1] == arg.get_short_name()) {
      return &arg;
    }
  }
  return nullptr;
}

/// The fields of the command that runs: for `live`, those of the live command it holds.
quib::cli::RecordView own_fields(const quib::cli::Commands& command) {
  quib::cli::RecordView view = quib::cli::fields_of(command);
  for (const auto& field : view.fields) {
    if (const auto* const* live = std::get_if<const quib::cli::LiveCommands*>(&field.value)) {
      return quib::cli::fields_of(**live);
    }
  }
  return view;
}

/// Whether the field's value is, or holds, `word`.
bool field_holds(const quib::cli::BasicFieldValue<true>& value, std::string_view word) {
  return std::visit(
      [word](const auto* v) {
        using T = std::remove_cvref_t<decltype(*v)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return *v == word;
        } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
          return v->has_value() && **v == word;
        } else if constexpr (std::is_same_v<T, std::optional<std::filesystem::path>>) {
          return v->has_value() && quib::cmdline::utf8_of(**v) == word;
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
          return std::find(v->begin(), v->end(), word) != v->end();
        } else {
          return false;
        }
      },
      value);
}

/// A word of a call that comes from the shell, and what the parser made of it.
struct FromShell {
  std::size_t word = 0;
  std::string argument;  // as help names it; empty when no argument took it
  bool stood_in = false;
};

/// What became of one call.
struct Judged {
  std::optional<Result> result;  // empty when not checkable
  std::string not_checkable;     // why, when it is not
  std::size_t blamed = 0;        // the word that made it so
  std::vector<FromShell> from_shell;
  std::vector<std::string> warnings;
};

class CallJudge {
 public:
  CallJudge(const Command& tree, const ScriptCall& call) : tree_(tree), call_(call), words_(call.words) {}

  Judged judge() {
    Judged judged;
    Result result = parse_call(tree_, words_);
    // Each round stands in for one more word the parser blamed, so it ends.
    for (std::size_t round = 0; round <= call_.expanding.size(); ++round) {
      if (result.has_value()) break;
      const quib::cmdline::ParseError& error = result.error();
      const std::size_t blamed = error.facts().word_index;
      if (error.kind() == ErrorKind::MissingRequiredArgument && !call_.splitting.empty()) {
        judged.not_checkable = "a word the shell may split, ";
        append_quoted(judged.not_checkable, call_.words[call_.splitting.front()]);
        judged.not_checkable += ", may give what is missing: known only when the script runs";
        judged.blamed = call_.splitting.front();
        return judged;
      }
      if (blamed == 0 || !contains(call_.expanding, blamed)) break;
      const ErrorKind kind = error.kind();
      const bool value_kind =
          kind == ErrorKind::InvalidValue || kind == ErrorKind::ValueValidation || kind == ErrorKind::InvalidUtf8;
      std::string why;
      if (kind == ErrorKind::InvalidSubcommand) {
        why = "the command word ";
        append_quoted(why, call_.words[blamed]);
        why += " comes from the shell: which command it names is known only when the script runs";
      } else if (kind == ErrorKind::UnknownArgument && contains(call_.splitting, blamed)) {
        why = "no word is expected where ";
        append_quoted(why, call_.words[blamed]);
        why += " stands, unless the shell makes nothing of it: known only when the script runs";
      } else if (value_kind && !stood_in(judged, blamed)) {
        stand_in_for(blamed);
        const auto& arguments = error.facts().arguments;
        judged.from_shell.push_back({blamed, arguments.empty() ? std::string() : arguments.front(), true});
        result = parse_call(tree_, words_);
        continue;
      } else if (value_kind) {
        why = "whether ";
        append_quoted(why, call_.words[blamed]);
        why += " fits ";
        why +=
            error.facts().arguments.empty() ? std::string("its argument") : "'" + error.facts().arguments.front() + "'";
        why += " depends on the shell: known only when the script runs";
      } else {
        break;
      }
      judged.not_checkable = std::move(why);
      judged.blamed = blamed;
      return judged;
    }
    if (result.has_value() && result->command) name_arguments(judged, *result->command);
    if (result.has_value() && result->command) flag_swallowed_options(judged, *result->command);
    judged.result.emplace(std::move(result));
    return judged;
  }

 private:
  static bool stood_in(const Judged& judged, std::size_t word) {
    return std::any_of(judged.from_shell.begin(), judged.from_shell.end(),
                       [word](const FromShell& f) { return f.word == word && f.stood_in; });
  }

  /// Puts the stand-in value in place of each expansion in the word.
  void stand_in_for(std::size_t word) {
    std::string& text = words_[word];
    bool any = false;
    // From the last part back, so the earlier parts' ranges still hold.
    for (std::size_t i = call_.parts.size(); i-- > 0;) {
      const ScriptCall::Part& part = call_.parts[i];
      if (part.word != word) continue;
      text.replace(part.begin, part.end - part.begin, stand_in);
      any = true;
    }
    if (!any) text = stand_in;  // a glob or braces: the whole word is the shell's
  }

  /// Names the argument each word from the shell went to, as far as the record shows it.
  void name_arguments(Judged& judged, const quib::cli::Commands& command) const {
    const Command* node = find_command(tree_, quib::cli::facts_of(command).words);
    const quib::cli::RecordView fields = own_fields(command);
    for (const std::size_t word : call_.expanding) {
      if (stood_in(judged, word)) continue;
      std::string_view text = words_[word];
      if (text.starts_with("--") && text.find('=') != std::string_view::npos) text.remove_prefix(text.find('=') + 1);
      FromShell from{word, {}, false};
      for (const auto& field : fields.fields) {
        if (!field_holds(field.value, text)) continue;
        if (const Arg* arg = node != nullptr ? find_arg(*node, field.name) : nullptr) {
          from.argument = quib::cmdline::detail::arg_label(*arg);
        }
        break;
      }
      judged.from_shell.push_back(std::move(from));
    }
    std::sort(judged.from_shell.begin(), judged.from_shell.end(),
              [](const FromShell& a, const FromShell& b) { return a.word < b.word; });
  }

  /// A list that takes every word after its first can swallow the command's own options
  /// written after it: `new-alarm ID 10m "text" --message-file F` makes the option and
  /// its path words of the message. Writing `--` says it was meant.
  void flag_swallowed_options(Judged& judged, const quib::cli::Commands& command) const {
    if (std::find(call_.words.begin() + 1, call_.words.end(), "--") != call_.words.end()) return;
    const Command* node = find_command(tree_, quib::cli::facts_of(command).words);
    if (node == nullptr) return;
    const quib::cli::RecordView fields = own_fields(command);
    for (const auto& field : fields.fields) {
      const auto* const* list = std::get_if<const std::vector<std::string>*>(&field.value);
      const Arg* list_arg = find_arg(*node, field.name);
      if (list == nullptr || list_arg == nullptr || !list_arg->is_positional()) continue;
      for (const std::string& value : **list) {
        const Arg* option = option_spelled(*node, value);
        if (option == nullptr) continue;
        const std::string list_label = quib::cmdline::detail::arg_label(*list_arg);
        std::string warning;
        append_quoted(warning, value);
        warning += " is taken as a word of ";
        warning += list_label;
        warning += ", not as the option '";
        warning += quib::cmdline::detail::arg_label(*option);
        warning += "': put the options before ";
        warning += list_label;
        warning += ", or write -- before ";
        warning += list_label;
        warning += " to mean it as a word";
        judged.warnings.push_back(std::move(warning));
      }
    }
  }

  const Command& tree_;
  const ScriptCall& call_;
  std::vector<std::string> words_;
};

/// The note on the words from the shell: which argument each went to, and what stands
/// in for a value the record needed.
std::string shell_note(const ScriptCall& call, const Judged& judged) {
  if (judged.from_shell.empty()) return {};
  std::string note = "depends on the shell: ";
  bool first = true;
  for (const FromShell& from : judged.from_shell) {
    if (!first) note += ", ";
    first = false;
    append_quoted(note, call.words[from.word]);
    if (!from.argument.empty()) {
      note += " as ";
      note += from.argument;
    }
    if (from.stood_in) {
      note += " (shown as ";
      note += stand_in;
      note += ')';
    }
  }
  note += "; values from the shell are not judged";
  return note;
}

std::string more_json(const ScriptCall& call, const Judged& judged) {
  std::string out = R"(,"from_shell":[)";
  for (std::size_t i = 0; i < judged.from_shell.size(); ++i) {
    const FromShell& from = judged.from_shell[i];
    if (i > 0) out += ',';
    out += R"({"word":)";
    write_json_string(out, call.words[from.word]);
    out += R"(,"argument":)";
    if (from.argument.empty()) {
      out += "null";
    } else {
      write_json_string(out, from.argument);
    }
    out += R"(,"shown_as":)";
    out += from.stood_in ? "\"0\"" : "null";
    out += '}';
  }
  out += R"(],"warnings":[)";
  for (std::size_t i = 0; i < judged.warnings.size(); ++i) {
    if (i > 0) out += ',';
    write_json_string(out, judged.warnings[i]);
  }
  out += ']';
  return out;
}

void write_expansion_array(std::string& out, const ScriptCall& call) {
  out += R"(,"expansion":[)";
  for (std::size_t i = 0; i < call.expanding.size(); ++i) {
    if (i > 0) out += ',';
    write_json_string(out, call.words[call.expanding[i]]);
  }
  out += ']';
}

void open_place(std::string& out, std::string_view file, std::optional<LineIndex::Place> place) {
  out += R"({"file":)";
  write_json_string(out, file);
  if (place) {
    out += R"(,"line":)" + std::to_string(place->line) + R"(,"column":)" + std::to_string(place->column);
  } else {
    out += R"(,"line":null,"column":null)";
  }
}

}  // namespace

int ScriptCounts::status(bool strict) const noexcept {
  if (unreadable_files > 0 || unreadable > 0) return check_unreadable;
  if (refused > 0 || (strict && warned > 0)) return check_refused;
  return check_passed;
}

ScriptCheck::ScriptCheck(ScriptOptions options) : options_(options), tree_(quib::cli::root_command()) {}

void ScriptCheck::check(std::string& out, std::string_view file, std::string_view text) {
  ++counts_.files;
  const ScriptRead read = read_script(text);
  const LineIndex lines(text);
  auto fault = read.faults.begin();
  const auto answer_fault = [&](const ScriptFault& f) {
    ++counts_.unreadable;
    const LineIndex::Place place = lines.place(f.offset);
    if (options_.json) {
      open_place(out, file, place);
      out += R"(,"ok":false,"kind":)";
      write_json_string(out, bad_input_kind);
      out += R"(,"message":)";
      write_json_string(out, f.what);
      out += R"(,"outcome":"unreadable"})";
    } else {
      out += script_place(file, place.line, place.column);
      out += bad_input_kind;
      out += ": ";
      quib::cmdline::append_one_line(out, f.what);
    }
    out += '\n';
  };
  for (const ScriptCall& call : read.calls) {
    for (; fault != read.faults.end() && fault->offset <= call.offset; ++fault) answer_fault(*fault);
    ++counts_.calls;
    const Judged judged = CallJudge(tree_, call).judge();
    const LineIndex::Place place = lines.place(call.offset);
    if (!judged.result) {
      ++counts_.not_checkable;
      if (options_.json) {
        open_place(out, file, place);
        out += R"(,"ok":false,"kind":)";
        write_json_string(out, not_checkable_kind);
        out += R"(,"message":)";
        write_json_string(out, judged.not_checkable);
        out += R"(,"outcome":"not_checkable","word":)";
        write_json_string(out, call.words[judged.blamed]);
        out += R"(,"word_index":)" + std::to_string(judged.blamed);
        write_expansion_array(out, call);
        out += '}';
      } else {
        out += script_place(file, place.line, place.column);
        out += not_checkable_kind;
        out += ": ";
        quib::cmdline::append_one_line(out, judged.not_checkable);
      }
      out += '\n';
      continue;
    }
    const Result& result = *judged.result;
    if (outcome_of(result) == Outcome::Refusal) ++counts_.refused;
    if (result.has_value() && result->command) {
      const quib::cli::CommandFacts facts = quib::cli::facts_of(*result->command);
      if (facts.hidden) ++counts_.hidden;
      if (facts.deprecated) ++counts_.deprecated;
    }
    if (!judged.warnings.empty()) ++counts_.warned;
    const std::string note = shell_note(call, judged);
    const std::string json_tail = options_.json ? more_json(call, judged) : std::string();
    const LineContext context{.shell = true,
                              .words = call.words,
                              .expanding = call.expanding,
                              .script = true,
                              .file = file,
                              .line = place.line,
                              .column = place.column,
                              .shell_note = note,
                              .more_json = json_tail};
    if (options_.json) {
      write_json_answer(out, result, context);
    } else {
      write_text_answer(out, result, context);
      for (const std::string& warning : judged.warnings) {
        out += '\n';
        out += script_place(file, place.line, place.column);
        out += "warning: ";
        quib::cmdline::append_one_line(out, warning);
      }
    }
    out += '\n';
  }
  for (; fault != read.faults.end(); ++fault) answer_fault(*fault);
}

void ScriptCheck::unreadable_file(std::string& out, std::string_view file, std::string_view problem) {
  ++counts_.files;
  ++counts_.unreadable_files;
  const std::string message = "cannot read the file: " + std::string(problem);
  if (options_.json) {
    open_place(out, file, std::nullopt);
    out += R"(,"ok":false,"kind":)";
    write_json_string(out, bad_input_kind);
    out += R"(,"message":)";
    write_json_string(out, message);
    out += R"(,"outcome":"unreadable"})";
  } else {
    quib::cmdline::append_escaped(out, file, quib::cmdline::Escaping::Message);
    out += ": ";
    out += bad_input_kind;
    out += ": ";
    out += message;
  }
  out += '\n';
}

void ScriptCheck::write_json_summary(std::string& out, int status) const {
  const auto field = [&out](std::string_view key, std::size_t n, bool first = false) {
    if (!first) out += ',';
    out += '"';
    out += key;
    out += "\":";
    out += std::to_string(n);
  };
  out += R"({"summary":{)";
  field("files", counts_.files, true);
  field("unreadable_files", counts_.unreadable_files);
  field("calls", counts_.calls);
  field("refused", counts_.refused);
  field("not_checkable", counts_.not_checkable);
  field("unreadable", counts_.unreadable);
  field("warned", counts_.warned);
  field("deprecated", counts_.deprecated);
  field("hidden", counts_.hidden);
  out += R"(},"status":)";
  out += std::to_string(status);
  out += "}\n";
}

std::string script_summary_line(const ScriptCounts& counts) {
  std::string out = "quib-parse: ";
  const auto add = [&out](std::size_t n, std::string_view one, std::string_view many) {
    out += std::to_string(n);
    out += ' ';
    out += n == 1 ? one : many;
  };
  add(counts.files, "file", "files");
  if (counts.unreadable_files > 0) out += " (" + std::to_string(counts.unreadable_files) + " unreadable)";
  out += ", ";
  add(counts.calls, "call found: ", "calls found: ");
  add(counts.refused, "refused, ", "refused, ");
  add(counts.not_checkable, "not checkable, ", "not checkable, ");
  add(counts.unreadable, "unreadable, ", "unreadable, ");
  add(counts.warned, "warned, ", "warned, ");
  add(counts.deprecated, "deprecated, ", "deprecated, ");
  add(counts.hidden, "hidden\n", "hidden\n");
  return out;
}

}  // namespace quib_parse
