// The grammar tests' shared helpers, compiled once rather than in every test file.
#include "grammar_test_support.h"

#include <string>
#include <vector>

#include <quib/cli/grammar.h>
#include <quib/cli/text_form.h>
#include <quib/cli/to_args.h>

namespace grammar_test {

/// Parses "quib" followed by `words`.
quib::cmdline::Result<quib::cli::Cli> parse(const std::vector<std::string>& words) {
  std::vector<std::string> arguments;
  arguments.reserve(words.size() + 1);
  arguments.emplace_back("quib");
  arguments.insert(arguments.end(), words.begin(), words.end());
  return quib::cli::parse_args(arguments);
}

/// Records compared with ==; a difference is shown through their text forms.
testing::AssertionResult same_record(const quib::cli::Commands& got, const quib::cli::Commands& want) {
  if (got == want) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "\n  got:  " << quib::cli::text_form(got)
                                     << "\n  want: " << quib::cli::text_form(want);
}

/// The words of a command line as one line, quoted so that empty and odd words show.
std::string shown(const std::vector<std::string>& words) { return "quib " + quib::cli::text_form(words); }

/// Each row parses into exactly its record, and its canonical words (`to_args`) parse
/// into it again.
void expect_records(std::span<const RecordRow> rows) {
  for (const RecordRow& row : rows) {
    SCOPED_TRACE(shown(row.words));
    const auto result = parse(row.words);
    if (!result) {
      ADD_FAILURE() << "refused: " << result.error().text_form();
      continue;
    }
    if (!result->command) {
      ADD_FAILURE() << "a record without a command";
      continue;
    }
    EXPECT_TRUE(same_record(*result->command, row.expected));

    const auto args = quib::cli::to_args(row.expected);
    if (!args) {
      ADD_FAILURE() << "not written back: " << args.error().text_form();
      continue;
    }
    SCOPED_TRACE("round trip: " + quib::cli::text_form(*args));
    const auto again = quib::cli::parse_args(*args);
    if (!again) {
      ADD_FAILURE() << "refused: " << again.error().text_form();
    } else if (!again->command) {
      ADD_FAILURE() << "a record without a command";
    } else {
      EXPECT_TRUE(same_record(*again->command, row.expected));
    }
  }
}

/// Each row is refused with its kind of error.
void expect_refusals(std::span<const RefusalRow> rows) {
  for (const RefusalRow& row : rows) {
    SCOPED_TRACE(shown(row.words));
    const auto result = parse(row.words);
    if (result) {
      ADD_FAILURE() << "parsed as " << (result->command ? quib::cli::text_form(*result->command) : "no command");
      continue;
    }
    EXPECT_EQ(quib::cmdline::kind_name(result.error().kind()), quib::cmdline::kind_name(row.expected))
        << result.error().message();
  }
}

}  // namespace grammar_test
