// Refusals: the error kinds, the parse error value and the result of a parse.
#pragma once

#include <quib/cmdline/cxx_standard.h>

#include <cstddef>
#include <cstdint>
#include <memory>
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

/// Appends `text` on one line, as Escaping::OneLine escapes it (<quib/cmdline/escape.h>):
/// backslash, line feed, carriage return and tab are written as `\\`, `\n`, `\r` and
/// `\t`, every other control character as `\u{1b}`.
void append_one_line(std::string& out, std::string_view text);

/// What the parser knew of a refusal besides its message, for a program that reports
/// refusals in a form of its own. An empty field is a fact the refusal does not have.
struct ErrorFacts {
  std::string command{};                 ///< the words leading to the command concerned ("quib live start")
  std::string word{};                    ///< the offending word, whole, as it stands in the argument vector
  std::size_t word_index = 0;            ///< that word's index there (the program name is 0); 0 for no word
  std::vector<std::string> arguments{};  ///< the arguments involved, as help names them ("--period <PERIOD>")
  std::string suggestion{};              ///< what the message's tip suggests instead, when it has one
  std::string tip{};                     ///< the tip's words before the suggestion ("a similar subcommand exists: ")
  /// The colour the refused line chose with its root's colour option (`Arg::chooses_color`);
  /// Auto when it chose none, or a word that is no choice.
  ColorChoice color = ColorChoice::Auto;
};

/// A refused parse: its kind, and what its text is made of (the message, the command it
/// concerns, the tip), rendered only when it is printed or asked for as text, for the
/// stream it goes to. Help and version requests are refusals too, of the display kinds.
/// A refusal holds the command it renders by a shared reference that nothing changes: a
/// share of the tree when the tree was held shared (`parse` over a shared_ptr), else one
/// copy of the command made when it was completed; so it outlives the tree it was made
/// against, and copying it copies no command.
class ParseError {
 public:
  /// A plain refusal: a kind and a bare message, not completed against a command; its text
  /// is the message as it stands.
  ParseError(ErrorKind kind, std::string message, ErrorFacts facts = {});
  // Defined with the engine, so that a refusal is copied and moved by its optimised code
  // wherever the caller is compiled.
  ParseError(const ParseError& other);
  ParseError(ParseError&& other) noexcept;
  ParseError& operator=(const ParseError& other);
  ParseError& operator=(ParseError&& other) noexcept;
  ~ParseError();

  /// A report of `command`: its help (DisplayHelp, or DisplayHelpOnMissingArgumentOrSubcommand
  /// for a bare command; `long_form` for the long help) or its version (DisplayVersion).
  /// `path` is the words leading to the command ("quib live"); empty means its own name.
  [[nodiscard]] static ParseError report(ErrorKind kind, const Command& command, std::string_view path = {},
                                         bool long_form = false);
  /// The same for a command held by shared ownership, which the report shares.
  [[nodiscard]] static ParseError report(ErrorKind kind, std::shared_ptr<const Command> command,
                                         std::string_view path = {}, bool long_form = false);

  [[nodiscard]] ErrorKind kind() const noexcept { return kind_; }
  /// The text rendered plain, 100 columns wide: what a pipe or a file is shown.
  [[nodiscard]] std::string message() const;
  /// The text rendered as `options` say (styles, width), for the stream it goes to.
  [[nodiscard]] std::string render(const RenderOptions& options) const;
  /// True once `complete` (or the parser) has made it against a command.
  [[nodiscard]] bool is_completed() const noexcept { return command_ != nullptr; }
  /// Where the refusal points and what it involves, as far as the parser knew.
  [[nodiscard]] const ErrorFacts& facts() const noexcept { return facts_; }

  /// Makes a plain refusal an error of the command it concerns, rendered as "error: ",
  /// the message, the tip (from its facts), the command's usage line and a hint. `path`
  /// is the words leading to the command ("quib live"); empty means the command's own
  /// name. Does nothing when already completed.
  ParseError& complete(const Command& command, std::string_view path = {});
  /// The same for a command held by shared ownership, which the refusal shares.
  ParseError& complete(std::shared_ptr<const Command> command, std::string_view path = {});

  /// Records the colour the refused line chose (`ErrorFacts::color`), as the parser does.
  ParseError& set_color(ColorChoice choice) noexcept {
    facts_.color = choice;
    return *this;
  }

  /// One line naming the kind and showing the plain text, line breaks written as \n.
  [[nodiscard]] std::string text_form() const;

 private:
  /// How the text is made from the command.
  enum class Shape : std::uint8_t { Plain, Error, Help, LongHelp, Version };

  ErrorKind kind_;
  Shape shape_ = Shape::Plain;
  std::string message_;  ///< the bare message; the version for a version report
  std::string path_;     ///< the words the text names the command by
  ErrorFacts facts_;
  /// The command the text is made from, shared and never changed: copying a refusal
  /// copies no command.
  std::shared_ptr<const Command> command_;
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
