// Every refusal of the parser is made here, and only here, from what it is about and the
// facts the reader or the validator found: its message, its tip, its facts for programs
// that report refusals their own way. The sites that refuse a line say why; they write
// no text. How an error is laid out when printed is the renderer's (render_error).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <quib/cmdline/command.h>
#include <quib/cmdline/error.h>
#include <quib/cmdline/style.h>

#include "cmdline/render.h"

namespace quib::cmdline::detail {

/// What a refusal is about.
enum class Reason : std::uint8_t {
  InvalidUtf8,        ///< a word that is not UTF-8
  EmptyValue,         ///< an empty value the type of `arguments[0]` refuses
  BadValue,           ///< `written` refused by the type or the rule of `arguments[0]`, for `why`
  NotAllowed,         ///< `written` is none of the `choices` of `arguments[0]`
  Repeated,           ///< `arguments[0]` given a second time
  MissingValue,       ///< `arguments[0]` with no value after it
  UnexpectedValue,    ///< `arguments[0]` given the value `written`, which it does not take
  UnknownArgument,    ///< `written` (an option as written, or a plain word) is not declared
  UnknownSubcommand,  ///< `written` names no command
  MissingSubcommand,  ///< the command needs one of its commands
  Conflict,           ///< `arguments[0]` given with `arguments[1]`, which it may not stand beside
  MissingRequired,    ///< `arguments`, each required or needed, were not given
};

/// A refusal's reason and facts, before its text is made.
struct Refusal {
  Reason reason = Reason::UnknownArgument;
  ErrorKind kind = ErrorKind::UnknownArgument;
  std::size_t word = static_cast<std::size_t>(-1);  ///< the index of the word concerned; none for no word
  std::string_view written{};                       ///< the part of that word concerned
  std::vector<std::string> arguments{};             ///< the arguments involved, labelled as help labels them
  std::string_view why{};                           ///< BadValue: the type's reason
  std::span<const std::string_view> choices{};      ///< NotAllowed: the allowed values
  std::string_view similar_to{};                    ///< UnknownArgument: the long name typed, to suggest a declared one
  bool may_be_value = false;                        ///< UnknownArgument: a positional could take the word after `--`
};

/// The refusal of `words` that `refusal` describes, against `command` (the command it
/// concerns, shared with the tree it was made against), named by `path`.
[[nodiscard]] ParseError make_refusal(Refusal refusal, std::shared_ptr<const Command> command, const std::string& path,
                                      std::span<const std::string> words);

/// Appends `words` as a reader lists alternatives: "a", "a or b", "a, b or c".
void append_alternatives(std::string& out, std::span<const std::string_view> words);

}  // namespace quib::cmdline::detail
