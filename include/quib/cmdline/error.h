// Refusals: the error kinds, the parse error value and the result of a parse.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <quib/cmdline/style.h>

namespace quib::cmdline {

class Command;

/// Why a parse was refused. Help and version requests are refusals too.
enum class ErrorKind : std::uint8_t {
  InvalidSubcommand,
  UnknownArgument,
  MissingRequiredArgument,
  MissingSubcommand,
  InvalidValue,
  ValueValidation,
  InvalidUtf8,
  ArgumentConflict,
  DisplayHelp,
  DisplayHelpOnMissingArgumentOrSubcommand,
  DisplayVersion,
};

/// The enumerator's name, as written in the source ("InvalidSubcommand").
[[nodiscard]] std::string_view kind_name(ErrorKind kind) noexcept;

/// Appends `text` on one line: backslash, line feed, carriage return and tab are
/// written as `\\`, `\n`, `\r` and `\t`.
void append_one_line(std::string& out, std::string_view text);

/// What the parser knew of a refusal besides its message, for a program that reports
/// refusals in a form of its own. An empty field is a fact the refusal does not have.
struct ErrorFacts {
  std::string command{};                 ///< the words leading to the command concerned ("quib live start")
  std::string word{};                    ///< the offending word, whole, as it stands in the argument vector
  std::size_t word_index = 0;            ///< that word's index there (the program name is 0); 0 for no word
  std::vector<std::string> arguments{};  ///< the arguments involved, as help names them ("--period <PERIOD>")
  std::string suggestion{};              ///< what the message's tip suggests instead, when it has one
};

/// A refused parse: its kind and the message a user would be shown.
class ParseError {
 public:
  /// A plain error: a kind and a bare message, not yet completed against a command.
  ParseError(ErrorKind kind, std::string message) : kind_(kind), message_(std::move(message)) {}

  [[nodiscard]] ErrorKind kind() const noexcept { return kind_; }
  /// The rendered message once completed (help or version text for the display kinds).
  [[nodiscard]] const std::string& message() const noexcept { return message_; }
  /// True once `complete` (or the parser) has rendered the message.
  [[nodiscard]] bool is_completed() const noexcept { return completed_; }
  /// Where the refusal points and what it involves, as far as the parser knew.
  [[nodiscard]] const ErrorFacts& facts() const noexcept { return facts_; }

  /// Renders a plain message against the command it concerns: "error: ", the message,
  /// the command's usage line and a hint. `path` is the words leading to the command
  /// ("quib live"); empty means the command's own name. Does nothing when already completed.
  ParseError& complete(const Command& command, std::string_view path = {}, const RenderOptions& options = {});

  /// One line naming the kind and showing the message, line breaks written as \n.
  [[nodiscard]] std::string text_form() const;

  /// A message already rendered by the parser (used by the parser itself).
  [[nodiscard]] static ParseError rendered(ErrorKind kind, std::string message, ErrorFacts facts = {}) {
    ParseError e(kind, std::move(message));
    e.completed_ = true;
    e.facts_ = std::move(facts);
    return e;
  }

 private:
  ErrorKind kind_;
  std::string message_;
  ErrorFacts facts_;
  bool completed_ = false;
};

/// Either a value or the ParseError that refused it.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}           // NOLINT(google-explicit-constructor)
  Result(ParseError error) : v_(std::in_place_index<1>, std::move(error)) {}  // NOLINT(google-explicit-constructor)

  [[nodiscard]] bool has_value() const noexcept { return v_.index() == 0; }
  explicit operator bool() const noexcept { return has_value(); }

  /// The value; throws std::bad_variant_access when this holds an error.
  [[nodiscard]] T& value() & { return std::get<0>(v_); }
  [[nodiscard]] const T& value() const& { return std::get<0>(v_); }
  [[nodiscard]] T&& value() && { return std::get<0>(std::move(v_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  /// The error; throws std::bad_variant_access when this holds a value.
  [[nodiscard]] ParseError& error() & { return std::get<1>(v_); }
  [[nodiscard]] const ParseError& error() const& { return std::get<1>(v_); }
  [[nodiscard]] ParseError&& error() && { return std::get<1>(std::move(v_)); }

 private:
  std::variant<T, ParseError> v_;
};

}  // namespace quib::cmdline
