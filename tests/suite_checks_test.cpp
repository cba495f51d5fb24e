// The parse cases' checks, tried on records built by hand: the suite passes against a
// right grammar, so only these tests show what a case says when it fails.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <quib/cli/commands.h>
#include <quib/cli/live_commands.h>
#include <quib/cmdline/error.h>
#include "cli_parse/checks.h"

namespace suite {
namespace {

/// The message a body ends with, or nothing when all its checks hold.
template <class Body>
std::optional<std::string> failure_of(Body body) {
  try {
    body();
  } catch (const CaseFailure& failure) {
    return failure.what();
  }
  return std::nullopt;
}

/// `send target`, as a parse would give it.
quib::cli::Send send_to_target() { return {.target = "target", .from = std::nullopt, .reply_to = std::nullopt}; }

/// `poll myid`, as a parse would give it.
quib::cli::Poll poll_myid() {
  return {.id = "myid", .mode = "listen", .timeout = 500, .session_id = std::nullopt, .pulse_interval = std::nullopt};
}

/// A body whose checks do not hold, and the one message it must end with.
struct Mismatch {
  const char* label;
  void (*body)();
  std::string_view message;
};

TEST(SuiteChecks, EachMismatchEndsTheCaseWithItsMessage) {
  const auto rows = std::to_array<Mismatch>({
      {"text", [] { expect_eq(quib::cli::Setup{.id = "testid", .mode = "wait"}.mode, "listen"); },
       "assertion `left == right` failed\n  left: \"wait\"\n right: \"listen\""},
      {"optional text present, none expected",
       [] {
         expect_eq(quib::cli::Send{.target = "target", .from = "from", .reply_to = std::nullopt}.from, std::nullopt);
       },
       "assertion `left == right` failed\n  left: Some(\"from\")\n right: None"},
      {"optional text absent",
       [] { expect_eq(quib::cli::Ring{.target = "target", .from = std::nullopt}.from, "from"); },
       "assertion `left == right` failed\n  left: None\n right: Some(\"from\")"},
      {"number",
       [] {
         quib::cli::Poll poll = poll_myid();
         poll.timeout = 501;
         expect_eq(poll.timeout, 500);
       },
       "assertion `left == right` failed\n  left: 501\n right: 500"},
      {"optional number", [] { expect_eq(quib::cli::live::Start{.id = "waffle", .period = std::nullopt}.period, 600); },
       "assertion `left == right` failed\n  left: None\n right: Some(600)"},
      {"list",
       [] {
         const quib::cli::live::AmendSignoff amend{.self_id = "kelpo", .message = {"extra work done"}};
         expect_eq(amend.message, {"extra", "work", "done"});
       },
       "assertion `left == right` failed\n  left: [\"extra work done\"]\n right: [\"extra\", \"work\", \"done\"]"},
      {"flag expected set", [] { expect_set(send_to_target(), &quib::cli::Send::deferred); },
       "assertion failed: deferred"},
      // psyche is the third flag of Poll: the name must be that flag's, not the first one's.
      {"flag expected clear",
       [] {
         quib::cli::Poll poll = poll_myid();
         poll.psyche = true;
         expect_clear(poll, &quib::cli::Poll::psyche);
       },
       "assertion failed: !psyche"},
      {"form A, another command", [] { expect_variant<quib::cli::Ring>(send_to_target(), "expected Ring, got "); },
       "expected Ring, got Send { target: \"target\", from: None, reply_to: None, deferred: false }"},
      {"form A, another live command",
       [] {
         expect_variant<quib::cli::live::Start>(quib::cli::Live{.command = quib::cli::live::Stop{}},
                                                "expected Live Start, got ");
       },
       "expected Live Start, got Live { command: Stop { id: None, all: false } }"},
      {"form A, live command expected, top-level namesake given",
       [] { expect_variant<quib::cli::live::Stop>(quib::cli::Stop{}, "expected Live Stop, got "); },
       "expected Live Stop, got Stop { id: None, all: false }"},
      {"form A, top-level command expected, live namesake given",
       [] {
         expect_variant<quib::cli::Stop>(quib::cli::Live{.command = quib::cli::live::Stop{}}, "expected Stop, got ");
       },
       "expected Stop, got Live { command: Stop { id: None, all: false } }"},
      {"form B, right command, one flag set",
       [] {
         expect_pattern(quib::cli::Live{.command = quib::cli::live::List{.verbose = true}},
                        quib::cli::live::List{.all = false, .offline = false, .here = false, .verbose = false},
                        "expected Live List, got ");
       },
       "expected Live List, got Live { command: List { all: false, offline: false, here: false, verbose: true } }"},
      {"form C, another command",
       [] {
         const quib::cli::Commands command = quib::cli::Whoami{};
         QUIB_ASSERT(matches(command, quib::cli::GsdSetup{}));
       },
       "assertion failed: matches(command, quib::cli::GsdSetup{})"},
      {"form C, right command, one flag set",
       [] {
         const quib::cli::Commands command = quib::cli::List{.here = true};
         QUIB_ASSERT(
             matches(command, quib::cli::List{.all = false, .offline = false, .here = false, .verbose = false}));
       },
       "assertion failed: matches(command, quib::cli::List{.all = false, .offline = false, .here = false, .verbose = "
       "false})"},
      {"missing command", [] { static_cast<void>(take_command(quib::cli::Cli{})); },
       "missing command: a value was required where none was present"},
      {"first failed check ends the case",
       [] {
         const quib::cli::Commands command =
             quib::cli::Send{.target = "other", .from = std::nullopt, .reply_to = std::nullopt};
         const auto& send = expect_variant<quib::cli::Send>(command, "expected Send, got ");
         expect_eq(send.target, "target");
         expect_set(send, &quib::cli::Send::deferred);
       },
       "assertion `left == right` failed\n  left: \"other\"\n right: \"target\""},
  });
  for (const Mismatch& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(failure_of(row.body), row.message);
  }
}

TEST(SuiteChecks, ParseErrorEndsTheCaseWithItsTextForm) {
  const quib::cmdline::ParseError error(quib::cmdline::ErrorKind::InvalidSubcommand,
                                        "unrecognized subcommand 'foobar'");
  EXPECT_EQ(failure_of([&] { static_cast<void>(take_command(error)); }),
            "the parse result was an error where a record was expected: " + error.text_form());
}

TEST(SuiteChecks, ChecksThatHoldLetTheCaseGoOn) {
  EXPECT_EQ(failure_of([] {
              const quib::cli::Commands command = quib::cli::Live{
                  .command = quib::cli::live::ContextSave{.self_id = "selfid", .summary = {"summary", "text"}}};
              const auto& save =
                  expect_variant<quib::cli::live::ContextSave>(command, "expected Live ContextSave, got ");
              expect_eq(save.self_id, "selfid");
              expect_eq(save.summary, {"summary", "text"});
              expect_pattern(command, save, "expected Live ContextSave, got ");
              EXPECT_EQ(take_command(quib::cli::Cli{.command = command}), command);

              quib::cli::Poll poll = poll_myid();
              poll.setup = true;
              poll.pulse_interval = 30;
              expect_set(poll, &quib::cli::Poll::setup);
              expect_clear(poll, &quib::cli::Poll::live);
              expect_eq(poll.session_id, std::nullopt);
              expect_eq(poll.pulse_interval, 30);
              QUIB_ASSERT(matches(quib::cli::Commands{poll}, poll));
            }),
            std::nullopt);
}

void case_with_set_flag() { expect_clear(quib::cli::Doctor{.fix = true}, &quib::cli::Doctor::fix); }
void case_that_passes() {}

TEST(SuiteChecks, RunCaseRecordsOneFatalFailureAtTheFailedCheck) {
  testing::TestPartResultArray results;
  {
    const testing::ScopedFakeTestPartResultReporter reporter(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    run_case(&case_with_set_flag);
    run_case(&case_that_passes);
  }
  ASSERT_EQ(results.size(), 1);
  const testing::TestPartResult& result = results.GetTestPartResult(0);
  EXPECT_TRUE(result.fatally_failed());
  EXPECT_TRUE(std::string_view(result.message()).ends_with("\nassertion failed: !fix")) << result.message();
  EXPECT_STREQ(result.file_name(), __FILE__);
}

}  // namespace
}  // namespace suite
