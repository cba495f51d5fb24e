// What a program's main is written with: each command's public facts, the deprecation
// marks and their warning, the parse rendered for the stream a refusal goes to, the
// program's own version, and errors found after the parse.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <quib/cli/facts.h>
#include <quib/cli/grammar.h>
#include <quib/cli/main.h>
#include <quib/cmdline/command.h>
#include <quib/cmdline/program.h>

namespace {

using quib::cmdline::ErrorKind;
using Words = std::vector<std::string>;

/// One record of every command, each with its members' defaults: the top-level commands,
/// then those of the `live` group.
std::vector<quib::cli::Commands> one_of_each() {
  std::vector<quib::cli::Commands> out;
  [&]<std::size_t... I>(std::index_sequence<I...> /*unused*/) { (out.emplace_back(std::in_place_index<I>), ...); }
  (std::make_index_sequence<std::variant_size_v<quib::cli::Commands::Variant>>{});
  [&]<std::size_t... I>(std::index_sequence<I...> /*unused*/) {
    (out.emplace_back(quib::cli::Live{quib::cli::LiveCommands(std::in_place_index<I>)}), ...);
  }
  (std::make_index_sequence<std::variant_size_v<quib::cli::LiveCommands::Variant>>{});
  return out;
}

/// The command of `tree` that `words` select, one word after another; nullptr when one
/// selects none.
const quib::cmdline::Command* find_command(const quib::cmdline::Command& tree, std::string_view words) {
  const quib::cmdline::Command* command = &tree;
  while (!words.empty() && command != nullptr) {
    const std::size_t space = words.find(' ');
    command = command->find_subcommand(words.substr(0, space));
    words.remove_prefix(space == std::string_view::npos ? words.size() : space + 1);
  }
  return command;
}

TEST(CommandFacts, EveryCommandsFactsAreThoseOfTheCommandItsWordsSelect) {
  const quib::cmdline::Command root = quib::cli::root_command();
  const std::vector<quib::cli::Commands> records = one_of_each();
  ASSERT_EQ(records.size(), 29U + 16U);
  for (const quib::cli::Commands& record : records) {
    const quib::cli::CommandFacts facts = quib::cli::facts_of(record);
    SCOPED_TRACE(facts.words);
    const quib::cmdline::Command* command = find_command(root, facts.words);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(facts.about, command->get_about());
    EXPECT_EQ(facts.hidden, command->is_hidden());
    EXPECT_EQ(facts.deprecated, command->is_deprecated());
    EXPECT_EQ(facts.replacement, command->get_replacement());
  }
  // By type and by record, the same facts; a `live` record's are those of its own command.
  EXPECT_EQ(quib::cli::facts_of<quib::cli::live::Signoff>().words, "live signoff");
  EXPECT_EQ(quib::cli::facts_of(quib::cli::live::Signoff{}), quib::cli::facts_of<quib::cli::live::Signoff>());
  EXPECT_EQ(quib::cli::facts_of<quib::cli::Live>().words, "live");
  EXPECT_EQ(
      quib::cli::facts_of(quib::cli::Commands(quib::cli::Live{quib::cli::LiveCommands(quib::cli::live::Fork{})})).words,
      "live fork");
  EXPECT_EQ(quib::cli::facts_of<quib::cli::Setup>().about, "Register a perch (listener inbox)");
  EXPECT_TRUE(quib::cli::facts_of<quib::cli::HookCheck>().hidden);
  EXPECT_FALSE(quib::cli::facts_of<quib::cli::HookCheck>().deprecated);
}

TEST(CommandFacts, TheCommandsKeptForOlderCallersAreMarkedWithWhatToUseNow) {
  struct Row {
    std::string_view words;
    std::string_view replacement;
  };
  // stash's text names signoff, itself deprecated: the mark names what to use now.
  const std::vector<Row> expected{
      {"signoff", "live signoff"},
      {"stash", "live signoff"},
      {"reply", "send --reply-to"},
      {"version-remind", ""},
  };
  std::vector<Row> marked;
  const quib::cmdline::Command root = quib::cli::root_command();
  for (const quib::cli::Commands& record : one_of_each()) {
    const quib::cli::CommandFacts facts = quib::cli::facts_of(record);
    SCOPED_TRACE(facts.words);
    // The about text says so in its own words exactly where the mark is.
    const bool says_deprecated = facts.about.starts_with("Deprecated:") || facts.about.starts_with("DEPRECATED");
    EXPECT_EQ(says_deprecated, facts.deprecated);
    if (!facts.deprecated) continue;
    marked.push_back({facts.words, facts.replacement});
    if (facts.replacement.empty()) continue;
    // The replacement is a command, not itself deprecated, and any option it names is one
    // of that command's own.
    const std::string_view replacement = facts.replacement;
    const std::size_t option = replacement.find(" --");
    const quib::cmdline::Command* command = find_command(root, replacement.substr(0, option));
    ASSERT_NE(command, nullptr) << replacement;
    EXPECT_FALSE(command->is_deprecated()) << replacement;
    if (option != std::string_view::npos) {
      const std::string_view name = replacement.substr(option + 3);
      bool found = false;
      for (const quib::cmdline::Arg& arg : command->get_args()) found = found || arg.get_long_name() == name;
      EXPECT_TRUE(found) << replacement;
    }
  }
  ASSERT_EQ(marked.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(marked[i].words, expected[i].words);
    EXPECT_EQ(marked[i].replacement, expected[i].replacement);
  }
}

TEST(CommandFacts, StandardInputIsReadExactlyWhereQuibReadsIt) {
  // The commands whose help says they read stdin are the ones marked, and the tree the
  // pages are written from carries the same mark.
  const quib::cmdline::Command root = quib::cli::root_command();
  for (const quib::cli::Commands& record : one_of_each()) {
    const quib::cli::CommandFacts facts = quib::cli::facts_of(record);
    SCOPED_TRACE(facts.words);
    const bool says_so = facts.about.find("stdin") != std::string_view::npos || facts.words == "new-alarm";
    EXPECT_EQ(facts.reads_input, says_so);
    const quib::cmdline::Command* command = find_command(root, facts.words);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->reads_input(), facts.reads_input);
  }
  struct Row {
    Words args;
    bool reads;
  };
  const std::vector<Row> rows = {
      {{"quib", "live", "commune", "w"}, true},
      {{"quib", "hook-check"}, true},
      {{"quib", "new-alarm", "me", "10m"}, true},
      {{"quib", "new-alarm", "me", "10m", "check", "the", "build"}, false},  // the words are the message
      {{"quib", "new-alarm", "me", "10m", "--message-file", "m.txt"}, false},
      {{"quib", "send", "lead"}, false},
      {{"quib", "live", "start", "w"}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args[1]);
    const auto parsed = quib::cli::parse_args(row.args);
    ASSERT_TRUE(parsed.has_value() && parsed->command);
    EXPECT_EQ(quib::cli::reads_standard_input(*parsed->command), row.reads);
  }
}

TEST(Deprecation, OneWarningLineForADeprecatedCommandAndNothingOtherwise) {
  struct Row {
    quib::cli::Commands record;
    std::string warning;
  };
  const std::vector<Row> rows{
      {quib::cli::Signoff{"x", {}}, "warning: 'quib signoff' is deprecated; use 'quib live signoff' instead\n"},
      {quib::cli::Stash{"x", {}}, "warning: 'quib stash' is deprecated; use 'quib live signoff' instead\n"},
      {quib::cli::Reply{"bob", {}}, "warning: 'quib reply' is deprecated; use 'quib send --reply-to' instead\n"},
      {quib::cli::VersionRemind{"1.10.9"},
       "warning: 'quib version-remind' is deprecated and kept only for older callers\n"},
      {quib::cli::Setup{"perch", "listen"}, ""},
      {quib::cli::Live{quib::cli::LiveCommands(quib::cli::live::Signoff{})}, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.warning);
    EXPECT_EQ(quib::cli::deprecation_warning(row.record), row.warning);
  }
  const std::string styled = quib::cli::deprecation_warning(quib::cli::Reply{}, {.styled = true});
  EXPECT_TRUE(styled.starts_with("\x1b[1;33mwarning:\x1b[0m 'quib reply' is deprecated")) << styled;
}

TEST(Program, ReportsAndErrorsAreDecidedOnce) {
  struct Row {
    ErrorKind kind;
    bool report;
  };
  const std::vector<Row> rows{
      {ErrorKind::DisplayHelp, true},
      {ErrorKind::DisplayVersion, true},
      {ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand, false},
      {ErrorKind::InvalidSubcommand, false},
      {ErrorKind::ArgumentConflict, false},
      {ErrorKind::ValueValidation, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(quib::cmdline::kind_name(row.kind));
    EXPECT_EQ(quib::cmdline::is_report(row.kind), row.report);
    EXPECT_EQ(quib::cmdline::exit_status(row.kind), row.report ? 0 : 2);
    EXPECT_EQ(quib::cmdline::stream_for(row.kind),
              row.report ? quib::cmdline::standard_output : quib::cmdline::standard_error);
  }
}

/// What print_refusal wrote to standard error and returned, with standard output a full
/// device and standard error a scratch file, both put back afterwards.
std::pair<int, std::string> printed_to_full_output(const quib::cmdline::ParseError& refusal) {
  std::fflush(stdout);
  std::fflush(stderr);
  const int saved_out = dup(STDOUT_FILENO);
  const int saved_err = dup(STDERR_FILENO);
  const int full = open("/dev/full", O_WRONLY);
  std::FILE* scratch = std::tmpfile();
  if (saved_out < 0 || saved_err < 0 || full < 0 || scratch == nullptr) return {-1, "cannot set up the streams"};
  dup2(full, STDOUT_FILENO);
  dup2(fileno(scratch), STDERR_FILENO);
  const int status = quib::cmdline::print_refusal(refusal, quib::cmdline::StreamOptions{});
  dup2(saved_out, STDOUT_FILENO);
  dup2(saved_err, STDERR_FILENO);
  close(saved_out);
  close(saved_err);
  close(full);
  std::string said;
  std::rewind(scratch);
  for (int c = std::fgetc(scratch); c != EOF; c = std::fgetc(scratch)) said += static_cast<char>(c);
  std::fclose(scratch);
  return {status, said};
}

TEST(Program, AReportThatCannotBeWrittenIsNamedAfterItsTreesProgram) {
  const std::string reason = "cannot write standard output: No space left on device\n";
  quib::cmdline::Command tool("tool");
  tool.subcommand(quib::cmdline::Command("run"));
  struct Row {
    const char* name;
    quib::cmdline::ParseError refusal;
    std::string said;
  };
  const std::vector<Row> rows{
      {"quib's help", quib::cli::parse_args(Words{"quib", "--help"}).error(), "quib: " + reason},
      {"a command's help, named by its root",
       quib::cmdline::ParseError::report(ErrorKind::DisplayHelp, tool.get_subcommands().front(), "tool run"),
       "tool: " + reason},
      // Made by hand against no command: there is no name to give.
      {"a plain report", quib::cmdline::ParseError(ErrorKind::DisplayHelp, "help\n"), reason},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto [status, said] = printed_to_full_output(row.refusal);
    EXPECT_EQ(status, quib::cmdline::exit_failure);
    EXPECT_EQ(said, row.said);
  }
}

TEST(Program, EachRefusalIsRenderedForTheStreamItGoesTo) {
  // Standard output a terminal of 60 columns, standard error a pipe; and the other way round.
  const quib::cmdline::StreamOptions out_terminal{{.styled = true, .width = 60}, {}};
  const quib::cmdline::StreamOptions err_terminal{{}, {.styled = true, .width = 60}};
  struct Row {
    Words args;
    quib::cmdline::StreamOptions streams;
    quib::cmdline::RenderOptions rendered;
  };
  const std::vector<Row> rows{
      {{"quib", "--help"}, out_terminal, out_terminal.out},
      {{"quib", "live", "help", "start"}, out_terminal, out_terminal.out},
      {{"quib", "--version"}, err_terminal, err_terminal.out},
      {{"quib", "lve"}, out_terminal, out_terminal.err},
      {{"quib", "lve"}, err_terminal, err_terminal.err},
      {{"quib"}, err_terminal, err_terminal.err},
      {{"quib", "list", "--all", "--offline"}, err_terminal, err_terminal.err},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args.back());
    const auto result = quib::cli::parse_args(row.args);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(quib::cmdline::options_for(result.error().kind(), row.streams), row.rendered);
    // The one refusal renders for whichever stream it goes to: styled there when that
    // stream is the terminal, plain otherwise.
    const std::string shown = result.error().render(row.rendered);
    EXPECT_EQ(shown.find('\x1b') != std::string::npos, row.rendered.styled) << shown;
    EXPECT_EQ(result.error().render({}), result.error().message());
    EXPECT_EQ(result.error().message().find('\x1b'), std::string::npos);
  }
}

TEST(Program, ARefusalOutlivesTheTreeAndTheTextsItWasMadeFrom) {
  // Rendered while the tree is there, and again after it and the program's own version
  // text are gone, through a copy and a move: the same texts (and the sanitizers see no
  // read of what is gone).
  const quib::cmdline::RenderOptions narrow{.styled = true, .width = 40};
  struct Row {
    Words args;
    ErrorKind kind;
  };
  const std::vector<Row> rows{
      {{"quib", "--help"}, ErrorKind::DisplayHelp},
      {{"quib", "live", "help", "start"}, ErrorKind::DisplayHelp},
      {{"quib", "help", "help"}, ErrorKind::DisplayHelp},
      {{"quib", "--version"}, ErrorKind::DisplayVersion},
      {{"quib"}, ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand},
      {{"quib", "lve"}, ErrorKind::InvalidSubcommand},
      {{"quib", "help", "lve"}, ErrorKind::InvalidSubcommand},
      {{"quib", "send", "--reply-too", "x"}, ErrorKind::UnknownArgument},
      {{"quib", "--"}, ErrorKind::MissingSubcommand},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args.back());
    std::optional<quib::cmdline::ParseError> kept;
    std::string plain;
    std::string styled;
    std::string form;
    {
      std::string version = "7.7.7-" + std::to_string(row.args.size());
      auto result = quib::cli::parse_args(row.args, version);
      ASSERT_FALSE(result.has_value());
      plain = result.error().message();
      styled = result.error().render(narrow);
      form = result.error().text_form();
      const quib::cmdline::ParseError copy = result.error();
      kept.emplace(copy);
      version.assign(version.size(), 'x');
    }
    EXPECT_EQ(kept->kind(), row.kind);
    EXPECT_EQ(kept->message(), plain);
    EXPECT_EQ(kept->render(narrow), styled);
    const quib::cmdline::ParseError moved = std::move(*kept);
    EXPECT_EQ(moved.render(narrow), styled);
    EXPECT_EQ(moved.text_form(), form);
  }
}

TEST(Program, VersionIsTheProgramsOwnWhenItGivesOne) {
  for (const std::string_view flag : {"-V", "--version"}) {
    SCOPED_TRACE(flag);
    const Words args{"quib", std::string(flag)};
    const auto own = quib::cli::parse_args(args, "2.0.0-rc1 (grammar " QUIB_PROJECT_VERSION ")");
    ASSERT_FALSE(own.has_value());
    EXPECT_EQ(own.error().kind(), ErrorKind::DisplayVersion);
    EXPECT_EQ(own.error().message(), "quib 2.0.0-rc1 (grammar " QUIB_PROJECT_VERSION ")\n");
    const auto grammar = quib::cli::parse_args(args);
    ASSERT_FALSE(grammar.has_value());
    EXPECT_EQ(grammar.error().message(), "quib " QUIB_PROJECT_VERSION "\n");
  }
  // The version shows in help's options only where one is declared, as before.
  const auto help = quib::cli::parse_args(Words{"quib", "--help"}, "9.9.9");
  ASSERT_FALSE(help.has_value());
  EXPECT_EQ(help.error().message(), quib::cli::parse_args(Words{"quib", "--help"}).error().message());
}

TEST(Program, AnErrorAfterTheParseReadsLikeTheParsersOwn) {
  struct Row {
    quib::cli::Commands record;
    Words refused_line;  // a line the parser itself refuses for the same command
  };
  const std::vector<Row> rows{
      {quib::cli::Setup{"Bad Id", "listen"}, {"quib", "setup"}},
      {quib::cli::Live{quib::cli::LiveCommands(quib::cli::live::Signoff{"x", {}, {}})}, {"quib", "live", "signoff"}},
      {quib::cli::Signoff{"x", {}}, {"quib", "signoff"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(quib::cli::facts_of(row.record).words);
    for (const bool styled : {false, true}) {
      const quib::cmdline::RenderOptions options{.styled = styled, .width = 100};
      const quib::cmdline::ParseError error = quib::cli::refuse(row.record, "invalid perch id 'Bad Id'");
      EXPECT_EQ(error.kind(), ErrorKind::ValueValidation);
      EXPECT_TRUE(error.is_completed());
      const auto parser = quib::cli::parse_args(row.refused_line);
      ASSERT_FALSE(parser.has_value());
      // Past the message's own line, the usage line and the hint are the parser's, in
      // whichever rendering the program prints it with.
      const std::string ours = error.render(options);
      const std::string theirs = parser.error().render(options);
      const std::string usage_on = styled ? "\x1b[1;4mUsage:" : "Usage:";
      ASSERT_NE(ours.find(usage_on), std::string::npos) << ours;
      EXPECT_EQ(ours.substr(ours.find(usage_on)), theirs.substr(theirs.find(usage_on)));
      EXPECT_TRUE(ours.starts_with(styled ? "\x1b[1;31merror:\x1b[0m invalid perch id 'Bad Id'\n\n"
                                          : "error: invalid perch id 'Bad Id'\n\n"))
          << ours;
    }
  }
  // By a handler's own record, and with another kind.
  const quib::cmdline::ParseError by_record =
      quib::cli::refuse(quib::cli::live::Start{"waffle", {}}, "no such agent", ErrorKind::InvalidValue);
  EXPECT_EQ(by_record.kind(), ErrorKind::InvalidValue);
  EXPECT_EQ(by_record.message(),
            "error: no such agent\n\nUsage: quib live start [OPTIONS] <ID>\n\nFor more information, try '--help'.\n");
}

TEST(Program, ARefusalAfterTheParseConcernsTheCommandOfEveryRecord) {
  // The record picks its command in the tree, every top-level command and every command
  // of the live group: the refusal names it and quotes its usage line.
  const auto check = [](const quib::cli::Commands& record) {
    const std::string path = "quib " + std::string(quib::cli::facts_of(record).words);
    SCOPED_TRACE(path);
    const quib::cmdline::ParseError error = quib::cli::refuse(record, "no");
    EXPECT_EQ(error.facts().command, path);
    const std::string text = error.message();
    const std::size_t usage = text.find("\nUsage: " + path);
    ASSERT_NE(usage, std::string::npos) << text;
    const char after = text[usage + 8 + path.size()];
    EXPECT_TRUE(after == ' ' || after == '\n') << text;
  };
  using Top = quib::cli::Commands::Variant;
  using InLive = quib::cli::LiveCommands::Variant;
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (check(quib::cli::Commands(std::variant_alternative_t<I, Top>{})), ...);
  }
  (std::make_index_sequence<std::variant_size_v<Top>>{});
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (check(quib::cli::Live{quib::cli::LiveCommands(std::variant_alternative_t<I, InLive>{})}), ...);
  }
  (std::make_index_sequence<std::variant_size_v<InLive>>{});
}

}  // namespace
