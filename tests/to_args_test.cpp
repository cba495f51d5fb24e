// quib::cli::to_args: records written back as their canonical command lines. The record tables
// of the grammar tests round-trip through it too (grammar_test_support.cpp); here are the
// awkward values, the exact canonical words, and the records no command line gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <quib/cli/grammar.h>
#include <quib/cli/text_form.h>
#include <quib/cli/to_args.h>
#include <quib/cmdline/native.h>
#include "grammar_test_support.h"

namespace {

using grammar_test::same_record;
using grammar_test::shown;
using quib::cmdline::ErrorKind;
using Words = std::vector<std::string>;
namespace live = quib::cli::live;

using grammar_test::u32_max;
using grammar_test::u64_max;

TEST(ToArgs, AwkwardValuesReadBackAsThemselves) {
  struct Row {
    std::string name;
    quib::cli::Commands record;
    Words words;  // the exact canonical words after "quib"; empty: only the round trip is checked
  };
  std::vector<Row> rows = {
      {"values beginning with a hyphen: joined to the option, after -- as positionals",
       quib::cli::Send{.target = "-t", .reply_to = "-r"},
       {"send", "--reply-to=-r", "--", "-t"}},
      {"-- ahead of the first hyphen positional only",
       quib::cli::Setup{.id = "a", .mode = "-x"},
       {"setup", "a", "--", "-x"}},
      {"a lone hyphen is a plain word", quib::cli::Ring{.target = "-", .from = "-"}, {"ring", "-", "-"}},
      {"a -- word as a value", quib::cli::Ring{.target = "t", .from = "--"}, {"ring", "t", "--", "--"}},
      {"an option value holding = and a hyphen value holding =",
       quib::cli::Send{.target = "a=b", .reply_to = "--x=y"},
       {"send", "a=b", "--reply-to=--x=y"}},
      {"empty words", quib::cli::Send{.target = "", .from = "", .reply_to = ""}, {"send", "", "", "--reply-to", ""}},
      {"texts equal to command words and to help",
       quib::cli::Send{.target = "live", .from = "help"},
       {"send", "live", "help"}},
      {"a live command's value equal to a live command word",
       quib::cli::Live{live::Start{.id = "stop"}},
       {"live", "start", "stop"}},
      {"defaults given explicitly are left out",
       quib::cli::Poll{.id = "a", .mode = "listen", .timeout = 500},
       {"poll", "a"}},
      {"values other than the defaults are written",
       quib::cli::Poll{.id = "a", .mode = "push", .timeout = 0, .once = true},
       {"poll", "a", "push", "--timeout", "0", "--once"}},
      {"a trailing list of hyphen words",
       quib::cli::NewAlarm{.self_id = "s", .time_spec = "1", .message = Words{"-m", "--message-file", "x"}},
       {"new-alarm", "s", "1", "--", "-m", "--message-file", "x"}},
      {"options declared after the -- move ahead of it",
       quib::cli::NewAlarm{.self_id = "-s", .time_spec = "1", .message_file = "f", .message = Words{"a", "-b"}},
       {"new-alarm", "--message-file", "f", "--", "-s", "1", "a", "-b"}},
      {"a list after --",
       quib::cli::Live{live::ContextSave{.self_id = "s", .summary = Words{"--", "-h"}}},
       {"live", "context-save", "s", "--", "--", "-h"}},
      {"flags before hyphen positionals",
       quib::cli::EchoCommune{.force = true, .session_uuid = "-u", .self_id = "s", .psyche_id = "p"},
       {"_echo-commune", "--force", "--", "-u", "s", "p"}},
      {"an option with a short name is written long",
       quib::cli::Live{live::Signoff{.id = "i", .message = "-bye"}},
       {"live", "signoff", "i", "--message=-bye"}},
      {"the largest numbers",
       quib::cli::PsycheWrapper{.self_id = "s", .period = u64_max, .gen = u32_max, .session_name = "n"},
       {"_psyche-wrapper", "s", "18446744073709551615", "4294967295", "n"}},
      {"the largest optional numbers",
       quib::cli::Poll{.id = "a", .mode = "listen", .timeout = u64_max, .pulse_interval = u64_max},
       {}},
      {"zero",
       quib::cli::Live{live::Fork{.src = "a", .new_id = "b", .period = 0}},
       {"live", "fork", "a", "b", "--period", "0"}},
      {"non-ASCII text", quib::cli::Send{.target = "é😀", .from = "日本"}, {"send", "é😀", "日本"}},
      {"control characters and NUL inside a text", quib::cli::Ring{.target = std::string("a\0b\n\t\x1b", 6)}, {}},
      {"a non-ASCII path",
       quib::cli::NewAlarm{.self_id = "s",
                           .time_spec = "1",
                           .message_file = std::filesystem::path(u8"Gr\u00fc\u00dfe.txt")},
       {"new-alarm", "s", "1", "--message-file", "Gr\u00fc\u00dfe.txt"}},
      {"a command without fields", quib::cli::Live{live::ListPsyches{}}, {"live", "list-psyches"}},
  };
  if constexpr (quib::cmdline::paths_are_bytes) {
    rows.push_back(
        {"a path that is not UTF-8",
         quib::cli::NewAlarm{.self_id = "s", .time_spec = "1", .message_file = std::filesystem::path("a\xff")},
         {"new-alarm", "s", "1", "--message-file", "a\xff"}});
  }

  for (const Row& row : rows) {
    SCOPED_TRACE(row.name + ": " + quib::cli::text_form(row.record));
    const auto args = quib::cli::to_args(row.record);
    ASSERT_TRUE(args) << args.error().text_form();
    ASSERT_FALSE(args->empty());
    EXPECT_EQ(args->front(), "quib");
    if (!row.words.empty()) {
      EXPECT_EQ(Words(args->begin() + 1, args->end()), row.words) << shown(*args);
    }
    const auto back = quib::cli::parse_args(*args);
    ASSERT_TRUE(back) << shown(*args) << "\n" << back.error().text_form();
    ASSERT_TRUE(back->command);
    EXPECT_TRUE(same_record(*back->command, row.record)) << shown(*args);
  }
}

TEST(ToArgs, WritesTheCanonicalFormOfAnyCommandLine) {
  struct Row {
    Words given;
    Words canonical;
  };
  const std::vector<Row> rows = {
      {{"deliver", "t"}, {"send", "t"}},
      {{"ask", "t", "f"}, {"ring", "t", "f"}},
      {{"send", "--deferred", "t"}, {"send", "t", "--deferred"}},
      {{"list", "--verbose", "--all"}, {"list", "--all", "--verbose"}},
      {{"poll", "--timeout", "500", "a", "listen"}, {"poll", "a"}},
      {{"live", "signoff", "-mbye", "i"}, {"live", "signoff", "i", "--message", "bye"}},
      {{"send", "--reply-to", "r", "--", "-t"}, {"send", "--reply-to", "r", "--", "-t"}},
      {{"new-alarm", "s", "1", "--", "-x", "--message-file", "f"},
       {"new-alarm", "s", "1", "--", "-x", "--message-file", "f"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(shown(row.given));
    const auto parsed = grammar_test::parse(row.given);
    ASSERT_TRUE(parsed) << parsed.error().text_form();
    const auto args = quib::cli::to_args(*parsed);
    ASSERT_TRUE(args) << args.error().text_form();
    EXPECT_EQ(Words(args->begin() + 1, args->end()), row.canonical) << shown(*args);
  }
}

TEST(ToArgs, RefusesRecordsNoCommandLineGives) {
  struct Row {
    std::string name;
    quib::cli::Cli record;
    ErrorKind kind;
  };
  const std::vector<Row> rows = {
      {"no command", quib::cli::Cli{}, ErrorKind::MissingSubcommand},
      {"a text that is not UTF-8", quib::cli::Cli{quib::cli::Send{.target = "\xff"}}, ErrorKind::InvalidUtf8},
      {"an optional text that is not UTF-8", quib::cli::Cli{quib::cli::Send{.target = "t", .reply_to = "\xc3"}},
       ErrorKind::InvalidUtf8},
      {"a list element that is not UTF-8",
       quib::cli::Cli{quib::cli::Live{live::ContextSave{.self_id = "s", .summary = Words{"ok", "\xed\xa0\x80"}}}},
       ErrorKind::InvalidUtf8},
      {"an empty path",
       quib::cli::Cli{quib::cli::NewAlarm{.self_id = "s", .time_spec = "1", .message_file = std::filesystem::path()}},
       ErrorKind::InvalidValue},
      {"flags in a declared conflict", quib::cli::Cli{quib::cli::List{.all = true, .offline = true}},
       ErrorKind::ArgumentConflict},
      {"flags of a live command in a declared conflict",
       quib::cli::Cli{quib::cli::Live{live::List{.all = true, .offline = true}}}, ErrorKind::ArgumentConflict},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto args = quib::cli::to_args(row.record);
    ASSERT_FALSE(args) << shown(*args);
    EXPECT_EQ(quib::cmdline::kind_name(args.error().kind()), quib::cmdline::kind_name(row.kind))
        << args.error().message();
    EXPECT_FALSE(args.error().is_completed());
  }
}

TEST(ToArgs, RefusalMessagesNameTheField) {
  struct Row {
    quib::cli::Cli record;
    std::string message;
  };
  const std::vector<Row> rows = {
      {quib::cli::Cli{}, "a record without a command has no command line"},
      {quib::cli::Cli{quib::cli::Send{.target = "\xff"}}, "field 'target' of Send is not valid UTF-8"},
      {quib::cli::Cli{quib::cli::NewAlarm{.self_id = "s", .time_spec = "1", .message_file = std::filesystem::path()}},
       "field 'message_file' of NewAlarm is an empty path"},
      {quib::cli::Cli{quib::cli::List{.all = true, .offline = true}},
       "field 'offline' of List is given together with 'all', which it conflicts with"},
  };
  for (const auto& row : rows) {
    const auto args = quib::cli::to_args(row.record);
    ASSERT_FALSE(args);
    EXPECT_EQ(args.error().message(), row.message);
  }
}

}  // namespace
