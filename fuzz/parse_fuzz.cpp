// Fuzz target of the parse entry: any bytes, split at NUL into words, parsed as a quib
// command line. A record holds a command, has a one-line text form and is written back
// by to_args into words that parse into the same record; a refusal has a kind and a
// valid message with no control character of the words raw, and help fits in 100
// columns.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <quib/cli/grammar.h>
#include <quib/cli/text_form.h>
#include <quib/cli/to_args.h>
#include "cmdline/display_width.h"
#include "cmdline/utf8.h"
#include "fuzz_check.h"

namespace {

constexpr std::size_t help_width = 100;

void check_record(const quib::cli::Cli& record) {
  if (!record.command) fuzz::fail("a record without a command");
  const std::string text = quib::cli::text_form(*record.command);
  fuzz::expect_one_line("the text form", text);
  const auto args = quib::cli::to_args(record);
  if (!args) fuzz::fail("to_args refused a parsed record", args.error().text_form());
  const auto again = quib::cli::parse_args(*args);
  if (!again) fuzz::fail("to_args wrote words that are refused", again.error().text_form());
  if (!(*again == record)) fuzz::fail("to_args wrote words that give another record", text);
}

void check_refusal(const quib::cmdline::ParseError& error) {
  if (error.kind() > quib::cmdline::ErrorKind::DisplayVersion) fuzz::fail("a refusal of no known kind");
  const std::string& message = error.message();
  if (message.empty()) fuzz::fail("a refusal without a message");
  if (!quib::cmdline::detail::is_valid_utf8(message)) fuzz::fail("a message that is not valid UTF-8");
  // Whatever the words held, the message shows it as text (the grammar's own texts hold
  // no control either).
  fuzz::expect_no_raw_control("a refusal's message", message);
  fuzz::expect_one_line("a refusal's text form", error.text_form());
  if (error.kind() == quib::cmdline::ErrorKind::DisplayHelp ||
      error.kind() == quib::cmdline::ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand) {
    std::size_t start = 0;
    while (start < message.size()) {
      const std::size_t end = std::min(message.find('\n', start), message.size());
      const std::string_view line = std::string_view(message).substr(start, end - start);
      if (quib::cmdline::detail::text_width(line) > help_width) fuzz::fail("a help line wider than 100 columns", line);
      start = end + 1;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto words = fuzz::words_of("quib", {reinterpret_cast<const char*>(data), size});
  const auto result = quib::cli::parse_args(words);
  if (result) {
    check_record(*result);
  } else {
    check_refusal(result.error());
  }
  return 0;
}
