// Reading an argument vector against a command tree, one command level at a time: the
// words into matches. What a level's words must satisfy together is the validator's,
// and every refusal's text the message maker's.
#include "cmdline/reader.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "cmdline/builtins.h"
#include "cmdline/convert.h"
#include "cmdline/matches_builder.h"
#include "cmdline/message.h"
#include "cmdline/render.h"
#include "cmdline/utf8.h"
#include "cmdline/validate.h"
#include "cmdline/word_rules.h"

namespace quib::cmdline {
namespace {

/// A matched command and the level above it: the path of words ("quib live start") is
/// rebuilt from this chain only when a message needs it, never on the success path.
struct Level {
  const Command* command;
  const Level* parent;
};

/// The tree a reading shares with its refusals, if it is shared; a refusal of an
/// unshared tree keeps a copy of the command it concerns.
using Owner = const std::shared_ptr<const Command>*;

std::shared_ptr<const Command> share(Owner owner, const Command& command) {
  if (owner != nullptr && *owner != nullptr) return {*owner, &command};
  return std::make_shared<const Command>(command);
}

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

using detail::ArgState;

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
  LevelReader(std::span<const std::string> words, const Level& level, std::vector<ArgState>& state, Owner owner,
              detail::Cursor* cursor = nullptr) noexcept
      : words_(words),
        level_(level),
        command_(*level.command),
        args_(command_.get_args()),
        state_(state),
        owner_(owner),
        cursor_(cursor) {}

  Result<Matches> read(std::size_t start) {
    if constexpr (!Completing) {
      if (command_.is_help_when_bare() && start >= words_.size()) {
        return ParseError::report(ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand, share(owner_, command_),
                                  path_of(level_));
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

  /// A refusal at this level, of the word being read unless `refusal` names another.
  [[nodiscard]] ParseError fail(detail::Refusal refusal) const {
    return detail::make_refusal(std::move(refusal), share(owner_, command_), path_of(level_), words_);
  }

  /// A refusal of the current word concerning argument `arg`.
  [[nodiscard]] ParseError fail_at(detail::Reason reason, ErrorKind kind, const Arg& arg,
                                   std::string_view written = {}) const {
    return fail(
        {.reason = reason, .kind = kind, .word = at_, .written = written, .arguments = {detail::arg_label(arg)}});
  }

  [[nodiscard]] std::size_t next_positional(std::size_t from) const noexcept {
    while (from < args_.size() && !args_[from].is_positional()) ++from;
    return from;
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
        // A value the argument's own rule refuses, for the reason it gives.
        return fail({.reason = detail::Reason::BadValue,
                     .kind = ErrorKind::ValueValidation,
                     .word = at_,
                     .written = word,
                     .arguments = {detail::arg_label(a)},
                     .why = reason});
      }
      MatchesBuilder::push(matches_, static_cast<std::uint16_t>(arg), std::move(c.value));
      return std::nullopt;
    }
    const detail::Reason reason = c.fault == detail::ConvertFault::InvalidUtf8  ? detail::Reason::InvalidUtf8
                                  : c.fault == detail::ConvertFault::EmptyValue ? detail::Reason::EmptyValue
                                                                                : detail::Reason::BadValue;
    detail::Refusal refusal{.reason = reason,
                            .kind = detail::fault_kind(c.fault),
                            .word = at_,
                            .written = word,
                            .arguments = {detail::arg_label(a)},
                            .why = detail::fault_reason(c.fault)};
    return fail(std::move(refusal));
  }

  /// A value its type takes but that is none of the argument's allowed values.
  [[nodiscard]] ParseError not_allowed(const Arg& a, std::string_view word) const {
    return fail({.reason = detail::Reason::NotAllowed,
                 .kind = ErrorKind::InvalidValue,
                 .word = at_,
                 .written = word,
                 .arguments = {detail::arg_label(a)},
                 .choices = a.get_allowed_values()});
  }

  /// One occurrence of the named argument `arg` at the current word, with the value
  /// written in the same word (after '=' or the short letter), if any.
  Fault occurrence(std::size_t arg, std::optional<std::string_view> attached) {
    const Arg& a = args_[arg];
    if (state_[arg].seen && !detail::may_repeat(a)) {
      return fail_at(detail::Reason::Repeated, ErrorKind::ArgumentConflict, a);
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
        return fail_at(detail::Reason::MissingValue, ErrorKind::InvalidValue, a);
      }
      if constexpr (Completing) {
        if (at_ + 2 == words_.size()) return stop_at_value(arg, 0);
      }
      value = words_[++at_];
    }
    return store(arg, value);
  }

  [[nodiscard]] ParseError unexpected_value(std::string label, std::string_view value) const {
    return fail({.reason = detail::Reason::UnexpectedValue,
                 .kind = ErrorKind::InvalidValue,
                 .word = at_,
                 .written = value,
                 .arguments = {std::move(label)}});
  }

  /// The built-in help or version flag: it ends the parse at once.
  [[nodiscard]] ParseError builtin(ErrorKind kind, std::string_view label, std::optional<std::string_view> attached,
                                   bool long_form) const {
    if (attached) return unexpected_value(std::string(label), *attached);
    return ParseError::report(kind, share(owner_, command_), path_of(level_), long_form);
  }

  /// A word beginning with "--": a long option or flag, possibly with "=value".
  Fault read_long() {
    const std::string_view word = words_[at_];
    const detail::OptionWord option = detail::read_long_option(command_, word);
    if (option.arg < args_.size()) return occurrence(option.arg, option.attached);
    if (option.builtin == detail::Builtin::Help)
      return builtin(ErrorKind::DisplayHelp, "--help", option.attached, true);
    if (option.builtin == detail::Builtin::Version) {
      return builtin(ErrorKind::DisplayVersion, "--version", option.attached, true);
    }
    return unknown(word.substr(0, 2 + option.name.size()), option.name);
  }

  /// A word beginning with one hyphen: short flags, possibly grouped ("-vq"), the last
  /// of which may be an option whose value is the rest of the word ("-mhi", "-m=hi").
  Fault read_short() {
    const std::string_view word = words_[at_];
    for (std::size_t k = 1; k < word.size(); ++k) {
      const detail::OptionWord option = detail::read_short_option(command_, word, k);
      if (option.arg < args_.size()) {
        if (args_[option.arg].is_flag()) {
          if (auto fault = occurrence(option.arg, option.attached)) return fault;
          continue;
        }
        return occurrence(option.arg, option.attached);
      }
      if (option.builtin == detail::Builtin::Help) return builtin(ErrorKind::DisplayHelp, "-h", option.attached, false);
      if (option.builtin == detail::Builtin::Version) {
        return builtin(ErrorKind::DisplayVersion, "-V", option.attached, false);
      }
      std::string written = "-";
      written += word.substr(k, detail::utf8_step(word, k).length);
      return unknown(written, {});
    }
    return std::nullopt;
  }

  /// An option name that the command does not declare. `long_name` (without "--") is
  /// compared with the declared long names for a suggestion.
  [[nodiscard]] ParseError unknown(std::string_view written, std::string_view long_name) const {
    return fail({.reason = detail::Reason::UnknownArgument,
                 .kind = ErrorKind::UnknownArgument,
                 .word = at_,
                 .written = written,
                 .similar_to = long_name,
                 .may_be_value = next_pos_ < args_.size()});
  }

  /// A plain word for which no positional is left.
  [[nodiscard]] ParseError stray(std::string_view word, bool command_position) const {
    if (command_position) {
      return fail({.reason = detail::Reason::UnknownSubcommand,
                   .kind = ErrorKind::InvalidSubcommand,
                   .word = at_,
                   .written = word});
    }
    return fail(
        {.reason = detail::Reason::UnknownArgument, .kind = ErrorKind::UnknownArgument, .word = at_, .written = word});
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
        return ParseError::report(ErrorKind::DisplayHelp,
                                  std::make_shared<const Command>(detail::help_command_declaration()), path, true);
      }
      return detail::make_refusal({.reason = detail::Reason::UnknownSubcommand,
                                   .kind = ErrorKind::InvalidSubcommand,
                                   .word = j,
                                   .written = word},
                                  share(owner_, *target), path, words_);
    }
    return ParseError::report(ErrorKind::DisplayHelp, share(owner_, *target), path, true);
  }

  /// Reads the chosen command's words after this level's checks.
  Result<Matches> descend(const Command& sub) {
    if (auto fault = finish(true)) return std::move(*fault);
    const Level child{&sub, &level_};
    LevelReader reader(words_, child, state_, owner_, cursor_);
    Result<Matches> r = reader.read(at_ + 1);
    if (!r) return std::move(r).error();
    MatchesBuilder::set_subcommand(matches_, sub.name(), std::move(r).value());
    return std::move(matches_);
  }

  /// The validator's checks once this level's words are used up; then defaults are filled.
  Fault finish(bool subcommand_chosen) {
    if (auto refusal = detail::validate_level(command_, state_, subcommand_chosen)) return fail(std::move(*refusal));
    fill_defaults();
    return std::nullopt;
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
  Owner owner_;
  detail::Cursor* cursor_;
  Matches matches_;
  std::size_t next_pos_ = 0;
  std::size_t at_ = 0;
};

}  // namespace

namespace detail {

Result<Matches> read_words(const Command& root, std::span<const std::string> words, Owner owner) {
  std::vector<ArgState> state;
  const Level level{&root, nullptr};
  LevelReader<false> reader(words, level, state, owner);
  return reader.read(1);
}

Cursor read_to_cursor(const Command& root, std::span<const std::string> words) {
  Cursor cursor;
  if (words.size() < 2) return cursor;
  std::vector<ArgState> state;
  const Level level{&root, nullptr};
  LevelReader<true> reader(words, level, state, nullptr, &cursor);
  // Every reading ends at the cursor or at a refusal before it.
  (void)reader.read(1);
  return cursor;
}

}  // namespace detail

}  // namespace quib::cmdline
