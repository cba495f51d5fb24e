// The grammar tests' shared helpers, compiled once rather than in every test file.
#include "grammar_test_support.h"

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <type_traits>
#include <variant>

#include "cli/declare.h"
#include "cli/grammar.h"
#include "cli/text_form.h"

namespace grammar_test {

/// Parses "quib" followed by `words`.
cmdline::Result<cli::Cli> parse(const std::vector<std::string>& words) {
  std::vector<std::string> arguments;
  arguments.reserve(words.size() + 1);
  arguments.emplace_back("quib");
  arguments.insert(arguments.end(), words.begin(), words.end());
  return cli::parse_args(arguments);
}

/// Records compared with ==; a difference is shown through their text forms.
testing::AssertionResult same_record(const cli::Commands& got, const cli::Commands& want) {
  if (got == want) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "\n  got:  " << cli::text_form(got) << "\n  want: " << cli::text_form(want);
}

/// The words of a command line as one line, quoted so that empty and odd words show.
std::string shown(const std::vector<std::string>& words) { return "quib " + cli::text_form(words); }

namespace {

std::string word_of(const std::string& v) { return v; }
std::string word_of(std::uint64_t v) { return std::to_string(v); }
std::string word_of(std::uint32_t v) { return std::to_string(v); }
std::string word_of(const std::filesystem::path& v) { return v.native(); }

// The words that give one member's value: `option` is "--name" for an option or flag
// and empty for a positional.
template <class M>
void add_member_words(std::vector<std::string>& to, const std::string& option, const M& member) {
  if constexpr (std::same_as<M, bool>) {
    if (member) to.push_back(option);
  } else if constexpr (requires { member.has_value(); }) {
    if (member) add_member_words(to, option, *member);
  } else if constexpr (std::same_as<M, std::vector<std::string>>) {
    for (const auto& element : member) add_member_words(to, option, element);
  } else {
    if (!option.empty()) to.push_back(option);
    to.push_back(word_of(member));
  }
}

template <class Set>
void add_set_words(std::vector<std::string>& to, const Set& value);

// The command word, then options and flags, then positionals in declaration order (so
// that a list comes last), then the words of a nested command.
template <cli::Described T>
void add_command_words(std::vector<std::string>& to, const T& value) {
  to.emplace_back(cli::command_word<T>());
  std::vector<std::string> positionals;
  std::vector<std::string> nested;
  cli::for_each_field<T>([&](const auto& field) {
    const auto& member = value.*field.member;
    using M = std::remove_cvref_t<decltype(member)>;
    if constexpr (cli::detail::CommandSet<M>) {
      add_set_words(nested, member);
    } else if (field.form == cli::Form::Positional) {
      add_member_words(positionals, {}, member);
    } else {
      add_member_words(to, "--" + std::string(field.long_name()), member);
    }
  });
  to.insert(to.end(), positionals.begin(), positionals.end());
  to.insert(to.end(), nested.begin(), nested.end());
}

template <class Set>
void add_set_words(std::vector<std::string>& to, const Set& value) {
  std::visit([&](const auto& command) { add_command_words(to, command); }, value);
}

}  // namespace

/// Words (after the program name) that give `value`, derived from the command descriptions.
std::vector<std::string> words_of(const cli::Commands& value) {
  std::vector<std::string> words;
  add_set_words(words, value);
  return words;
}

/// Each row parses into exactly its record, and the words derived back from that record
/// parse into it again.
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

    const std::vector<std::string> words = words_of(row.expected);
    SCOPED_TRACE("round trip: " + shown(words));
    const auto again = parse(words);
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
      ADD_FAILURE() << "parsed as " << (result->command ? cli::text_form(*result->command) : "no command");
      continue;
    }
    EXPECT_EQ(cmdline::kind_name(result.error().kind()), cmdline::kind_name(row.expected)) << result.error().message();
  }
}

}  // namespace grammar_test
