// The checks every parse case is written with: parse a command line, match the command
// against the expected variant, compare its fields. A failed check throws CaseFailure,
// which ends the case with exactly one message.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include <quib/cli/commands.h>
#include <quib/cli/fields.h>
#include <quib/cli/live_commands.h>
#include <quib/cli/text_form.h>
#include <quib/cmdline/error.h>

namespace suite {

/// Where a check stands in the source. Checks take it as a defaulted last parameter,
/// so it holds the position of the check's call, not of the helper.
struct CheckSite {
  const char* file;
  int line;

  /// The position of the call in which this default is evaluated.
  static constexpr CheckSite here(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    return {file, line};
  }
};

/// A failed check: the case's one message and where the check stands in the source.
class CaseFailure : public std::runtime_error {
 public:
  /// A failure with `message`, reported at `where`.
  CaseFailure(const std::string& message, CheckSite where) : std::runtime_error(message), where_(where) {}

  /// The check that failed.
  [[nodiscard]] const CheckSite& where() const noexcept { return where_; }

 private:
  CheckSite where_;
};

/// Ends the case with `message`.
[[noreturn]] void fail(const std::string& message, CheckSite where = CheckSite::here());

/// Parses a command line whose first element is the program name.
[[nodiscard]] quib::cmdline::Result<quib::cli::Cli> parse(std::initializer_list<std::string_view> argv);

/// The command of a parse result; fails on a parse error or on a record without a command.
[[nodiscard]] quib::cli::Commands take_command(quib::cmdline::Result<quib::cli::Cli> result,
                                               CheckSite where = CheckSite::here());

/// Parses a command line and takes its command: `take_command(parse(argv))`.
[[nodiscard]] quib::cli::Commands parse_command(std::initializer_list<std::string_view> argv,
                                                CheckSite where = CheckSite::here());

/// Runs a case body, recording a CaseFailure as a GoogleTest failure at the failed check.
void run_case(void (*body)());

namespace detail {

/// The three-line report of two unequal values, given as text forms.
[[nodiscard]] std::string equality_report(std::string_view left, std::string_view right);

/// The message of a failed variant match: the lead text, then the text form of what was parsed.
[[nodiscard]] std::string variant_mismatch(std::string_view lead, const quib::cli::Commands& command);

}  // namespace detail

/// A top-level command, or a command of the `live` group (found inside `Live`).
template <class T>
concept Expectable = quib::cli::Record<T>;

/// The command of type T that `command` holds (a live command inside `Live`), or null.
template <Expectable T>
[[nodiscard]] const T* find_command(const quib::cli::Commands& command) {
  if constexpr (std::is_same_v<quib::cli::SetOf<T>, quib::cli::Commands>) {
    return std::get_if<T>(&command);
  } else {
    const auto* live = std::get_if<quib::cli::Live>(&command);
    return live != nullptr ? std::get_if<T>(&live->command) : nullptr;
  }
}

/// True when `command` is the variant of `pattern` with every field equal to it.
template <Expectable T>
[[nodiscard]] bool matches(const quib::cli::Commands& command, const T& pattern) {
  const T* found = find_command<T>(command);
  return found != nullptr && *found == pattern;
}

/// The command of type T; otherwise fails with `lead` and the text form of `command`.
template <Expectable T>
const T& expect_variant(const quib::cli::Commands& command, std::string_view lead,
                        CheckSite where = CheckSite::here()) {
  const T* found = find_command<T>(command);
  if (found == nullptr) fail(detail::variant_mismatch(lead, command), where);
  return *found;
}

/// Passes when `command` matches `pattern` as a whole; otherwise fails like `expect_variant`.
template <Expectable T>
void expect_pattern(const quib::cli::Commands& command, const T& pattern, std::string_view lead,
                    CheckSite where = CheckSite::here()) {
  if (!matches(command, pattern)) fail(detail::variant_mismatch(lead, command), where);
}

/// Passes when `found == expected`; otherwise fails with the equality report.
template <class T>
requires quib::cli::HasTextForm<T> && std::equality_comparable<T>
void expect_eq(const T& found, const std::type_identity_t<T>& expected, CheckSite where = CheckSite::here()) {
  if (!(found == expected))
    fail(detail::equality_report(quib::cli::text_form(found), quib::cli::text_form(expected)), where);
}

namespace detail {
/// The name of the field of `record` that `flag` points to.
[[nodiscard]] std::string_view flag_name(const quib::cli::RecordView& record, const bool* flag);
}  // namespace detail

/// Passes when the flag is true; otherwise fails with "assertion failed: NAME".
template <Expectable T>
void expect_set(const T& command, bool T::*flag, CheckSite where = CheckSite::here()) {
  if (!(command.*flag))
    fail("assertion failed: " + std::string(detail::flag_name(quib::cli::fields_of(command), &(command.*flag))), where);
}

/// Passes when the flag is false; otherwise fails with "assertion failed: !NAME".
template <Expectable T>
void expect_clear(const T& command, bool T::*flag, CheckSite where = CheckSite::here()) {
  if (command.*flag)
    fail("assertion failed: !" + std::string(detail::flag_name(quib::cli::fields_of(command), &(command.*flag))),
         where);
}

/// Passes when `condition` holds; otherwise fails with "assertion failed: " and `check`.
void expect_true(bool condition, std::string_view check, CheckSite where = CheckSite::here());

}  // namespace suite

/// Asserts a condition, quoting it as written (whitespace normalised) when it fails.
#define QUIB_ASSERT(...) ::suite::expect_true(static_cast<bool>(__VA_ARGS__), #__VA_ARGS__)
