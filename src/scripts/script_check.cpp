// Judging the calls found in a script. The grammar's parser decides every answer: a word
// that comes from the shell is first given to it as written; only when the parser blames
// such a word is it judged as unknown (a value stood in for, or the call not checkable),
// so no rule of the grammar is written twice here.
#include "scripts/script_check.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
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
#include "cmdline/render.h"
#include "cmdline/utf8.h"
#include "plain_text.h"
#include "scripts/answer.h"
#include "scripts/json_form.h"
#include "scripts/script_reader.h"

namespace quib::scripts {

using namespace std::string_view_literals;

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
Result parse_call(const std::shared_ptr<const Command>& tree, std::span<const std::string> words) {
  // Held shared: a refusal shares the tree rather than copying the command it concerns.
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

/// Calls `take` with each text the field's value is or holds.
template <class Take>
void for_each_text(const quib::cli::BasicFieldValue<true>& value, Take&& take) {
  std::visit(
      [&take](const auto* v) {
        using T = std::remove_cvref_t<decltype(*v)>;
        if constexpr (std::is_same_v<T, std::string>) {
          take(*v);
        } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
          if (v->has_value()) take(**v);
        } else if constexpr (std::is_same_v<T, std::optional<std::filesystem::path>>) {
          if (v->has_value()) take(quib::cmdline::utf8_of(**v));
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
          for (const std::string& s : *v) take(s);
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
  std::vector<std::size_t> warned_words;  // the word each warning is about
};

}  // namespace

namespace {

/// The command a record is of, in the tree, and the fields of the command that runs.
struct RecordPlace {
  const Command* node = nullptr;
  quib::cli::RecordView fields;
};

RecordPlace place_of(const Command& tree, const quib::cli::Commands& command) {
  return {find_command(tree, quib::cli::facts_of(command).words), own_fields(command)};
}

/// True when the options written after a trailing list may have been taken by it: no
/// `--` says the words were meant, and some word is spelled as an option (a stand-in
/// never makes a word begin with a hyphen).
bool may_swallow(std::span<const std::string> words) {
  if (words.size() < 2 || std::find(words.begin() + 1, words.end(), "--") != words.end()) return false;
  return std::any_of(words.begin() + 1, words.end(), [](const std::string& w) { return w.starts_with('-'); });
}

std::vector<OptionWarning> swallowed_in(const RecordPlace& record, std::span<const std::string> words) {
  std::vector<OptionWarning> out;
  const Command* node = record.node;
  if (node == nullptr) return out;
  const quib::cli::RecordView& fields = record.fields;
  std::size_t cursor = 1;  // a list's words stand in the call in order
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
      warning += " is taken as a word of "sv;
      warning += list_label;
      warning += ", not as the option '"sv;
      warning += quib::cmdline::detail::arg_label(*option);
      warning += "': put the options before "sv;
      warning += list_label;
      warning += ", or write -- before "sv;
      warning += list_label;
      warning += " to mean it as a word"sv;
      const auto at = std::find(words.begin() + static_cast<std::ptrdiff_t>(cursor), words.end(), value);
      const std::size_t index = at == words.end() ? 0 : static_cast<std::size_t>(at - words.begin());
      if (index != 0) cursor = index + 1;
      out.push_back({std::move(warning), index});
    }
  }
  return out;
}

}  // namespace

std::vector<OptionWarning> swallowed_options(const Command& tree, std::span<const std::string> words,
                                             const quib::cli::Commands& command) {
  // A list that takes every word after its first can swallow the command's own options
  // written after it: `new-alarm ID 10m "text" --message-file F` makes the option and its
  // path words of the message. Writing `--` says it was meant.
  if (!may_swallow(words)) return {};
  return swallowed_in(place_of(tree, command), words);
}

namespace {

class CallJudge {
 public:
  CallJudge(const std::shared_ptr<const Command>& tree, const ScriptCall& call)
      : shared_tree_(tree), tree_(*tree), call_(call) {}

  Judged judge() {
    Judged judged;
    Result result = parse_call(shared_tree_, words());
    // Each round stands in for one more word the parser blamed, so it ends.
    for (std::size_t round = 0; round <= call_.expanding.size(); ++round) {
      if (result.has_value()) break;
      const quib::cmdline::ParseError& error = result.error();
      const std::size_t blamed = error.facts().word_index;
      if (error.kind() == ErrorKind::MissingRequiredArgument && !call_.splitting.empty()) {
        judged.not_checkable = "a word the shell may split, ";
        append_quoted(judged.not_checkable, call_.words[call_.splitting.front()]);
        judged.not_checkable += ", may give what is missing: known only when the script runs"sv;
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
        why += " comes from the shell: which command it names is known only when the script runs"sv;
      } else if (kind == ErrorKind::UnknownArgument && contains(call_.splitting, blamed)) {
        why = "no word is expected where ";
        append_quoted(why, call_.words[blamed]);
        why += " stands, unless the shell makes nothing of it: known only when the script runs"sv;
      } else if (value_kind && !stood_in(judged, blamed)) {
        const auto& arguments = error.facts().arguments;
        const std::string argument = arguments.empty() ? std::string() : arguments.front();
        // Every word from the shell given to the same option takes the stand-in at once:
        // one parse for them all, not one each.
        for (const std::size_t word : same_option_values(blamed, argument)) {
          if (word != blamed && stood_in(judged, word)) continue;
          stand_in_for(word);
          judged.from_shell.push_back({word, argument, true});
          stood_.push_back(word);
        }
        std::sort(stood_.begin(), stood_.end());
        result = parse_call(shared_tree_, words());
        continue;
      } else if (value_kind) {
        why = "whether ";
        append_quoted(why, call_.words[blamed]);
        why += " fits "sv;
        why +=
            error.facts().arguments.empty() ? std::string("its argument") : "'" + error.facts().arguments.front() + "'";
        why += " depends on the shell: known only when the script runs"sv;
      } else {
        break;
      }
      judged.not_checkable = std::move(why);
      judged.blamed = blamed;
      return judged;
    }
    if (result.has_value() && result->command) {
      // Found once for both: most calls need neither.
      std::optional<RecordPlace> record;
      const auto place = [&]() -> const RecordPlace& {
        if (!record) record = place_of(tree_, *result->command);
        return *record;
      };
      if (!call_.expanding.empty()) name_arguments(judged, place());
      if (may_swallow(call_.words)) flag_swallowed_options(judged, place());
    }
    judged.result.emplace(std::move(result));
    return judged;
  }

 private:
  bool stood_in(const Judged& /*judged*/, std::size_t word) const {
    return std::binary_search(stood_.begin(), stood_.end(), word);
  }

  /// The words from the shell that are values of the option `blamed` is a value of
  /// (`--period "$P"` or `--period=$P`, spelled alike), `blamed` first; only `blamed`
  /// when it is no option's value. `argument` is the option as help names it.
  std::vector<std::size_t> same_option_values(std::size_t blamed, std::string_view argument) const {
    std::vector<std::size_t> words{blamed};
    const std::string& text = call_.words[blamed];
    std::string spelled;  // `--period ` (the word before) or `--period=` (a prefix)
    bool joined = false;
    if (text.starts_with("--") && text.find('=') != std::string::npos) {
      spelled = text.substr(0, text.find('=') + 1);
      joined = true;
    } else if (blamed > 1 && call_.words[blamed - 1].starts_with('-')) {
      spelled = call_.words[blamed - 1];
    }
    const std::string_view name = joined ? std::string_view(spelled).substr(0, spelled.size() - 1) : spelled;
    if (name.empty() || !argument.starts_with(name) ||
        (argument.size() > name.size() && argument[name.size()] != ' ' && argument[name.size()] != ',')) {
      return words;
    }
    for (const std::size_t word : call_.expanding) {
      if (word == blamed) continue;
      if (joined ? call_.words[word].starts_with(spelled) : word > 1 && call_.words[word - 1] == spelled) {
        words.push_back(word);
      }
    }
    return words;
  }

  /// The words given to the parser: the call's own, until a stand-in replaces one.
  [[nodiscard]] std::span<const std::string> words() const noexcept {
    return words_.empty() ? std::span<const std::string>(call_.words) : std::span<const std::string>(words_);
  }

  /// Puts the stand-in value in place of each expansion in the word.
  void stand_in_for(std::size_t word) {
    if (words_.empty()) words_ = call_.words;  // a call always has its program word
    std::string& text = words_[word];
    // The parts are in word order: those of this word are one run of them.
    const auto first = std::lower_bound(call_.parts.begin(), call_.parts.end(), word,
                                        [](const ScriptCall::Part& p, std::size_t w) { return p.word < w; });
    auto last = first;
    while (last != call_.parts.end() && last->word == word) ++last;
    if (first == last) {
      text = stand_in;  // a glob or an input word: the whole word is the shell's
      return;
    }
    // From the last part back, so the earlier parts' ranges still hold.
    for (auto it = last; it != first;) {
      --it;
      text.replace(it->begin, it->end - it->begin, stand_in);
    }
  }

  /// Names the argument each word from the shell went to, as far as the record shows it.
  void name_arguments(Judged& judged, const RecordPlace& record) const {
    const Command* node = record.node;
    const quib::cli::RecordView& fields = record.fields;
    // The first field that holds a word's value: for a few words, looked for field by
    // field; for many, in a map of every value the record holds, one look-up per word
    // however many words the call has (a sorted list of them grew faster than twice per
    // doubling past 32,768 words).
    constexpr std::size_t few = 4;
    const bool many = call_.expanding.size() > few;
    std::unordered_map<std::string, std::string_view> holder;
    if (many) {
      for (const auto& field : fields.fields) {
        for_each_text(field.value, [&](std::string_view text) { holder.try_emplace(std::string(text), field.name); });
      }
    }
    const auto holder_of = [&](std::string_view text) -> std::optional<std::string_view> {
      if (many) {
        const auto it = holder.find(std::string(text));
        return it == holder.end() ? std::nullopt : std::optional(it->second);
      }
      for (const auto& field : fields.fields) {
        bool holds = false;
        for_each_text(field.value, [&](std::string_view value) { holds = holds || value == text; });
        if (holds) return field.name;
      }
      return std::nullopt;
    };
    judged.from_shell.reserve(judged.from_shell.size() + call_.expanding.size());
    for (const std::size_t word : call_.expanding) {
      if (stood_in(judged, word)) continue;
      std::string_view text = words()[word];
      if (text.starts_with("--") && text.find('=') != std::string_view::npos) text.remove_prefix(text.find('=') + 1);
      FromShell from{word, {}, false};
      if (const std::optional<std::string_view> field = holder_of(text)) {
        if (const Arg* arg = node != nullptr ? find_arg(*node, *field) : nullptr) {
          from.argument = quib::cmdline::detail::arg_label(*arg);
        }
      }
      judged.from_shell.push_back(std::move(from));
    }
    std::sort(judged.from_shell.begin(), judged.from_shell.end(),
              [](const FromShell& a, const FromShell& b) { return a.word < b.word; });
  }

  void flag_swallowed_options(Judged& judged, const RecordPlace& record) const {
    for (OptionWarning& w : swallowed_in(record, call_.words)) {
      judged.warnings.push_back(std::move(w.text));
      judged.warned_words.push_back(w.word);
    }
  }

  const std::shared_ptr<const Command>& shared_tree_;
  const Command& tree_;
  const ScriptCall& call_;
  std::vector<std::string> words_;  // a copy of the call's words, made at the first stand-in
  std::vector<std::size_t> stood_;  // the words stood in for, sorted
};

/// The note on the words from the shell: which argument each went to, and what stands
/// in for a value the record needed.
/// It is appended to `note`, after "; " when `note` holds something already.
void append_shell_note(std::string& note, const ScriptCall& call, const Judged& judged) {
  if (judged.from_shell.empty()) return;
  if (!note.empty()) note += "; "sv;
  note += "depends on the shell: "sv;
  bool first = true;
  for (const FromShell& from : judged.from_shell) {
    if (!first) note += ", "sv;
    first = false;
    append_quoted(note, call.words[from.word]);
    if (!from.argument.empty()) {
      note += " as "sv;
      note += from.argument;
    }
    if (from.stood_in) {
      note += " (shown as "sv;
      note += stand_in;
      note += ')';
    }
  }
  note += "; values from the shell are not judged"sv;
}

void append_more_json(std::string& out, const ScriptCall& call, const Judged& judged) {
  out += R"(,"from_shell":[)"sv;
  for (std::size_t i = 0; i < judged.from_shell.size(); ++i) {
    const FromShell& from = judged.from_shell[i];
    if (i > 0) out += ',';
    out += R"({"word":)"sv;
    write_json_string(out, call.words[from.word]);
    out += R"(,"argument":)"sv;
    if (from.argument.empty()) {
      out += "null"sv;
    } else {
      write_json_string(out, from.argument);
    }
    out += R"(,"shown_as":)"sv;
    out += from.stood_in ? "\"0\"" : "null";
    out += '}';
  }
  out += R"(],"warnings":[)"sv;
  for (std::size_t i = 0; i < judged.warnings.size(); ++i) {
    if (i > 0) out += ',';
    write_json_string(out, judged.warnings[i]);
  }
  out += ']';
}

void write_expansion_array(std::string& out, const ScriptCall& call) {
  out += R"(,"expansion":[)"sv;
  for (std::size_t i = 0; i < call.expanding.size(); ++i) {
    if (i > 0) out += ',';
    write_json_string(out, call.words[call.expanding[i]]);
  }
  out += ']';
}

void open_place(std::string& out, std::string_view file, std::optional<LineIndex::Place> place) {
  out += R"({"file":)"sv;
  write_json_string(out, file);
  if (place) {
    out += R"(,"line":)"sv;
    detail::append_number(out, place->line);
    out += R"(,"column":)"sv;
    detail::append_number(out, place->column);
  } else {
    out += R"(,"line":null,"column":null)"sv;
  }
}

/// Opens the JSON answer of what is no record: its place, then `ok`, `kind` and
/// `message`, and `outcome`.
void open_finding(std::string& out, std::string_view file, std::optional<LineIndex::Place> place, std::string_view kind,
                  std::string_view message, std::string_view outcome) {
  open_place(out, file, place);
  out += R"(,"ok":false,"kind":)"sv;
  write_json_string(out, kind);
  out += R"(,"message":)"sv;
  write_json_string(out, message);
  out += R"(,"outcome":")"sv;
  out += outcome;
  out += '"';
}

/// `,"rule":` and the id of `kind`'s rule.
void write_rule_member(std::string& out, RuleKind kind) {
  out += R"(,"rule":)"sv;
  write_json_string(out, rule_of(kind).id);
}

/// The rules the `# quib-parse disable=RULE[,RULE]` comments in `lines` name.
std::vector<RuleKind> disabled_in(std::string_view lines) {
  const std::string_view line = lines;
  std::vector<RuleKind> out;
  constexpr std::string_view directive = "quib-parse disable=";
  for (std::size_t at = line.find(directive); at != std::string_view::npos; at = line.find(directive, at + 1)) {
    const std::size_t hash = line.find_last_not_of(" \t", at == 0 ? 0 : at - 1);
    if (at == 0 || hash == std::string_view::npos || line[hash] != '#') continue;
    std::string_view list = line.substr(at + directive.size());
    list = list.substr(0, list.find_first_of(" \t\r\n"));
    while (!list.empty()) {
      const std::size_t comma = list.find(',');
      if (const Rule* rule = rule_named(list.substr(0, comma))) out.push_back(rule->kind);
      list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
  }
  return out;
}

}  // namespace

int ScriptCounts::status(bool strict) const noexcept {
  if (unreadable_files > 0 || unreadable > 0) return check_unreadable;
  if (refused > 0 || misread > 0 || (strict && (warned > 0 || unseen > 0))) return check_refused;
  return check_passed;
}

/// Judges one script's calls as the reader finds them and writes each answer at once.
class ScriptCheck::Judge final : public ScriptSink {
 public:
  Judge(ScriptCheck& check, std::string_view file, std::string_view text)
      : check_(check), file_(file), text_(text), lines_(text) {}

  // What the reader finds waits in a short queue and is judged a batch at a time: the
  // reader's code and the parser's each stay in the processor's caches for a run of
  // calls instead of taking turns at every command.
  void call(ScriptCall&& call) override {
    queue_.emplace_back(std::move(call));
    if (queue_.size() == batch) judge_queue();
  }
  void fault(ScriptFault&& fault) override {
    queue_.emplace_back(std::move(fault));
    if (queue_.size() == batch) judge_queue();
  }

  /// Judges what waits, in the order it was found.
  void judge_queue() {
    for (auto& found : queue_) {
      if (auto* c = std::get_if<ScriptCall>(&found)) {
        judge_call(std::move(*c));
      } else {
        judge_fault(std::move(std::get<ScriptFault>(found)));
      }
    }
    queue_.clear();
  }

 private:
  // Enough calls for the caches to pay; 64 took 2 % more CPU than 16 (the more calls
  // freed at once, the more of their memory goes past the allocator's quick lists).
  static constexpr std::size_t batch = 16;

  void judge_call(ScriptCall&& call);
  void judge_fault(ScriptFault&& fault);

  /// The text of the line that holds `offset`, without its line break.
  [[nodiscard]] std::string_view line_at(std::size_t offset, LineIndex::Place place) const {
    const std::size_t start = offset - (place.column - 1);
    const std::size_t end = std::min(text_.find('\n', start), text_.size());
    return text_.substr(start, end - start);
  }

  /// Whether a comment silences `rule` for what stands at `offset` (`place`) and goes on
  /// to `last` (a call's last word): one on any of its lines or on the line before them.
  bool silenced(RuleKind rule, std::size_t offset, LineIndex::Place place, std::size_t last = 0) {
    last = std::max(last, offset);
    const std::size_t start = offset - (place.column - 1);
    // Calls on the lines already read reuse what they said: a long line of many calls is
    // read once.
    if (start != cached_start_ || last > cached_end_) {
      cached_start_ = start;
      cached_end_ = std::min(text_.find('\n', last), text_.size());
      std::size_t from = 0;
      if (start >= 2) {
        const std::size_t before = text_.rfind('\n', start - 2);
        from = before == std::string_view::npos ? 0 : before + 1;
      }
      const std::string_view lines = text_.substr(from, cached_end_ - from);
      cached_.clear();
      if (lines.find("quib-parse") != std::string_view::npos) cached_ = disabled_in(lines);
    }
    if (std::find(cached_.begin(), cached_.end(), rule) == cached_.end()) return false;
    ++check_.counts_.silenced;
    return true;
  }

  /// Gives the writer of a findings format one finding at `offset`.
  void report(RuleKind rule, std::size_t offset, LineIndex::Place place, std::string message) {
    if (!check_.writer_) return;
    Finding f;
    f.rule = rule;
    f.file = file_;
    f.line = place.line;
    f.column = place.column;
    const std::string_view line = line_at(offset, place);
    f.code_point_column = 1;
    for (std::size_t i = 0; i + 1 < place.column && i < line.size(); ++i) {
      if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++f.code_point_column;
    }
    f.message = std::move(message);
    // The rule, the line's text and the message say which finding it is (the file is the
    // result's own location, and named as the run was started); the count of findings
    // alike before it in the file tells repeated lines apart.
    std::string key(rule_of(rule).id);
    key += '\0';
    const std::size_t first = line.find_first_not_of(" \t");
    key += first == std::string_view::npos ? std::string_view() : line.substr(first);
    key += '\0';
    key += f.message;
    const std::size_t seen = seen_[fingerprint_of(key)]++;
    key += '\0';
    key += std::to_string(seen);
    f.fingerprint = fingerprint_of(key);
    check_.writer_->finding(check_.out_, f);
  }

  [[nodiscard]] bool answers() const noexcept {
    return check_.options_.format == ReportFormat::Gcc || check_.options_.format == ReportFormat::Json;
  }
  [[nodiscard]] bool json() const noexcept { return check_.options_.format == ReportFormat::Json; }

  ScriptCheck& check_;
  std::string_view file_;
  std::string_view text_;
  LineIndex lines_;
  std::size_t cached_start_ = std::string_view::npos;  // the lines whose comments `cached_` holds
  std::size_t cached_end_ = 0;
  std::vector<RuleKind> cached_;
  std::unordered_map<std::string, std::size_t> seen_;
  std::vector<std::variant<ScriptCall, ScriptFault>> queue_;
  std::string note_;       // the note of the call being answered
  std::string json_tail_;  // the JSON members that end its answer
};

void ScriptCheck::Judge::judge_fault(ScriptFault&& f) {
  const LineIndex::Place place = lines_.place(f.offset);
  RuleKind rule = RuleKind::Unreadable;
  std::string_view kind = bad_input_kind;
  std::string_view outcome = "unreadable";
  switch (f.kind) {
    case FaultKind::Unreadable:
      break;
    case FaultKind::TooManyWords:
      rule = RuleKind::TooManyWords;
      break;
    case FaultKind::CarriageReturn:
      rule = RuleKind::CarriageReturn;
      outcome = "misread";
      break;
    case FaultKind::NulByte:
      rule = RuleKind::NulByte;
      outcome = "misread";
      break;
    case FaultKind::Unseen:
      rule = RuleKind::Unseen;
      kind = "Unseen";
      outcome = "unseen";
      break;
  }
  if (silenced(rule, f.offset, place)) return;
  ScriptCounts& counts = check_.counts_;
  if (rule == RuleKind::Unseen) {
    ++counts.unseen;
  } else if (outcome == "misread") {
    ++counts.misread;
  } else {
    ++counts.unreadable;
  }
  std::string& out = check_.out_;
  if (json()) {
    open_finding(out, file_, place, kind, f.what, outcome);
    write_rule_member(out, rule);
    out += "}\n"sv;
  } else if (answers()) {
    append_script_place(out, file_, place.line, place.column);
    out += rule == RuleKind::Unseen ? std::string_view("warning") : kind;
    out += ": "sv;
    detail::append_escaped(out, f.what, quib::cmdline::Escaping::OneLine);
    out += '\n';
  } else {
    report(rule, f.offset, place, f.what);
  }
  check_.spill_();
}

void ScriptCheck::Judge::judge_call(ScriptCall&& call) {
  ScriptCounts& counts = check_.counts_;
  std::string& out = check_.out_;
  ++counts.calls;
  const Judged judged = CallJudge(check_.tree_, call).judge();
  const LineIndex::Place place = lines_.place(call.offset);
  const std::size_t last_word = call.word_offsets.empty() ? call.offset : call.word_offsets.back();
  const auto word_place = [&](std::size_t word) {
    const std::size_t offset = word < call.word_offsets.size() ? call.word_offsets[word] : call.offset;
    return std::pair{offset, lines_.place(offset)};
  };
  if (!judged.result) {
    const auto [offset, at] = word_place(judged.blamed);
    if (silenced(RuleKind::NotCheckable, call.offset, place, last_word)) return;
    ++counts.not_checkable;
    if (json()) {
      open_finding(out, file_, place, not_checkable_kind, judged.not_checkable, "not_checkable");
      out += R"(,"word":)"sv;
      write_json_string(out, call.words[judged.blamed]);
      out += R"(,"word_index":)"sv;
      detail::append_number(out, judged.blamed);
      write_expansion_array(out, call);
      out += R"(,"word_line":)"sv;
      detail::append_number(out, at.line);
      out += R"(,"word_column":)"sv;
      detail::append_number(out, at.column);
      write_rule_member(out, RuleKind::NotCheckable);
      out += "}\n"sv;
    } else if (answers()) {
      append_script_place(out, file_, at.line, at.column);
      out += not_checkable_kind;
      out += ": "sv;
      detail::append_escaped(out, judged.not_checkable, quib::cmdline::Escaping::OneLine);
      out += '\n';
    } else {
      report(RuleKind::NotCheckable, offset, at, judged.not_checkable);
    }
    check_.spill_();
    return;
  }
  const Result& result = *judged.result;
  const bool refused = outcome_of(result) == Outcome::Refusal;
  const std::size_t blamed = refused ? result.error().facts().word_index : 0;
  const auto [blamed_offset, blamed_at] = word_place(blamed < call.words.size() ? blamed : 0);
  if (refused && silenced(RuleKind::Refused, call.offset, place, last_word)) return;
  if (refused) ++counts.refused;
  if (result.has_value() && result->command) {
    const quib::cli::CommandFacts facts = quib::cli::facts_of(*result->command);
    if (facts.hidden) ++counts.hidden;
    if (facts.deprecated) ++counts.deprecated;
  }
  std::vector<std::size_t> warnings;  // those not silenced
  for (std::size_t i = 0; i < judged.warnings.size(); ++i) {
    if (!silenced(RuleKind::SwallowedOption, call.offset, place, last_word)) warnings.push_back(i);
  }
  if (!warnings.empty()) ++counts.warned;
  if (!answers()) {
    if (refused) {
      // The refusal as quib writes it, its lines kept: each format says a line break its way.
      std::string message = result.error().message();
      while (!message.empty() && message.back() == '\n') message.pop_back();
      report(RuleKind::Refused, blamed_offset, blamed_at, std::move(message));
    }
    for (const std::size_t i : warnings) {
      const auto [offset, at] = word_place(judged.warned_words[i]);
      report(RuleKind::SwallowedOption, offset, at, judged.warnings[i]);
    }
    check_.spill_();
    return;
  }
  // Written into the judge's own strings, whose room the next call reuses.
  std::string& note = note_;
  note.clear();
  if (!call.via.empty()) {
    note += "seen as a call of quib: "sv;
    note += call.via;
  }
  append_shell_note(note, call, judged);
  std::string& json_tail = json_tail_;
  json_tail.clear();
  if (json()) {
    append_more_json(json_tail, call, judged);
    json_tail += R"(,"word_line":)"sv;
    detail::append_number(json_tail, blamed_at.line);
    json_tail += R"(,"word_column":)"sv;
    detail::append_number(json_tail, blamed_at.column);
    json_tail += R"(,"via":)"sv;
    if (call.via.empty()) {
      json_tail += "null"sv;
    } else {
      write_json_string(json_tail, call.via);
    }
    json_tail += R"(,"rule":)"sv;
    if (refused) {
      write_json_string(json_tail, rule_of(RuleKind::Refused).id);
    } else if (!warnings.empty()) {
      write_json_string(json_tail, rule_of(RuleKind::SwallowedOption).id);
    } else {
      json_tail += "null"sv;
    }
  }
  const LineContext context{.shell = true,
                            .words = call.words,
                            .expanding = call.expanding,
                            .script = true,
                            .file = file_,
                            .line = place.line,
                            .column = place.column,
                            .shell_note = note,
                            .more_json = json_tail,
                            .answer_line = blamed_at.line,
                            .answer_column = blamed_at.column};
  if (json()) {
    write_json_answer(out, result, context);
  } else {
    write_text_answer(out, result, context);
    for (const std::size_t i : warnings) {
      const auto at = word_place(judged.warned_words[i]).second;
      out += '\n';
      append_script_place(out, file_, at.line, at.column);
      out += "warning: "sv;
      detail::append_escaped(out, judged.warnings[i], quib::cmdline::Escaping::OneLine);
    }
  }
  out += '\n';
  check_.spill_();
}

ScriptCheck::ScriptCheck(ScriptOptions options, std::string& out, std::function<void()> spill)
    : options_(options),
      out_(out),
      spill_(std::move(spill)),
      tree_(std::make_shared<const quib::cmdline::Command>(quib::cli::root_command())),
      writer_(finding_writer(options.format)) {
  if (writer_) writer_->begin(out_);
}

ScriptCheck::~ScriptCheck() = default;

void ScriptCheck::check(std::string_view file, std::string_view text) {
  ++counts_.files;
  Judge judge(*this, file, text);
  read_script(text, judge);
  judge.judge_queue();
}

void ScriptCheck::unreadable_file(std::string_view file, std::string_view problem) {
  ++counts_.files;
  ++counts_.unreadable_files;
  const std::string message = "cannot read the file: " + std::string(problem);
  if (options_.format == ReportFormat::Json) {
    open_finding(out_, file, std::nullopt, bad_input_kind, message, "unreadable");
    write_rule_member(out_, RuleKind::UnreadableFile);
    out_ += "}\n"sv;
  } else if (options_.format == ReportFormat::Gcc) {
    quib::cmdline::append_escaped(out_, file, quib::cmdline::Escaping::Message);
    out_ += ": "sv;
    out_ += bad_input_kind;
    out_ += ": "sv;
    out_ += message;
    out_ += '\n';
  } else {
    Finding f;
    f.rule = RuleKind::UnreadableFile;
    f.file = file;
    f.message = message;
    f.fingerprint = fingerprint_of(std::string(rule_of(f.rule).id) + '\0' + std::string(file));
    writer_->finding(out_, f);
  }
  spill_();
}

void ScriptCheck::finish(int status) {
  if (options_.format == ReportFormat::Json) write_json_summary(status);
  if (writer_) writer_->end(out_, status);
}

void ScriptCheck::write_json_summary(int status) {
  std::string& out = out_;
  const auto field = [&out](std::string_view key, std::size_t n, bool first = false) {
    if (!first) out += ',';
    out += '"';
    out += key;
    out += "\":"sv;
    out += std::to_string(n);
  };
  out += R"({"summary":{)"sv;
  field("files", counts_.files, true);
  field("unreadable_files", counts_.unreadable_files);
  field("calls", counts_.calls);
  field("refused", counts_.refused);
  field("not_checkable", counts_.not_checkable);
  field("unreadable", counts_.unreadable);
  field("warned", counts_.warned);
  field("deprecated", counts_.deprecated);
  field("hidden", counts_.hidden);
  field("unseen", counts_.unseen);
  field("misread", counts_.misread);
  field("silenced", counts_.silenced);
  out += R"(},"status":)"sv;
  out += std::to_string(status);
  out += "}\n"sv;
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
  out += ", "sv;
  add(counts.calls, "call found: ", "calls found: ");
  add(counts.refused, "refused, ", "refused, ");
  add(counts.not_checkable, "not checkable, ", "not checkable, ");
  add(counts.unreadable, "unreadable, ", "unreadable, ");
  add(counts.warned, "warned, ", "warned, ");
  add(counts.deprecated, "deprecated, ", "deprecated, ");
  add(counts.hidden, "hidden", "hidden");
  // Counted since the check could say so: written only when there is something to say,
  // so the line reads as before for a script without them.
  if (counts.unseen > 0) out += ", " + std::to_string(counts.unseen) + " not seen";
  if (counts.misread > 0) out += ", " + std::to_string(counts.misread) + " misread by a shell";
  if (counts.silenced > 0) out += ", " + std::to_string(counts.silenced) + " silenced";
  out += '\n';
  return out;
}

}  // namespace quib::scripts
