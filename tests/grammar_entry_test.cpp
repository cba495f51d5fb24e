// The grammar's entry points: the root command tree, has_command, the extraction from
// matches, help and version requests, and parses running side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <quib/cli/grammar.h>
#include <quib/cli/text_form.h>
#include <quib/cmdline/command.h>
#include <quib/cmdline/declaration_checks.h>
#include <quib/cmdline/matches.h>
#include "cmdline/matches_builder.h"
#include "grammar_test_support.h"

namespace {

using grammar_test::parse;
using quib::cmdline::ErrorKind;
using quib::cmdline::Matches;
using quib::cmdline::ValueType;
using Words = std::vector<std::string>;

// Every top-level and live command word, in declaration order, and the hidden ones.
constexpr std::array<std::string_view, 29> top_level_word_list = {
    "setup",
    "poll",
    "send",
    "ring",
    "list",
    "whoami",
    "stop",
    "cleanup-session",
    "gsd-setup",
    "reboot",
    "signoff",
    "stash",
    "reply",
    "session-resume",
    "plugin-session-start",
    "live",
    "new-alarm",
    "version-remind",
    "hook-subagent-start",
    "hook-subagent-stop",
    "list-working",
    "_psyche-wrapper",
    "_spine-wrapper",
    "_touch-wrapper",
    "hook-check",
    "hook-idle",
    "hook-prompt",
    "doctor",
    "_echo-commune",
};
constexpr std::array<std::string_view, 16> live_word_list = {
    "start",        "stop",           "list",         "commune",
    "pulse-wait",   "list-psyches",   "context-save", "psyche-download",
    "clear-psyche", "suppress-drift", "revive",       "boot-spine",
    "signoff",      "amend-signoff",  "fork",         "pick-spec",
};
constexpr std::array<std::string_view, 13> hidden_word_list = {
    "signoff",
    "stash",
    "reply",
    "version-remind",
    "hook-subagent-start",
    "hook-subagent-stop",
    "_psyche-wrapper",
    "_spine-wrapper",
    "_touch-wrapper",
    "hook-check",
    "hook-idle",
    "hook-prompt",
    "_echo-commune",
};

Words words(std::span<const std::string_view> list) { return {list.begin(), list.end()}; }

Words words_of_commands(const quib::cmdline::Command& command) {
  Words words;
  for (const quib::cmdline::Command& sub : command.get_subcommands()) words.emplace_back(sub.name());
  return words;
}

// One line per command and argument with every declared property, so that two trees
// can be compared as text.
void dump(std::ostream& out, const quib::cmdline::Command& command, int depth) {
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  out << indent << command.name() << " about=" << command.get_about() << " long_about=" << command.get_long_about()
      << " version=" << command.get_version() << " hidden=" << command.is_hidden()
      << " required=" << command.is_subcommand_required() << " bare=" << command.is_help_when_bare() << " aliases=";
  for (std::string_view alias : command.get_aliases()) out << alias << ',';
  if (const quib::cmdline::ArgGroup* group = command.get_group()) {
    out << " group=" << group->id() << " multiple=" << group->is_multiple()
        << " group_required=" << group->is_required() << " members=";
    for (std::string_view member : group->get_members()) out << member << ',';
  }
  out << '\n';
  for (const quib::cmdline::Arg& arg : command.get_args()) {
    out << indent << "  arg " << arg.id() << " value_name=" << arg.get_value_name() << " long=" << arg.get_long_name()
        << " short=" << static_cast<int>(arg.get_short_name())
        << " type=" << quib::cmdline::type_name(arg.get_value_type())
        << " action=" << static_cast<int>(arg.get_action()) << " required=" << arg.is_required()
        << " default=" << (arg.has_default() ? arg.get_default() : "-") << " multiple=" << arg.takes_multiple_values()
        << " trailing=" << arg.is_trailing() << " hidden=" << arg.is_hidden() << " help=" << arg.get_help()
        << " long_help=" << arg.get_long_help() << " conflicts=";
    for (std::string_view id : arg.get_conflicts()) out << id << ',';
    out << '\n';
  }
  for (const quib::cmdline::Command& sub : command.get_subcommands()) dump(out, sub, depth + 1);
}

std::string dumped(const quib::cmdline::Command& command) {
  std::ostringstream out;
  dump(out, command, 0);
  return out.str();
}

// Calls `f` on every command of the tree below `command`, with the words leading to it.
void for_each_command(const quib::cmdline::Command& command, const std::string& path,
                      const std::function<void(const quib::cmdline::Command&, const std::string&)>& f) {
  for (const quib::cmdline::Command& sub : command.get_subcommands()) {
    const std::string sub_path = path + " " + std::string(sub.name());
    f(sub, sub_path);
    for_each_command(sub, sub_path, f);
  }
}

TEST(RootCommand, HoldsTheProgramsOwnSettings) {
  const quib::cmdline::Command root = quib::cli::root_command();
  EXPECT_EQ(root.name(), "quib");
  EXPECT_EQ(root.get_about(), "Carrier quib messaging for Claude Code");
  EXPECT_EQ(root.get_long_about(), "");
  EXPECT_EQ(root.get_version(), QUIB_PROJECT_VERSION);
  EXPECT_TRUE(root.is_help_when_bare());
  EXPECT_FALSE(root.is_subcommand_required());
  EXPECT_TRUE(root.get_args().empty());
  ASSERT_NE(root.get_group(), nullptr);
  EXPECT_EQ(root.get_group()->id(), "Cli");
  EXPECT_TRUE(root.get_group()->is_multiple());
  EXPECT_TRUE(root.get_group()->get_members().empty());
}

TEST(RootCommand, DeclaresEveryCommandInOrder) {
  const quib::cmdline::Command root = quib::cli::root_command();
  EXPECT_EQ(words_of_commands(root), words(top_level_word_list));
  const quib::cmdline::Command* live = root.find_subcommand("live");
  ASSERT_NE(live, nullptr);
  EXPECT_EQ(words_of_commands(*live), words(live_word_list));
  EXPECT_TRUE(live->is_subcommand_required());
  EXPECT_TRUE(live->is_help_when_bare());
  EXPECT_TRUE(live->get_args().empty());
  ASSERT_NE(live->get_group(), nullptr);
  EXPECT_EQ(live->get_group()->id(), "Live");
  EXPECT_TRUE(live->get_group()->get_members().empty());

  Words hidden;
  for (const quib::cmdline::Command& sub : root.get_subcommands()) {
    if (sub.is_hidden()) hidden.emplace_back(sub.name());
    const Words aliases(sub.get_aliases().begin(), sub.get_aliases().end());
    const Words expected_aliases = sub.name() == "send"   ? Words{"deliver"}
                                   : sub.name() == "ring" ? Words{"ask"}
                                                          : Words{};
    EXPECT_EQ(aliases, expected_aliases) << sub.name();
  }
  EXPECT_EQ(hidden, words(hidden_word_list));
  for (const quib::cmdline::Command& sub : live->get_subcommands()) {
    EXPECT_FALSE(sub.is_hidden()) << sub.name();
    EXPECT_TRUE(sub.get_aliases().empty()) << sub.name();
  }
}

TEST(RootCommand, HasNoDeclarationFaults) {
  std::vector<std::string> faults;
  for (const quib::cmdline::DeclarationFault& fault : quib::cmdline::declaration_faults(quib::cli::root_command()))
    faults.push_back(fault.text());
  EXPECT_EQ(faults, std::vector<std::string>{});
}

// Each command with arguments (or commands of its own) has one group, named after it,
// listing exactly its argument ids in order and constraining nothing.
TEST(RootCommand, GroupsListTheirCommandsArguments) {
  const quib::cmdline::Command root = quib::cli::root_command();
  for_each_command(root, "quib", [](const quib::cmdline::Command& command, const std::string& path) {
    SCOPED_TRACE(path);
    Words ids;
    for (const quib::cmdline::Arg& arg : command.get_args()) ids.emplace_back(arg.id());
    const quib::cmdline::ArgGroup* group = command.get_group();
    if (ids.empty() && command.get_subcommands().empty()) {
      EXPECT_EQ(group, nullptr);
      return;
    }
    ASSERT_NE(group, nullptr);
    std::string group_as_word;  // `PsycheWrapper` → `psyche-wrapper`
    for (const char c : group->id()) {
      const bool upper = c >= 'A' && c <= 'Z';
      if (upper && !group_as_word.empty()) group_as_word += '-';
      group_as_word += upper ? static_cast<char>(c - 'A' + 'a') : c;
    }
    std::string_view word = command.name();
    if (word.starts_with('_')) word.remove_prefix(1);
    EXPECT_EQ(group_as_word, word);
    EXPECT_EQ(Words(group->get_members().begin(), group->get_members().end()), ids);
    EXPECT_TRUE(group->is_multiple());
    EXPECT_FALSE(group->is_required());
  });
}

TEST(RootCommand, EveryBuildIsNewAndEqual) {
  const quib::cmdline::Command first = quib::cli::root_command();
  const quib::cmdline::Command second = quib::cli::root_command();
  EXPECT_NE(first.get_subcommands().data(), second.get_subcommands().data());
  EXPECT_EQ(dumped(first), dumped(second));
}

TEST(HasCommand, IsTrueForExactlyTheTopLevelWords) {
  for (const std::string_view word : top_level_word_list) EXPECT_TRUE(quib::cli::has_command(word)) << word;
  const Words not_commands = {"Setup", "deliver", "ask", "help", "start", "", "setup ", "sen", "_psyche", "LIVE"};
  for (const std::string& word : not_commands) EXPECT_FALSE(quib::cli::has_command(word)) << '"' << word << '"';
}

// Hand-built matches: the values a parse would leave, declared with the grammar's types.
Matches with_command(std::string_view word, Matches own) {
  Matches matches;
  quib::cmdline::MatchesBuilder::set_subcommand(matches, word, std::move(own));
  return matches;
}
Matches with_values(std::initializer_list<std::pair<std::string_view, quib::cmdline::Value>> values,
                    std::initializer_list<std::pair<std::string_view, ValueType>> empty = {}) {
  Matches matches;
  for (const auto& [id, value] : values) {
    quib::cmdline::MatchesBuilder::declare(matches, id, static_cast<ValueType>(value.index()));
    quib::cmdline::MatchesBuilder::push(matches, id, value);
  }
  for (const auto& [id, type] : empty) quib::cmdline::MatchesBuilder::declare(matches, id, type);
  return matches;
}

TEST(FromMatches, WithoutAChosenCommand) {
  Matches none;
  const auto cli = quib::cli::from_matches<quib::cli::Cli>(none);
  ASSERT_TRUE(cli) << cli.error().text_form();
  EXPECT_FALSE(cli->command.has_value());

  const auto commands = quib::cli::from_matches<quib::cli::Commands>(none);
  ASSERT_FALSE(commands);
  EXPECT_EQ(commands.error().kind(), ErrorKind::MissingSubcommand);
  EXPECT_EQ(commands.error().message(), "a subcommand is required but one was not provided");
  EXPECT_FALSE(commands.error().is_completed());

  const auto live = quib::cli::from_matches<quib::cli::LiveCommands>(none);
  ASSERT_FALSE(live);
  EXPECT_EQ(live.error().kind(), ErrorKind::MissingSubcommand);
  EXPECT_EQ(live.error().message(), "a subcommand is required but one was not provided");
}

TEST(FromMatches, BuildsRecordsFromHandBuiltMatches) {
  struct Row {
    std::string name;
    std::function<Matches()> matches;
    quib::cli::Commands expected;
  };
  const std::vector<Row> rows = {
      {"optional fields and a list left empty",
       [] {
         return with_command("new-alarm",
                             with_values({{"self_id", std::string("S")}, {"time_spec", std::string("1m")}},
                                         {{"message_file", ValueType::Path}, {"message", ValueType::Text}}));
       },
       quib::cli::NewAlarm{.self_id = "S", .time_spec = "1m"}},
      {"a list in the order given",
       [] {
         return with_command("new-alarm", with_values({{"self_id", std::string("S")},
                                                       {"time_spec", std::string("1m")},
                                                       {"message_file", std::filesystem::path("f")},
                                                       {"message", std::string("b")},
                                                       {"message", std::string("a")}}));
       },
       quib::cli::NewAlarm{.self_id = "S", .time_spec = "1m", .message_file = "f", .message = Words{"b", "a"}}},
      {"integers of both widths",
       [] {
         return with_command("_psyche-wrapper", with_values({{"self_id", std::string("S")},
                                                             {"period", std::uint64_t{7}},
                                                             {"gen", std::uint32_t{9}},
                                                             {"session_name", std::string("N")}}));
       },
       quib::cli::PsycheWrapper{.self_id = "S", .period = 7, .gen = 9, .session_name = "N"}},
      {"a live command inside live",
       [] {
         return with_command(
             "live", with_command("start", with_values({{"id", std::string("w")}}, {{"period", ValueType::U64}})));
       },
       quib::cli::Live{quib::cli::live::Start{.id = "w"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Matches matches = row.matches();
    auto result = quib::cli::from_matches<quib::cli::Commands>(matches);
    ASSERT_TRUE(result) << result.error().text_form();
    EXPECT_TRUE(grammar_test::same_record(*result, row.expected));
  }
}

TEST(FromMatches, RefusesMatchesThatNoCommandFits) {
  struct Row {
    std::string name;
    std::function<Matches()> matches;
    ErrorKind kind;
    std::string message;
  };
  const std::vector<Row> rows = {
      {"a word no command has", [] { return with_command("nonesuch", {}); }, ErrorKind::InvalidSubcommand,
       "the subcommand 'nonesuch' wasn't recognized"},
      {"an alias, which matches never report", [] { return with_command("deliver", {}); }, ErrorKind::InvalidSubcommand,
       "the subcommand 'deliver' wasn't recognized"},
      {"a live word at the top", [] { return with_command("start", {}); }, ErrorKind::InvalidSubcommand,
       "the subcommand 'start' wasn't recognized"},
      {"a top-level word inside live", [] { return with_command("live", with_command("setup", {})); },
       ErrorKind::InvalidSubcommand, "the subcommand 'setup' wasn't recognized"},
      {"live without its command", [] { return with_command("live", {}); }, ErrorKind::MissingSubcommand,
       "a subcommand is required but one was not provided"},
      // The first missing field ends the extraction: `mode` is not even declared.
      {"a required text",
       [] {
         return with_command("setup", with_values({}, {{"id", ValueType::Text}}));
       },
       ErrorKind::MissingRequiredArgument, "the following required argument was not provided: id"},
      {"a text with a default",
       [] {
         return with_command("setup", with_values({{"id", std::string("A")}}, {{"mode", ValueType::Text}}));
       },
       ErrorKind::MissingRequiredArgument, "the following required argument was not provided: mode"},
      {"a flag",
       [] {
         return with_command("doctor", with_values({}, {{"fix", ValueType::Flag}}));
       },
       ErrorKind::MissingRequiredArgument, "the following required argument was not provided: fix"},
      {"a 64-bit integer",
       [] {
         return with_command("_psyche-wrapper",
                             with_values({{"self_id", std::string("S")}}, {{"period", ValueType::U64}}));
       },
       ErrorKind::MissingRequiredArgument, "the following required argument was not provided: period"},
      {"a field of a live command",
       [] {
         return with_command("live", with_command("pulse-wait", with_values({}, {{"seconds", ValueType::U64}})));
       },
       ErrorKind::MissingRequiredArgument, "the following required argument was not provided: seconds"},
      {"the second of two texts",
       [] {
         return with_command(
             "live", with_command("fork", with_values({{"src", std::string("a")}}, {{"new_id", ValueType::Text}})));
       },
       ErrorKind::MissingRequiredArgument, "the following required argument was not provided: new_id"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Matches matches = row.matches();
    const bool is_command_word = quib::cli::has_command(matches.subcommand_name().value_or(""));
    const auto result = quib::cli::from_matches<quib::cli::Commands>(matches);
    if (result) {
      ADD_FAILURE() << "built " << quib::cli::text_form(*result);
      continue;
    }
    EXPECT_EQ(quib::cmdline::kind_name(result.error().kind()), quib::cmdline::kind_name(row.kind));
    EXPECT_EQ(result.error().message(), row.message);
    EXPECT_FALSE(result.error().is_completed());
    if (is_command_word) {
      // Cli hands on the error of Commands unchanged.
      Matches again = row.matches();
      const auto cli = quib::cli::from_matches<quib::cli::Cli>(again);
      ASSERT_FALSE(cli);
      EXPECT_EQ(cli.error().kind(), result.error().kind());
      EXPECT_EQ(cli.error().message(), result.error().message());
    }
  }
}

TEST(FromMatches, CliLeavesAWordThatIsNoCommandAlone) {
  Matches matches = with_command("nonesuch", {});
  const auto cli = quib::cli::from_matches<quib::cli::Cli>(matches);
  ASSERT_TRUE(cli) << cli.error().text_form();
  EXPECT_FALSE(cli->command.has_value());
}

TEST(FromMatches, AValueOfAnotherTypeIsAGrammarBug) {
  Matches matches = with_command("setup", with_values({{"id", std::uint64_t{1}}}));
  EXPECT_THROW(static_cast<void>(quib::cli::from_matches<quib::cli::Commands>(matches)), std::logic_error);
}

// The command words of a help text's "Commands:" section; a line that continues the
// text of the line before is indented further.
Words listed_commands(const std::string& help) {
  Words words;
  std::istringstream in(help);
  std::string line;
  bool in_section = false;
  while (std::getline(in, line)) {
    if (!in_section) {
      in_section = line == "Commands:";
      continue;
    }
    if (line.empty()) break;
    if (line.size() > 2 && line.starts_with("  ") && line[2] != ' ') {
      words.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
  }
  return words;
}

Words visible(const Words& words, const Words& hidden) {
  Words out;
  for (const std::string& word : words) {
    if (std::find(hidden.begin(), hidden.end(), word) == hidden.end()) out.push_back(word);
  }
  out.emplace_back("help");
  return out;
}

TEST(Help, ListsTheVisibleCommandsInOrder) {
  const Words root_listing = visible(words(top_level_word_list), words(hidden_word_list));
  const Words live_listing = visible(words(live_word_list), {});
  struct Row {
    Words words;
    ErrorKind kind;
    const Words& listing;
  };
  const std::vector<Row> rows = {
      {{}, ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand, root_listing},
      {{"--help"}, ErrorKind::DisplayHelp, root_listing},
      {{"-h"}, ErrorKind::DisplayHelp, root_listing},
      {{"help"}, ErrorKind::DisplayHelp, root_listing},
      {{"live"}, ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand, live_listing},
      {{"live", "--help"}, ErrorKind::DisplayHelp, live_listing},
      {{"live", "-h"}, ErrorKind::DisplayHelp, live_listing},
      {{"help", "live"}, ErrorKind::DisplayHelp, live_listing},
      {{"live", "help"}, ErrorKind::DisplayHelp, live_listing},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(grammar_test::shown(row.words));
    const auto result = parse(row.words);
    ASSERT_FALSE(result);
    EXPECT_EQ(quib::cmdline::kind_name(result.error().kind()), quib::cmdline::kind_name(row.kind));
    EXPECT_EQ(listed_commands(result.error().message()), row.listing) << result.error().message();
  }
}

TEST(Help, BareCommandShowsTheSameHelpAsTheHelpFlag) {
  for (const Words& prefix : {Words{}, Words{"live"}}) {
    Words with_flag = prefix;
    with_flag.emplace_back("--help");
    const auto bare = parse(prefix);
    const auto asked = parse(with_flag);
    ASSERT_FALSE(bare);
    ASSERT_FALSE(asked);
    EXPECT_EQ(bare.error().message(), asked.error().message());
  }
}

TEST(Help, HiddenCommandsHaveTheirOwnHelp) {
  struct Row {
    Words words;
    std::string_view about;
    std::string_view word;
  };
  const std::vector<Row> rows = {
      {{"help", "_psyche-wrapper"}, "Hidden: Psyche wrapper loop (spawned by live start)", "_psyche-wrapper"},
      {{"_psyche-wrapper", "--help"}, "Hidden: Psyche wrapper loop (spawned by live start)", "_psyche-wrapper"},
      {{"hook-check", "--help"}, "Hidden: PreToolUse hook handler (reads stdin JSON)", "hook-check"},
      {{"hook-prompt", "-h"}, "Hidden: UserPromptSubmit hook handler (reads stdin JSON)", "hook-prompt"},
      {{"help", "signoff"}, "Deprecated: use `live signoff` instead", "signoff"},
      {{"reply", "--help"}, "Deprecated: use `send --reply-to` instead", "reply"},
      {{"live", "signoff", "--help"}, "Graceful signoff with INIT_SIGNOFF", "signoff"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(grammar_test::shown(row.words));
    const auto result = parse(row.words);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), ErrorKind::DisplayHelp) << quib::cmdline::kind_name(result.error().kind());
    const std::string& help = result.error().message();
    EXPECT_TRUE(help.starts_with(std::string(row.about) + "\n")) << help;
    EXPECT_NE(help.find(row.word), std::string::npos) << help;
  }
}

TEST(Help, ShowsTheShortNameAndHelpOfAnOption) {
  const auto result = parse({"live", "signoff", "--help"});
  ASSERT_FALSE(result);
  const std::string& help = result.error().message();
  EXPECT_NE(help.find("-m, --message"), std::string::npos) << help;
  EXPECT_NE(help.find("Optional final commune message bundled with signoff"), std::string::npos) << help;
}

TEST(Version, IsReportedAsARefusal) {
  for (const Words& words : {Words{"--version"}, Words{"-V"}}) {
    SCOPED_TRACE(grammar_test::shown(words));
    const auto result = parse(words);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), ErrorKind::DisplayVersion);
    EXPECT_NE(result.error().message().find(QUIB_PROJECT_VERSION), std::string::npos) << result.error().message();
  }
}

TEST(Version, BelongsToTheRootOnly) {
  grammar_test::expect_refusals(std::vector<grammar_test::RefusalRow>{
      {{"live", "--version"}, ErrorKind::UnknownArgument},
      {{"setup", "A", "-V"}, ErrorKind::UnknownArgument},
  });
}

TEST(ParseArgs, RefusesWhatNoCommandStartsWith) {
  grammar_test::expect_refusals(std::vector<grammar_test::RefusalRow>{
      {{"foobar"}, ErrorKind::InvalidSubcommand},
      {{""}, ErrorKind::InvalidSubcommand},
      {{"Live"}, ErrorKind::InvalidSubcommand},
      {{"--foobar"}, ErrorKind::UnknownArgument},
      {{"\xff"}, ErrorKind::InvalidSubcommand},
  });
}

// "--" alone is not a bare line, and it names no command either: there is no record
// to give, since a record from the parse entry always holds a command.
TEST(ParseArgs, RefusesALineThatEndsOptionsAndNamesNoCommand) {
  const auto result = parse({"--"});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind(), ErrorKind::MissingSubcommand);
  EXPECT_TRUE(result.error().is_completed());
  EXPECT_NE(result.error().message().find("a subcommand is required but one was not provided"), std::string::npos)
      << result.error().message();
}

TEST(ParseArgs, ErrorsComeBackRendered) {
  const auto result = parse({"foobar"});
  ASSERT_FALSE(result);
  EXPECT_TRUE(result.error().is_completed());
  EXPECT_NE(result.error().message().find("foobar"), std::string::npos) << result.error().message();
}

// A program's own argv gives what the same words as texts give, refusals included.
TEST(ParseArgs, TakesAProgramsArgv) {
  const std::vector<std::vector<const char*>> lines = {
      {"quib", "setup", "A"}, {"quib", "live", "start", "w", "--period", "3"}, {"quib", "foobar"}, {"quib"}, {},
  };
  for (const auto& line : lines) {
    SCOPED_TRACE(testing::PrintToString(line));
    const std::vector<std::string> texts(line.begin(), line.end());
    const auto from_texts = quib::cli::parse_args(texts);
    const auto from_argv = quib::cli::parse_args(static_cast<int>(line.size()), line.data());
    ASSERT_EQ(from_argv.has_value(), from_texts.has_value());
    if (from_texts) {
      EXPECT_EQ(*from_argv, *from_texts);
    } else {
      EXPECT_EQ(from_argv.error().text_form(), from_texts.error().text_form());
    }
  }
}

// Parses on several threads at once, each over its own rotation of command lines;
// every parse must give its own record.
TEST(ParseArgs, RunsSideBySide) {
  const std::vector<grammar_test::RecordRow> rows = {
      {{"setup", "A"}, quib::cli::Setup{.id = "A", .mode = "listen"}},
      {{"poll", "B", "--timeout", "9"}, quib::cli::Poll{.id = "B", .mode = "listen", .timeout = 9}},
      {{"ask", "T", "F"}, quib::cli::Ring{.target = "T", .from = "F"}},
      {{"live", "start", "w", "--period", "3"}, quib::cli::Live{quib::cli::live::Start{.id = "w", .period = 3}}},
      {{"new-alarm", "S", "1m", "a", "b"},
       quib::cli::NewAlarm{.self_id = "S", .time_spec = "1m", .message = Words{"a", "b"}}},
      {{"live", "context-save", "s", "x"},
       quib::cli::Live{quib::cli::live::ContextSave{.self_id = "s", .summary = Words{"x"}}}},
      {{"_echo-commune", "--force", "U", "S", "P"},
       quib::cli::EchoCommune{.force = true, .session_uuid = "U", .self_id = "S", .psyche_id = "P"}},
  };
  constexpr std::size_t threads = 4;
  constexpr std::size_t parses = 500;
  std::vector<std::size_t> failures(threads, 0);
  std::vector<std::string> first_failure(threads);
  std::vector<std::thread> workers;
  workers.reserve(threads);
  for (std::size_t t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      for (std::size_t i = 0; i < parses; ++i) {
        const auto& row = rows[(i + t) % rows.size()];
        const auto result = parse(row.words);
        if (!result || result->command != row.expected) {
          if (failures[t]++ == 0) {
            first_failure[t] = grammar_test::shown(row.words) + " gave " +
                               (result ? (result->command ? quib::cli::text_form(*result->command) : "no command")
                                       : result.error().text_form());
          }
        }
        // A refusal must stay a refusal too.
        if (parse({"list", "--all", "--offline"}).has_value()) ++failures[t];
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  EXPECT_EQ(failures, std::vector<std::size_t>(threads, 0));
  for (const std::string& failure : first_failure) EXPECT_EQ(failure, "");
}

}  // namespace
