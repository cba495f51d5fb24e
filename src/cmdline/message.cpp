// Every refusal's text, made from its reason and facts; and the text of an error.
#include "cmdline/message.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include <quib/cmdline/escape.h>

#include "cmdline/builtins.h"
#include "cmdline/doc_model.h"
#include "cmdline/render.h"
#include "cmdline/utf8.h"
#include "cmdline/word_rules.h"

namespace quib::cmdline::detail {
namespace {

constexpr std::size_t none = static_cast<std::size_t>(-1);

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
Tip subcommand_tip(const Command& command, std::string_view typed) {
  if (command.get_subcommands().empty()) return {};
  Suggestion best;
  for (const Command& c : command.get_subcommands()) {
    if (!c.is_hidden()) best.offer(typed, c.name());
  }
  best.offer(typed, help_word);
  if (best.score == none) return {};
  return {"a similar subcommand exists: ", std::string(best.word)};
}

/// "a similar argument exists: '--x'" for the closest visible long name (the built-in
/// ones among them) to `typed`, or none.
Tip argument_tip(const Command& command, std::string_view typed) {
  if (typed.empty()) return {};
  Suggestion best;
  for (const Arg& a : command.get_args()) {
    if (!a.is_positional() && !a.is_hidden()) best.offer(typed, a.get_long_name());
  }
  const BuiltinNames names = builtin_names(command);
  if (names.help_long) best.offer(typed, help_long_name);
  if (names.version_long) best.offer(typed, version_long_name);
  if (best.score == none) return {};
  return {"a similar argument exists: ", "--" + std::string(best.word)};
}

/// The tip under a refusal, if it has one.
Tip tip_of(const Refusal& r, const Command& command, std::string_view word) {
  switch (r.reason) {
    case Reason::UnknownArgument: {
      Tip tip = argument_tip(command, r.similar_to);
      if (tip.suggestion.empty() && r.may_be_value) {
        tip.lead = "to pass ";
        append_quoted(tip.lead, word);
        tip.lead += " as a value, use ";
        tip.suggestion = "-- ";
        append_escaped(tip.suggestion, word, Escaping::Message);
      }
      return tip;
    }
    case Reason::UnknownSubcommand:
      return subcommand_tip(command, r.written);
    default:
      return {};
  }
}

/// The message of a refusal, whose command `command` is named by `path`.
std::string message_of(const Refusal& r, const Command& command, std::string_view path) {
  const std::string_view first = r.arguments.empty() ? std::string_view{} : std::string_view(r.arguments.front());
  std::string out;
  switch (r.reason) {
    case Reason::InvalidUtf8:
      out = "invalid UTF-8 was detected in one or more arguments";
      break;
    case Reason::EmptyValue:
    case Reason::MissingValue:
      out = "a value is required for '";
      out += first;
      out += "' but none was supplied";
      break;
    case Reason::BadValue:
    case Reason::NotAllowed:
      out = "invalid value ";
      append_quoted(out, r.written);
      out += " for '";
      out += first;
      out += "': ";
      if (r.reason == Reason::BadValue) {
        out += r.why;
      } else {
        out += "expected ";
        append_alternatives(out, r.choices);
      }
      break;
    case Reason::Repeated:
      out = "the argument '";
      out += first;
      out += "' cannot be used multiple times";
      break;
    case Reason::UnexpectedValue:
      out = "unexpected value ";
      append_quoted(out, r.written);
      out += " for '";
      out += first;
      out += "' found; no more were expected";
      break;
    case Reason::UnknownArgument:
      out = "unexpected argument ";
      append_quoted(out, r.written);
      out += " found";
      break;
    case Reason::UnknownSubcommand:
      out = "unrecognized subcommand ";
      append_quoted(out, r.written);
      break;
    case Reason::MissingSubcommand: {
      out = "'";
      out += path;
      out += "' requires a subcommand but one was not provided\n  [subcommands: ";
      std::string_view separator;
      for (const Command& c : command.get_subcommands()) {
        if (c.is_hidden()) continue;
        out += separator;
        out += c.name();
        separator = ", ";
      }
      if (has_builtin_help_command(command)) {
        out += separator;
        out += help_word;
      }
      out += ']';
      break;
    }
    case Reason::Conflict:
      out = "the argument '";
      out += first;
      out += "' cannot be used with '";
      if (r.arguments.size() > 1) out += r.arguments[1];
      out += '\'';
      break;
    case Reason::MissingRequired:
      out = "the following required arguments were not provided:";
      for (const std::string& label : r.arguments) {
        out += "\n  ";
        out += label;
      }
      break;
  }
  return out;
}

}  // namespace

ParseError make_refusal(const Refusal& refusal, std::shared_ptr<const Command> command, std::string path,
                        std::span<const std::string> words) {
  const std::string_view word =
      refusal.word < words.size() ? std::string_view(words[refusal.word]) : std::string_view{};
  Tip tip = tip_of(refusal, *command, word);
  std::string message = message_of(refusal, *command, path);
  ErrorFacts facts{.command = path,
                   .arguments = refusal.arguments,
                   .suggestion = std::move(tip.suggestion),
                   .tip = std::move(tip.lead)};
  if (refusal.word < words.size()) {
    facts.word = word;
    facts.word_index = refusal.word;
  }
  ParseError error(refusal.kind, std::move(message), std::move(facts));
  error.complete(std::move(command), path);
  return error;
}

std::string render_error(std::string_view message, const Tip& tip, const Command& command, std::string_view path,
                         const RenderOptions& options) {
  std::string out;
  append_styled(out, "error:", Style::Error, options.styled);
  out += ' ';
  out += message;
  out += "\n\n";
  if (!tip.suggestion.empty()) {
    out += "  ";
    append_styled(out, "tip:", Style::Tip, options.styled);
    out += ' ';
    out += tip.lead;
    out += '\'';
    append_styled(out, tip.suggestion, Style::Suggestion, options.styled);
    out += "'\n\n";
  }
  append_usage(out, usage_document(command), path, options);
  out += "\n\nFor more information, try '";
  append_styled(out, "--help", Style::Literal, options.styled);
  out += "'.\n";
  make_valid_utf8(out);
  return out;
}

void append_alternatives(std::string& out, std::span<const std::string_view> words) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i != 0) out += i + 1 == words.size() ? " or " : ", ";
    out += words[i];
  }
}

}  // namespace quib::cmdline::detail
