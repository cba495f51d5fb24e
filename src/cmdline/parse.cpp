// Reading an argument vector against a command tree, one command level at a time.
#include <quib/cmdline/parse.h>

#include <quib/cmdline/escape.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>
#include <vector>

#include "cmdline/builtins.h"
#include "cmdline/convert.h"
#include "cmdline/cursor.h"
#include "cmdline/matches_builder.h"
#include "cmdline/message.h"
#include "cmdline/render.h"
#include "cmdline/utf8.h"
#include "cmdline/word_rules.h"

namespace quib::cmdline {
namespace {

constexpr std::size_t none = static_cast<std::size_t>(-1);

/// A matched command and the level above it: the path of words ("quib live start") is
/// rebuilt from this chain only when a message needs it, never on the success path.
struct Level {
  const Command* command;
  const Level* parent;
};

void append_path(std::string& out, const Level& level) {
  if (level.parent != nullptr) {
    append_path(out, *level.parent);
    out += ' ';
  }
  out += level.command->name();
}

std::string path_of(const Level& level) {
  std::string out;
  append_path(out, level);
  return out;
}

/// What is known of one argument of the level being read. Duplicates, conflicts and
/// missing arguments are decided from these flags, never by searching earlier words.
struct ArgState {
  std::size_t first = 0;  ///< index of the word of its first occurrence
  bool seen = false;
};

char fold(char c) noexcept { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool equal_ignoring_case(std::string_view a, std::string_view b) noexcept {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return fold(x) == fold(y); });
}

/// Edit distance that counts a swap of two neighbours as one edit, ignoring case.
std::size_t edit_distance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> before(b.size() + 1);
  std::vector<std::size_t> prev(b.size() + 1);
  std::vector<std::size_t> cur(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) prev[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    cur[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = fold(a[i - 1]) == fold(b[j - 1]) ? 0 : 1;
      cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + cost});
      if (i > 1 && j > 1 && fold(a[i - 1]) == fold(b[j - 2]) && fold(a[i - 2]) == fold(b[j - 1])) {
        cur[j] = std::min(cur[j], before[j - 2] + 1);
      }
    }
    std::swap(before, prev);
    std::swap(prev, cur);
  }
  return prev[b.size()];
}

/// How close `candidate` is to what was typed (lower is closer), or none when it is
/// too far to be worth suggesting. Short words need closer matches, so that "x" does
/// not suggest "ls".
std::size_t closeness(std::string_view typed, std::string_view candidate) {
  if (typed.empty() || candidate.empty()) return none;
  if (equal_ignoring_case(typed, candidate)) return 0;
  if (candidate.starts_with(typed)) return 1;
  const std::size_t gap =
      typed.size() > candidate.size() ? typed.size() - candidate.size() : candidate.size() - typed.size();
  if (gap > 2) return none;  // the distance is at least the gap; skips long words cheaply
  const std::size_t d = edit_distance(typed, candidate);
  return d <= 2 && 2 * d < candidate.size() ? d : none;
}

/// Keeps the closest candidate; earlier candidates win ties.
struct Suggestion {
  std::string_view word;
  std::size_t score = none;
  void offer(std::string_view typed, std::string_view candidate) {
    const std::size_t s = closeness(typed, candidate);
    if (s < score) {
      score = s;
      word = candidate;
    }
  }
};

/// "a similar subcommand exists: 'x'" for the closest visible command word, or none.
detail::Tip subcommand_tip(const Command& command, std::string_view typed) {
  if (command.get_subcommands().empty()) return {};
  Suggestion best;
  for (const Command& c : command.get_subcommands()) {
    if (!c.is_hidden()) best.offer(typed, c.name());
  }
  best.offer(typed, "help");
  if (best.score == none) return {};
  return {"a similar subcommand exists: ", std::string(best.word)};
}

/// A word after which the option it names takes the rest of the word as its value:
/// "--name=value", or a cluster of short names longer than one ("-vmhi").
bool may_hold_value(std::string_view word) noexcept {
  if (!detail::is_hyphen_word(word)) return false;
  return word[1] == '-' ? word.find('=') != std::string_view::npos : word.size() > 2;
}

/// Reads the words of one command level into its matches, and descends into the
/// chosen command. When `Completing`, the last word is the one at a completion cursor:
/// the reader stops there and records in `cursor` what the word is, instead of reading
/// it as a finished word; every other word is read exactly as the parse reads it.
template <bool Completing>
class LevelReader {
 public:
  LevelReader(std::span<const std::string> words, const Level& level, std::vector<ArgState>& state,
              detail::Cursor* cursor = nullptr) noexcept
      : words_(words),
        level_(level),
        command_(*level.command),
        args_(command_.get_args()),
        state_(state),
        cursor_(cursor) {}

  Result<Matches> read(std::size_t start) {
    if constexpr (!Completing) {
      if (command_.is_help_when_bare() && start >= words_.size()) {
        return ParseError::report(ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand, command_, path_of(level_));
      }
    }
    // Every argument is declared, so that an absent one reads as nullopt.
    MatchesBuilder::reserve(matches_, args_.size(), args_.size());
    for (const Arg& a : args_) MatchesBuilder::add_slot(matches_, a.id(), a.get_value_type());
    state_.assign(args_.size(), ArgState{});
    next_pos_ = next_positional(0);
    const bool has_subcommands = !command_.get_subcommands().empty();
    bool options_ended = false;
    bool trailing = false;

    for (at_ = start; at_ < words_.size(); ++at_) {
      const std::string_view word = words_[at_];
      if constexpr (Completing) {
        // The word at the cursor is read only as far as it may hold an option's value.
        if (at_ + 1 == words_.size() && (trailing || options_ended || !may_hold_value(word))) {
          return stop_at_word(options_ended, trailing);
        }
      }
      if (trailing) {
        if (auto fault = store(next_pos_, word)) return std::move(*fault);
        continue;
      }
      if (!options_ended && detail::is_hyphen_word(word)) {
        if (word == detail::options_end) {
          options_ended = true;
          continue;
        }
        if (auto fault = word[1] == '-' ? read_long() : read_short()) return std::move(*fault);
        if constexpr (Completing) {
          // Only a cluster of short names is read whole at the cursor; "--name=" stops at its value.
          if (at_ + 1 == words_.size()) return stop(detail::CursorAt::Cluster);
        }
        continue;
      }
      if (has_subcommands && !options_ended) {
        const auto subs = command_.get_subcommands();
        const detail::Selection chosen = detail::select_command(subs, word, detail::words_of_command);
        if (chosen.command < subs.size()) return descend(subs[chosen.command]);
        if (chosen.help) {
          if constexpr (Completing) return stop_after_help(at_ + 1);
          return help_command(at_ + 1);
        }
      }
      if (next_pos_ >= args_.size()) return stray(word, has_subcommands && !options_ended);
      const Arg& arg = args_[next_pos_];
      mark_seen(next_pos_);
      if (auto fault = store(next_pos_, word)) return std::move(*fault);
      if (arg.is_trailing()) {
        trailing = true;
      } else if (!arg.takes_multiple_values()) {
        next_pos_ = next_positional(next_pos_ + 1);
      }
    }
    if constexpr (Completing) return stop_at_word(options_ended, trailing);
    if (auto fault = finish(false)) return std::move(*fault);
    return std::move(matches_);
  }

 private:
  using Fault = std::optional<ParseError>;

  /// A refusal at this level. `word` is the index of the word it points at (none for
  /// no word), `arguments` the arguments it involves, labelled as help labels them.
  [[nodiscard]] ParseError fail(ErrorKind kind, std::string_view message, const detail::Tip& tip = {},
                                std::size_t word = none, std::vector<std::string> arguments = {}) const {
    ErrorFacts facts{
        .command = path_of(level_), .arguments = std::move(arguments), .suggestion = tip.suggestion, .tip = tip.lead};
    if (word < words_.size()) {
      facts.word = words_[word];
      facts.word_index = word;
    }
    const std::string path = facts.command;
    ParseError error(kind, std::string(message), std::move(facts));
    error.complete(command_, path);
    return error;
  }

  [[nodiscard]] std::size_t next_positional(std::size_t from) const noexcept {
    while (from < args_.size() && !args_[from].is_positional()) ++from;
    return from;
  }

  [[nodiscard]] std::size_t index_of(std::string_view id) const noexcept {
    for (std::size_t i = 0; i < args_.size(); ++i) {
      if (args_[i].id() == id) return i;
    }
    return none;
  }

  void mark_seen(std::size_t arg) noexcept {
    ArgState& st = state_[arg];
    if (!st.seen) {
      st.seen = true;
      st.first = at_;
    }
  }

  /// Converts `word` for argument `arg` and stores it.
  Fault store(std::size_t arg, std::string_view word) {
    const Arg& a = args_[arg];
    detail::Conversion c = detail::convert(a.get_value_type(), word);
    if (c.fault == detail::ConvertFault::None) {
      if (!detail::is_allowed(a, word)) return not_allowed(a, word);
      if (const std::string_view reason = detail::rule_refusal(a, word); !reason.empty()) {
        return refused_by_rule(a, word, reason);
      }
      MatchesBuilder::push(matches_, static_cast<std::uint16_t>(arg), std::move(c.value));
      return std::nullopt;
    }
    std::string message;
    switch (c.fault) {
      case detail::ConvertFault::InvalidUtf8:
        message = "invalid UTF-8 was detected in one or more arguments";
        break;
      case detail::ConvertFault::EmptyValue:
        message = "a value is required for '" + detail::arg_label(a) + "' but none was supplied";
        break;
      default:
        message = "invalid value ";
        append_quoted(message, word);
        message += " for '" + detail::arg_label(a) + "': ";
        message += detail::fault_reason(c.fault);
        break;
    }
    return fail(detail::fault_kind(c.fault), message, {}, at_, {detail::arg_label(a)});
  }

  /// A value its type takes but that is none of the argument's allowed values.
  [[nodiscard]] ParseError not_allowed(const Arg& a, std::string_view word) const {
    std::string message = "invalid value ";
    append_quoted(message, word);
    message += " for '" + detail::arg_label(a) + "': expected ";
    detail::append_alternatives(message, a.get_allowed_values());
    return fail(ErrorKind::InvalidValue, message, {}, at_, {detail::arg_label(a)});
  }

  /// A value the argument's own rule refuses, for the reason it gives.
  [[nodiscard]] ParseError refused_by_rule(const Arg& a, std::string_view word, std::string_view reason) const {
    std::string message = "invalid value ";
    append_quoted(message, word);
    message += " for '" + detail::arg_label(a) + "': ";
    message += reason;
    return fail(ErrorKind::ValueValidation, message, {}, at_, {detail::arg_label(a)});
  }

  /// One occurrence of the named argument `arg` at the current word, with the value
  /// written in the same word (after '=' or the short letter), if any.
  Fault occurrence(std::size_t arg, std::optional<std::string_view> attached) {
    const Arg& a = args_[arg];
    if (state_[arg].seen && !detail::may_repeat(a)) {
      return fail(ErrorKind::ArgumentConflict,
                  "the argument '" + detail::arg_label(a) + "' cannot be used multiple times", {}, at_,
                  {detail::arg_label(a)});
    }
    mark_seen(arg);
    if (a.is_flag()) {
      if (attached) return unexpected_value(detail::arg_label(a), *attached);
      MatchesBuilder::push(matches_, static_cast<std::uint16_t>(arg), Value(std::in_place_type<bool>, true));
      return std::nullopt;
    }
    std::string_view value;
    if constexpr (Completing) {
      if (attached && at_ + 1 == words_.size()) {
        return stop_at_value(arg, static_cast<std::size_t>(attached->data() - words_[at_].data()));
      }
      // The last letter of a cluster at the cursor ("-vm"): its value is the next word.
      if (!attached && at_ + 1 == words_.size()) return stop(detail::CursorAt::Cluster);
    }
    if (attached) {
      value = *attached;
    } else {
      if (at_ + 1 >= words_.size() || detail::is_hyphen_word(words_[at_ + 1])) {
        return fail(ErrorKind::InvalidValue,
                    "a value is required for '" + detail::arg_label(a) + "' but none was supplied", {}, at_,
                    {detail::arg_label(a)});
      }
      if constexpr (Completing) {
        if (at_ + 2 == words_.size()) return stop_at_value(arg, 0);
      }
      value = words_[++at_];
    }
    return store(arg, value);
  }

  [[nodiscard]] ParseError unexpected_value(std::string_view label, std::string_view value) const {
    std::string message = "unexpected value ";
    append_quoted(message, value);
    message += " for '";
    message += label;
    message += "' found; no more were expected";
    return fail(ErrorKind::InvalidValue, message, {}, at_, {std::string(label)});
  }

  /// The built-in help or version flag: it ends the parse at once.
  [[nodiscard]] ParseError builtin(ErrorKind kind, std::string_view label, std::optional<std::string_view> attached,
                                   bool long_form) const {
    if (attached) return unexpected_value(label, *attached);
    return ParseError::report(kind, command_, path_of(level_), long_form);
  }

  /// A word beginning with "--": a long option or flag, possibly with "=value".
  Fault read_long() {
    const std::string_view word = words_[at_];
    const std::string_view body = word.substr(2);
    const std::size_t eq = body.find('=');
    const std::string_view name = body.substr(0, eq);
    std::optional<std::string_view> attached;
    if (eq != std::string_view::npos) attached = body.substr(eq + 1);
    for (std::size_t i = 0; i < args_.size(); ++i) {
      const std::string_view long_name = args_[i].get_long_name();
      if (!long_name.empty() && long_name == name) return occurrence(i, attached);
    }
    const detail::BuiltinNames names = detail::builtin_names(command_);
    if (names.help_long && name == "help") return builtin(ErrorKind::DisplayHelp, "--help", attached, true);
    if (names.version_long && name == "version") {
      return builtin(ErrorKind::DisplayVersion, "--version", attached, true);
    }
    return unknown(word.substr(0, 2 + name.size()), name);
  }

  /// A word beginning with one hyphen: short flags, possibly grouped ("-vq"), the last
  /// of which may be an option whose value is the rest of the word ("-mhi", "-m=hi").
  Fault read_short() {
    const std::string_view word = words_[at_];
    for (std::size_t k = 1; k < word.size(); ++k) {
      const char c = word[k];
      // "-f=x" gives the flag f the value "x", which a flag refuses.
      std::optional<std::string_view> after_eq;
      if (k + 1 < word.size() && word[k + 1] == '=') after_eq = word.substr(k + 2);
      std::size_t found = none;
      for (std::size_t i = 0; i < args_.size() && found == none; ++i) {
        if (args_[i].get_short_name() != 0 && args_[i].get_short_name() == c) found = i;
      }
      if (found != none) {
        if (args_[found].is_flag()) {
          if (auto fault = occurrence(found, after_eq)) return fault;
          continue;
        }
        std::string_view rest = word.substr(k + 1);
        if (rest.empty()) return occurrence(found, std::nullopt);
        if (rest.front() == '=') rest.remove_prefix(1);
        return occurrence(found, rest);
      }
      const detail::BuiltinNames names = detail::builtin_names(command_);
      if (names.help_short && c == 'h') return builtin(ErrorKind::DisplayHelp, "-h", after_eq, false);
      if (names.version_short && c == 'V') return builtin(ErrorKind::DisplayVersion, "-V", after_eq, false);
      std::string written = "-";
      written += word.substr(k, detail::utf8_step(word, k).length);
      return unknown(written, {});
    }
    return std::nullopt;
  }

  /// An option name that the command does not declare. `long_name` (without "--") is
  /// compared with the declared long names for a suggestion.
  [[nodiscard]] ParseError unknown(std::string_view written, std::string_view long_name) const {
    std::string message = "unexpected argument ";
    append_quoted(message, written);
    message += " found";
    detail::Tip tip;
    if (!long_name.empty()) {
      Suggestion best;
      for (const Arg& a : args_) {
        if (!a.is_positional() && !a.is_hidden()) best.offer(long_name, a.get_long_name());
      }
      const detail::BuiltinNames names = detail::builtin_names(command_);
      if (names.help_long) best.offer(long_name, "help");
      if (names.version_long) best.offer(long_name, "version");
      if (best.score != none) tip = {"a similar argument exists: ", "--" + std::string(best.word)};
    }
    if (tip.suggestion.empty() && next_pos_ < args_.size()) {
      const std::string_view word = words_[at_];
      tip.lead = "to pass ";
      append_quoted(tip.lead, word);
      tip.lead += " as a value, use ";
      tip.suggestion = "-- ";
      append_escaped(tip.suggestion, word, Escaping::Message);
    }
    return fail(ErrorKind::UnknownArgument, message, tip, at_);
  }

  /// A plain word for which no positional is left.
  [[nodiscard]] ParseError stray(std::string_view word, bool command_position) const {
    std::string message = command_position ? "unrecognized subcommand " : "unexpected argument ";
    append_quoted(message, word);
    if (command_position) return fail(ErrorKind::InvalidSubcommand, message, subcommand_tip(command_, word), at_);
    message += " found";
    return fail(ErrorKind::UnknownArgument, message, {}, at_);
  }

  /// The built-in `help` command: the words after it name the command whose help is
  /// wanted; hidden commands and aliases resolve too.
  [[nodiscard]] ParseError help_command(std::size_t start) const {
    const Command* target = &command_;
    std::string path = path_of(level_);
    for (std::size_t j = start; j < words_.size(); ++j) {
      const std::string_view word = words_[j];
      const auto subs = target->get_subcommands();
      const detail::Selection chosen = detail::select_command(subs, word, detail::words_of_command);
      if (chosen.command < subs.size()) {
        target = &subs[chosen.command];
        path += ' ';
        path += target->name();
        continue;
      }
      if (chosen.help) {
        path += " help";
        return ParseError::report(ErrorKind::DisplayHelp, detail::help_command_declaration(), path, true);
      }
      std::string message = "unrecognized subcommand ";
      append_quoted(message, word);
      detail::Tip tip = subcommand_tip(*target, word);
      ParseError error(ErrorKind::InvalidSubcommand, std::move(message),
                       {path, std::string(word), j, {}, std::move(tip.suggestion), std::move(tip.lead)});
      error.complete(*target, path);
      return error;
    }
    return ParseError::report(ErrorKind::DisplayHelp, *target, path, true);
  }

  /// Reads the chosen command's words after this level's checks.
  Result<Matches> descend(const Command& sub) {
    if (auto fault = finish(true)) return std::move(*fault);
    const Level child{&sub, &level_};
    LevelReader reader(words_, child, state_, cursor_);
    Result<Matches> r = reader.read(at_ + 1);
    if (!r) return std::move(r).error();
    MatchesBuilder::set_subcommand(matches_, sub.name(), std::move(r).value());
    return std::move(matches_);
  }

  /// The checks once this level's words are used up: conflicts, then required
  /// arguments, then the missing command; then defaults are filled.
  Fault finish(bool subcommand_chosen) {
    if (auto fault = check_conflicts()) return fault;
    if (auto fault = check_required()) return fault;
    if (!subcommand_chosen && command_.is_subcommand_required()) {
      std::string message = "'";
      append_path(message, level_);
      message += "' requires a subcommand but one was not provided\n  [subcommands: ";
      std::string_view separator;
      for (const Command& c : command_.get_subcommands()) {
        if (c.is_hidden()) continue;
        message += separator;
        message += c.name();
        separator = ", ";
      }
      if (detail::has_builtin_help_command(command_)) {
        message += separator;
        message += "help";
      }
      message += ']';
      return fail(ErrorKind::MissingSubcommand, message);
    }
    fill_defaults();
    return std::nullopt;
  }

  /// Of all pairs that may not stand together, the one completed first from the left
  /// is reported, naming its later word first: the arguments are taken in the order of
  /// their first words (by declaration within one word), each asked against those before it.
  Fault check_conflicts() const {
    const bool apart_rules = command_.get_group() != nullptr && !command_.get_group()->is_multiple();
    if (!apart_rules && std::none_of(args_.begin(), args_.end(),
                                     [](const Arg& a) { return !a.get_conflicts().empty() || a.is_exclusive(); })) {
      return std::nullopt;
    }
    std::vector<std::size_t> order;
    for (std::size_t a = 0; a < args_.size(); ++a) {
      if (state_[a].seen) order.push_back(a);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t x, std::size_t y) { return state_[x].first < state_[y].first; });
    std::vector<bool> given(args_.size(), false);
    for (const std::size_t later : order) {
      const std::size_t earlier = detail::kept_apart_from(command_, later, given);
      if (earlier < args_.size()) {
        std::string later_label = detail::arg_label(args_[later]);
        std::string earlier_label = detail::arg_label(args_[earlier]);
        std::string message = "the argument '";
        message += later_label;
        message += "' cannot be used with '";
        message += earlier_label;
        message += '\'';
        return fail(ErrorKind::ArgumentConflict, message, {}, state_[later].first,
                    {std::move(later_label), std::move(earlier_label)});
      }
      given[later] = true;
    }
    return std::nullopt;
  }

  /// Required arguments, and those an argument given needs, in declaration order; then the
  /// group's choice when the group is required or needed and none of its members is given.
  Fault check_required() const {
    std::string missing;
    std::vector<std::string> labels;
    const std::vector<bool> needed = needed_args();
    const auto is_needed = [&needed](std::size_t a) { return a < needed.size() && needed[a]; };
    const ArgGroup* group = command_.get_group();
    for (std::size_t a = 0; a < args_.size(); ++a) {
      if ((!args_[a].is_required() && !is_needed(a)) || state_[a].seen) continue;
      labels.push_back(detail::arg_label(args_[a]));
      missing += "\n  ";
      missing += labels.back();
    }
    if (group != nullptr && (group->is_required() || is_needed(args_.size()))) {
      const auto members = group->get_members();
      const bool any = std::any_of(members.begin(), members.end(), [&](std::string_view id) {
        const std::size_t m = index_of(id);
        return m != none && state_[m].seen;
      });
      if (!any && !members.empty()) {
        std::string choice = "<";
        bool first = true;
        for (const std::string_view id : members) {
          const std::size_t m = index_of(id);
          if (m == none) continue;
          if (!first) choice += '|';
          first = false;
          choice += detail::arg_label(args_[m]);
        }
        choice += '>';
        missing += "\n  ";
        missing += choice;
        labels.push_back(std::move(choice));
      }
    }
    if (missing.empty()) return std::nullopt;
    return fail(ErrorKind::MissingRequiredArgument, "the following required arguments were not provided:" + missing, {},
                none, std::move(labels));
  }

  /// Which arguments (by index) an argument given needs, and at the end whether one needs
  /// the command's group; empty when none needs any. A needed id that names an argument
  /// names it, not the group.
  [[nodiscard]] std::vector<bool> needed_args() const {
    std::vector<bool> needed;
    if (std::all_of(args_.begin(), args_.end(), [](const Arg& a) { return a.get_needs().empty(); })) return needed;
    needed.assign(args_.size() + 1, false);
    const ArgGroup* group = command_.get_group();
    for (std::size_t a = 0; a < args_.size(); ++a) {
      if (!state_[a].seen) continue;
      for (const std::string_view id : args_[a].get_needs()) {
        if (const std::size_t n = index_of(id); n != none) {
          needed[n] = true;
        } else if (group != nullptr && group->id() == id) {
          needed[args_.size()] = true;
        }
      }
    }
    return needed;
  }

  /// Absent flags are false; absent arguments with a default take it, converted. A
  /// default its type refuses is a bug of the grammar, not of the command line.
  void fill_defaults() {
    for (std::size_t a = 0; a < args_.size(); ++a) {
      if (state_[a].seen) continue;
      const Arg& arg = args_[a];
      if (arg.is_flag()) {
        MatchesBuilder::push(matches_, static_cast<std::uint16_t>(a), Value(std::in_place_type<bool>, false));
      } else if (arg.has_default()) {
        detail::Conversion c = detail::convert(arg.get_value_type(), arg.get_default());
        if (c.fault != detail::ConvertFault::None) {
          throw std::logic_error("default '" + std::string(arg.get_default()) + "' of argument '" +
                                 std::string(arg.id()) + "' is not a valid " +
                                 std::string(type_name(arg.get_value_type())));
        }
        MatchesBuilder::push(matches_, static_cast<std::uint16_t>(a), std::move(c.value));
      }
    }
  }

  /// Completing: what the cursor word is, then a stop that unwinds the reading like a
  /// refusal (the cursor's `at` tells the two apart).
  ParseError stop(detail::CursorAt at) {
    cursor_->at = at;
    cursor_->command = &command_;
    cursor_->seen.assign(state_.size(), false);
    for (std::size_t i = 0; i < state_.size(); ++i) cursor_->seen[i] = state_[i].seen;
    cursor_->positional = next_pos_;
    return {ErrorKind::DisplayHelp, {}};
  }

  ParseError stop_at_word(bool options_ended, bool trailing) {
    cursor_->options_ended = options_ended;
    cursor_->trailing = trailing;
    return stop(detail::CursorAt::Word);
  }

  ParseError stop_at_value(std::size_t arg, std::size_t offset) {
    cursor_->value_of = arg;
    cursor_->value_offset = offset;
    return stop(detail::CursorAt::Value);
  }

  /// The words after `help` up to the cursor name the command whose words are offered,
  /// each selecting a command of the one before, as `help_command` reads them.
  ParseError stop_after_help(std::size_t start) {
    const Command* target = &command_;
    for (std::size_t j = start; j + 1 < words_.size(); ++j) {
      target = target->find_subcommand(words_[j]);
      if (target == nullptr) return {ErrorKind::InvalidSubcommand, {}};
    }
    ParseError s = stop(detail::CursorAt::HelpWord);
    cursor_->command = target;
    return s;
  }

  std::span<const std::string> words_;
  const Level& level_;
  const Command& command_;
  std::span<const Arg> args_;
  std::vector<ArgState>& state_;
  detail::Cursor* cursor_;
  Matches matches_;
  std::size_t next_pos_ = 0;
  std::size_t at_ = 0;
};

}  // namespace

Result<Matches> parse(const Command& command, std::span<const std::string> arguments) {
  std::vector<ArgState> state;
  const Level root{&command, nullptr};
  LevelReader<false> reader(arguments, root, state);
  Result<Matches> result = reader.read(1);
  // Only a refusal needs the choice before the matches could give it.
  if (!result) result.error().set_color(detail::leading_color_choice(command, arguments));
  return result;
}

namespace detail {

Cursor read_to_cursor(const Command& root, std::span<const std::string> words) {
  Cursor cursor;
  if (words.size() < 2) return cursor;
  std::vector<ArgState> state;
  const Level level{&root, nullptr};
  LevelReader<true> reader(words, level, state, &cursor);
  // Every reading ends at the cursor or at a refusal before it.
  (void)reader.read(1);
  return cursor;
}

}  // namespace detail

}  // namespace quib::cmdline
