// Every refusal's text, made from its reason and facts.
#include "cmdline/message.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <utility>

#include <quib/cmdline/escape.h>

#include "cmdline/builtins.h"
#include "cmdline/doc_model.h"
#include "cmdline/render.h"
#include "cmdline/suggest.h"
#include "cmdline/utf8.h"
#include "cmdline/word_rules.h"

namespace quib::cmdline::detail {
namespace {

/// "a similar subcommand exists: 'x'" for the closest visible command word, or none.
Tip subcommand_tip(const Command& command, std::string_view typed) {
  if (command.get_subcommands().empty()) return {};
  Suggestion best;
  for (const Command& c : command.get_subcommands()) {
    if (!c.is_hidden()) best.offer(typed, c.name());
  }
  best.offer(typed, help_word);
  if (best.score == no_suggestion) return {};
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
  if (best.score == no_suggestion) return {};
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
  const auto label = [&r](std::size_t k) {
    return k < r.arguments.size() ? std::string_view(r.arguments[k]) : std::string_view{};
  };
  std::string out;
  const auto say = [&out](std::initializer_list<std::string_view> parts) {
    for (const std::string_view part : parts) out += part;
  };
  switch (r.reason) {
    case Reason::InvalidUtf8:
      say({"invalid UTF-8 was detected in one or more arguments"});
      break;
    case Reason::EmptyValue:
    case Reason::MissingValue:
      say({"a value is required for '", label(0), "' but none was supplied"});
      break;
    case Reason::BadValue:
      say({"invalid value "});
      append_quoted(out, r.written);
      say({" for '", label(0), "': ", r.why});
      break;
    case Reason::NotAllowed:
      say({"invalid value "});
      append_quoted(out, r.written);
      say({" for '", label(0), "': expected "});
      append_alternatives(out, r.choices);
      break;
    case Reason::Repeated:
      say({"the argument '", label(0), "' cannot be used multiple times"});
      break;
    case Reason::UnexpectedValue:
      say({"unexpected value "});
      append_quoted(out, r.written);
      say({" for '", label(0), "' found; no more were expected"});
      break;
    case Reason::UnknownArgument:
      say({"unexpected argument "});
      append_quoted(out, r.written);
      say({" found"});
      break;
    case Reason::UnknownSubcommand:
      say({"unrecognized subcommand "});
      append_quoted(out, r.written);
      break;
    case Reason::MissingSubcommand: {
      say({"'", path, "' requires a subcommand but one was not provided\n  [subcommands: "});
      std::string_view separator;
      for (const Command& c : command.get_subcommands()) {
        if (c.is_hidden()) continue;
        say({separator, c.name()});
        separator = ", ";
      }
      if (has_builtin_help_command(command)) say({separator, help_word});
      say({"]"});
      break;
    }
    case Reason::Conflict:
      say({"the argument '", label(0), "' cannot be used with '", label(1), "'"});
      break;
    case Reason::MissingRequired:
      say({"the following required arguments were not provided:"});
      for (const std::string& each : r.arguments) say({"\n  ", each});
      break;
  }
  return out;
}

}  // namespace

ParseError make_refusal(Refusal refusal, std::shared_ptr<const Command> command, const std::string& path,
                        std::span<const std::string> words) {
  const std::string_view word =
      refusal.word < words.size() ? std::string_view(words[refusal.word]) : std::string_view{};
  Tip tip = tip_of(refusal, *command, word);
  std::string message = message_of(refusal, *command, path);
  ErrorFacts facts{.command = path,
                   .arguments = std::move(refusal.arguments),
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

void append_alternatives(std::string& out, std::span<const std::string_view> words) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i != 0) out += i + 1 == words.size() ? " or " : ", ";
    out += words[i];
  }
}

}  // namespace quib::cmdline::detail
