#include "cli_parse/checks.h"

#include <gtest/gtest.h>

#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <quib/cli/grammar.h>

namespace suite {

void fail(const std::string& message, CheckSite where) { throw CaseFailure(message, where); }

quib::cmdline::Result<quib::cli::Cli> parse(std::initializer_list<std::string_view> argv) {
  const std::vector<std::string> arguments(argv.begin(), argv.end());
  return quib::cli::parse_args(arguments);
}

quib::cli::Commands take_command(quib::cmdline::Result<quib::cli::Cli> result, CheckSite where) {
  if (!result) fail("the parse result was an error where a record was expected: " + result.error().text_form(), where);
  if (!result->command) fail("missing command: a value was required where none was present", where);
  return *std::move(result->command);
}

quib::cli::Commands parse_command(std::initializer_list<std::string_view> argv, CheckSite where) {
  return take_command(parse(argv), where);
}

void run_case(void (*body)()) {
  try {
    body();
  } catch (const CaseFailure& failure) {
    // Reported at the failed check rather than here, so the report points into the case.
    GTEST_FAIL_AT(failure.where().file, failure.where().line) << failure.what();
  }
}

void expect_true(bool condition, std::string_view check, CheckSite where) {
  if (!condition) fail("assertion failed: " + std::string(check), where);
}

namespace detail {

std::string equality_report(std::string_view left, std::string_view right) {
  std::string out = "assertion `left == right` failed\n  left: ";
  out += left;
  out += "\n right: ";
  out += right;
  return out;
}

std::string_view flag_name(const quib::cli::RecordView& record, const bool* flag) {
  for (const auto& field : record.fields) {
    const auto* const* found = std::get_if<const bool*>(&field.value);
    if (found != nullptr && *found == flag) return field.name;
  }
  throw std::logic_error("flag without a field description in " + std::string(record.name));
}

std::string variant_mismatch(std::string_view lead, const quib::cli::Commands& command) {
  std::string out(lead);
  quib::cli::write_text_form(out, command);
  return out;
}

}  // namespace detail

}  // namespace suite
