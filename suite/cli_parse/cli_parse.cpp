// The parse-check program: 43 named cases, each parsing one fixed quib command line
// and checking the record, handed to GoogleTest, which runs and reports them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string_view>

#include <quib/cli/commands.h>
#include <quib/cli/live_commands.h>
#include "cli_parse/checks.h"

namespace suite {
namespace {

// Top-level commands.

void parse_setup() {
  const auto command = parse_command({"quib", "setup", "testid"});
  const auto& setup = expect_variant<quib::cli::Setup>(command, "expected Setup, got ");
  expect_eq(setup.id, "testid");
  expect_eq(setup.mode, "listen");
}

void parse_setup_with_mode() {
  const auto command = parse_command({"quib", "setup", "testid", "wait"});
  const auto& setup = expect_variant<quib::cli::Setup>(command, "expected Setup, got ");
  expect_eq(setup.id, "testid");
  expect_eq(setup.mode, "wait");
}

void parse_poll_minimal() {
  const auto command = parse_command({"quib", "poll", "myid"});
  const auto& poll = expect_variant<quib::cli::Poll>(command, "expected Poll, got ");
  expect_eq(poll.id, "myid");
  expect_eq(poll.mode, "listen");
  expect_clear(poll, &quib::cli::Poll::setup);
  expect_clear(poll, &quib::cli::Poll::live);
  expect_clear(poll, &quib::cli::Poll::psyche);
  expect_eq(poll.timeout, 500);
}

void parse_poll_all_flags() {
  const auto command = parse_command({"quib", "poll", "myid", "listen", "--setup", "--live", "--psyche"});
  const auto& poll = expect_variant<quib::cli::Poll>(command, "expected Poll, got ");
  expect_eq(poll.id, "myid");
  expect_eq(poll.mode, "listen");
  expect_set(poll, &quib::cli::Poll::setup);
  expect_set(poll, &quib::cli::Poll::live);
  expect_set(poll, &quib::cli::Poll::psyche);
  expect_eq(poll.timeout, 500);
}

void parse_poll_session_id() {
  const auto command = parse_command({"quib", "poll", "myid", "--session-id", "abc-123-uuid"});
  const auto& poll = expect_variant<quib::cli::Poll>(command, "expected Poll, got ");
  expect_eq(poll.id, "myid");
  expect_eq(poll.session_id, "abc-123-uuid");
}

void parse_doctor() {
  const auto command = parse_command({"quib", "doctor"});
  const auto& doctor = expect_variant<quib::cli::Doctor>(command, "expected Doctor, got ");
  expect_clear(doctor, &quib::cli::Doctor::fix);
}

void parse_doctor_fix() {
  const auto command = parse_command({"quib", "doctor", "--fix"});
  const auto& doctor = expect_variant<quib::cli::Doctor>(command, "expected Doctor, got ");
  expect_set(doctor, &quib::cli::Doctor::fix);
}

void parse_send() {
  const auto command = parse_command({"quib", "send", "target", "from"});
  const auto& send = expect_variant<quib::cli::Send>(command, "expected Send, got ");
  expect_eq(send.target, "target");
  expect_eq(send.from, "from");
  expect_eq(send.reply_to, std::nullopt);
  expect_clear(send, &quib::cli::Send::deferred);
}

void parse_send_without_from() {
  const auto command = parse_command({"quib", "send", "target"});
  const auto& send = expect_variant<quib::cli::Send>(command, "expected Send, got ");
  expect_eq(send.target, "target");
  expect_eq(send.from, std::nullopt);
  expect_eq(send.reply_to, std::nullopt);
  expect_clear(send, &quib::cli::Send::deferred);
}

void parse_send_with_reply_to() {
  const auto command = parse_command({"quib", "send", "target", "--reply-to", "myid"});
  const auto& send = expect_variant<quib::cli::Send>(command, "expected Send with --reply-to, got ");
  expect_eq(send.target, "target");
  expect_eq(send.from, std::nullopt);
  expect_eq(send.reply_to, "myid");
  expect_clear(send, &quib::cli::Send::deferred);
}

void parse_send_deferred() {
  const auto command = parse_command({"quib", "send", "target", "from", "--deferred"});
  const auto& send = expect_variant<quib::cli::Send>(command, "expected Send with --deferred, got ");
  expect_eq(send.target, "target");
  expect_eq(send.from, "from");
  expect_eq(send.reply_to, std::nullopt);
  expect_set(send, &quib::cli::Send::deferred);
}

void parse_deliver_alias() {
  const auto command = parse_command({"quib", "deliver", "target", "from"});
  const auto& send = expect_variant<quib::cli::Send>(command, "expected Send (via deliver alias), got ");
  expect_eq(send.target, "target");
  expect_eq(send.from, "from");
  expect_eq(send.reply_to, std::nullopt);
  expect_clear(send, &quib::cli::Send::deferred);
}

void parse_ring() {
  const auto command = parse_command({"quib", "ring", "target", "from"});
  const auto& ring = expect_variant<quib::cli::Ring>(command, "expected Ring, got ");
  expect_eq(ring.target, "target");
  expect_eq(ring.from, "from");
}

void parse_ring_without_from() {
  const auto command = parse_command({"quib", "ring", "target"});
  const auto& ring = expect_variant<quib::cli::Ring>(command, "expected Ring, got ");
  expect_eq(ring.target, "target");
  expect_eq(ring.from, std::nullopt);
}

void parse_ask_alias() {
  const auto command = parse_command({"quib", "ask", "target", "from"});
  const auto& ring = expect_variant<quib::cli::Ring>(command, "expected Ring (via ask alias), got ");
  expect_eq(ring.target, "target");
  expect_eq(ring.from, "from");
}

void parse_reply_deprecated() {
  const auto command = parse_command({"quib", "reply", "sender", "myid"});
  const auto& reply = expect_variant<quib::cli::Reply>(command, "expected Reply (deprecated), got ");
  expect_eq(reply.sender, "sender");
  expect_eq(reply.my_id, "myid");
}

void parse_list() {
  const auto command = parse_command({"quib", "list"});
  QUIB_ASSERT(matches(command, quib::cli::List{.all = false, .offline = false, .here = false, .verbose = false}));
}

void parse_stop_id() {
  const auto command = parse_command({"quib", "stop", "myid"});
  const auto& stop = expect_variant<quib::cli::Stop>(command, "expected Stop, got ");
  expect_eq(stop.id, "myid");
  expect_clear(stop, &quib::cli::Stop::all);
}

void parse_stop_all() {
  const auto command = parse_command({"quib", "stop", "--all"});
  const auto& stop = expect_variant<quib::cli::Stop>(command, "expected Stop, got ");
  expect_eq(stop.id, std::nullopt);
  expect_set(stop, &quib::cli::Stop::all);
}

void parse_cleanup_session() {
  const auto command = parse_command({"quib", "cleanup-session"});
  const auto& cleanup = expect_variant<quib::cli::CleanupSession>(command, "expected CleanupSession, got ");
  expect_eq(cleanup.session_id, std::nullopt);
}

void parse_cleanup_session_with_id() {
  const auto command = parse_command({"quib", "cleanup-session", "sess123"});
  const auto& cleanup = expect_variant<quib::cli::CleanupSession>(command, "expected CleanupSession, got ");
  expect_eq(cleanup.session_id, "sess123");
}

void parse_gsd_setup() {
  const auto command = parse_command({"quib", "gsd-setup"});
  QUIB_ASSERT(matches(command, quib::cli::GsdSetup{}));
}

void parse_reboot() {
  const auto command = parse_command({"quib", "reboot", "myid"});
  const auto& reboot = expect_variant<quib::cli::Reboot>(command, "expected Reboot, got ");
  expect_eq(reboot.id, "myid");
}

void parse_reboot_without_id() {
  const auto command = parse_command({"quib", "reboot"});
  const auto& reboot = expect_variant<quib::cli::Reboot>(command, "expected Reboot, got ");
  expect_eq(reboot.id, std::nullopt);
}

void parse_stash() {
  const auto command = parse_command({"quib", "stash", "myid"});
  const auto& stash = expect_variant<quib::cli::Stash>(command, "expected Stash, got ");
  expect_eq(stash.id, "myid");
  expect_eq(stash.has_psyche, std::nullopt);
}

void parse_stash_with_psyche() {
  const auto command = parse_command({"quib", "stash", "myid", "has_psyche"});
  const auto& stash = expect_variant<quib::cli::Stash>(command, "expected Stash, got ");
  expect_eq(stash.id, "myid");
  expect_eq(stash.has_psyche, "has_psyche");
}

void parse_session_resume() {
  const auto command = parse_command({"quib", "session-resume"});
  QUIB_ASSERT(matches(command, quib::cli::SessionResume{}));
}

// The live group: each command is found inside the top-level `Live`.

void parse_live_start() {
  const auto command = parse_command({"quib", "live", "start", "waffle"});
  const auto& start = expect_variant<quib::cli::live::Start>(command, "expected Live Start, got ");
  expect_eq(start.id, "waffle");
  expect_eq(start.period, std::nullopt);
}

void parse_live_start_period() {
  const auto command = parse_command({"quib", "live", "start", "waffle", "--period", "600"});
  const auto& start = expect_variant<quib::cli::live::Start>(command, "expected Live Start, got ");
  expect_eq(start.id, "waffle");
  expect_eq(start.period, 600);
}

void parse_live_stop() {
  const auto command = parse_command({"quib", "live", "stop", "myid"});
  const auto& stop = expect_variant<quib::cli::live::Stop>(command, "expected Live Stop, got ");
  expect_eq(stop.id, "myid");
  expect_clear(stop, &quib::cli::live::Stop::all);
}

void parse_live_stop_all() {
  const auto command = parse_command({"quib", "live", "stop", "--all"});
  const auto& stop = expect_variant<quib::cli::live::Stop>(command, "expected Live Stop, got ");
  expect_eq(stop.id, std::nullopt);
  expect_set(stop, &quib::cli::live::Stop::all);
}

void parse_live_list() {
  const auto command = parse_command({"quib", "live", "list"});
  expect_pattern(command, quib::cli::live::List{.all = false, .offline = false, .here = false, .verbose = false},
                 "expected Live List, got ");
}

void parse_live_commune() {
  const auto command = parse_command({"quib", "live", "commune", "selfid"});
  const auto& commune = expect_variant<quib::cli::live::Commune>(command, "expected Live Commune, got ");
  expect_eq(commune.self_id, "selfid");
}

void parse_live_commune_no_id() {
  const auto command = parse_command({"quib", "live", "commune"});
  const auto& commune = expect_variant<quib::cli::live::Commune>(command, "expected Live Commune, got ");
  expect_eq(commune.self_id, std::nullopt);
}

void parse_live_amend_signoff() {
  const auto command = parse_command({"quib", "live", "amend-signoff", "kelpo", "extra", "work", "done"});
  const auto& amend = expect_variant<quib::cli::live::AmendSignoff>(command, "expected Live AmendSignoff, got ");
  expect_eq(amend.self_id, "kelpo");
  expect_eq(amend.message, {"extra", "work", "done"});
}

void parse_live_pulse_wait() {
  const auto command = parse_command({"quib", "live", "pulse-wait", "120"});
  const auto& pulse_wait = expect_variant<quib::cli::live::PulseWait>(command, "expected Live PulseWait, got ");
  expect_eq(pulse_wait.seconds, 120);
}

void parse_live_list_psyches() {
  const auto command = parse_command({"quib", "live", "list-psyches"});
  expect_variant<quib::cli::live::ListPsyches>(command, "expected Live ListPsyches, got ");
}

void parse_live_context_save() {
  const auto command = parse_command({"quib", "live", "context-save", "selfid", "summary", "text"});
  const auto& save = expect_variant<quib::cli::live::ContextSave>(command, "expected Live ContextSave, got ");
  expect_eq(save.self_id, "selfid");
  expect_eq(save.summary, {"summary", "text"});
}

void parse_live_psyche_download() {
  const auto command = parse_command({"quib", "live", "psyche-download", "selfid"});
  const auto& download = expect_variant<quib::cli::live::PsycheDownload>(command, "expected Live PsycheDownload, got ");
  expect_eq(download.self_id, "selfid");
}

void parse_live_clear_psyche() {
  const auto command = parse_command({"quib", "live", "clear-psyche", "selfid"});
  const auto& clear = expect_variant<quib::cli::live::ClearPsyche>(command, "expected Live ClearPsyche, got ");
  expect_eq(clear.self_id, "selfid");
}

void parse_live_revive() {
  const auto command = parse_command({"quib", "live", "revive", "myid"});
  const auto& revive = expect_variant<quib::cli::live::Revive>(command, "expected Live Revive, got ");
  expect_eq(revive.id, "myid");
  expect_eq(revive.period, std::nullopt);
}

void parse_live_revive_period() {
  const auto command = parse_command({"quib", "live", "revive", "myid", "--period", "300"});
  const auto& revive = expect_variant<quib::cli::live::Revive>(command, "expected Live Revive, got ");
  expect_eq(revive.id, "myid");
  expect_eq(revive.period, 300);
}

// The one case that expects a refusal; any kind of parse error will do.

void reject_unknown_subcommand() {
  if (parse({"quib", "foobar"})) fail("unknown subcommand 'foobar' should fail to parse");
}

/// One entry of the case table: the name GoogleTest reports, the body, and the row's
/// own position in this file, which GoogleTest shows as the case's location.
struct Case {
  const char* name;
  void (*body)();
  const char* file;
  int line;
};

// Expands to a row whose name is the function's own name, so neither can drift from the other.
#define QUIB_CASE(function) \
  Case { #function, &(function), __FILE__, __LINE__ }

/// Every case, sorted by name in ascending byte order.
constexpr std::array<Case, 43> case_table{{
    QUIB_CASE(parse_ask_alias),
    QUIB_CASE(parse_cleanup_session),
    QUIB_CASE(parse_cleanup_session_with_id),
    QUIB_CASE(parse_deliver_alias),
    QUIB_CASE(parse_doctor),
    QUIB_CASE(parse_doctor_fix),
    QUIB_CASE(parse_gsd_setup),
    QUIB_CASE(parse_list),
    QUIB_CASE(parse_live_amend_signoff),
    QUIB_CASE(parse_live_clear_psyche),
    QUIB_CASE(parse_live_commune),
    QUIB_CASE(parse_live_commune_no_id),
    QUIB_CASE(parse_live_context_save),
    QUIB_CASE(parse_live_list),
    QUIB_CASE(parse_live_list_psyches),
    QUIB_CASE(parse_live_psyche_download),
    QUIB_CASE(parse_live_pulse_wait),
    QUIB_CASE(parse_live_revive),
    QUIB_CASE(parse_live_revive_period),
    QUIB_CASE(parse_live_start),
    QUIB_CASE(parse_live_start_period),
    QUIB_CASE(parse_live_stop),
    QUIB_CASE(parse_live_stop_all),
    QUIB_CASE(parse_poll_all_flags),
    QUIB_CASE(parse_poll_minimal),
    QUIB_CASE(parse_poll_session_id),
    QUIB_CASE(parse_reboot),
    QUIB_CASE(parse_reboot_without_id),
    QUIB_CASE(parse_reply_deprecated),
    QUIB_CASE(parse_ring),
    QUIB_CASE(parse_ring_without_from),
    QUIB_CASE(parse_send),
    QUIB_CASE(parse_send_deferred),
    QUIB_CASE(parse_send_with_reply_to),
    QUIB_CASE(parse_send_without_from),
    QUIB_CASE(parse_session_resume),
    QUIB_CASE(parse_setup),
    QUIB_CASE(parse_setup_with_mode),
    QUIB_CASE(parse_stash),
    QUIB_CASE(parse_stash_with_psyche),
    QUIB_CASE(parse_stop_all),
    QUIB_CASE(parse_stop_id),
    QUIB_CASE(reject_unknown_subcommand),
}};

#undef QUIB_CASE

// Strictly ascending names: sorted, and no name twice.
static_assert(std::ranges::adjacent_find(case_table, [](const Case& a, const Case& b) {
                return std::string_view(a.name) >= std::string_view(b.name);
              }) == case_table.end());

/// Runs one case; a failed check becomes a GoogleTest failure with the check's message.
class CaseTest : public testing::Test {
 public:
  explicit CaseTest(void (*body)()) : body_(body) {}
  void TestBody() override { run_case(body_); }

 private:
  void (*body_)();
};

}  // namespace
}  // namespace suite

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  for (const suite::Case& entry : suite::case_table) {
    // GoogleTest takes ownership of each test the factory makes.
    testing::RegisterTest("cli_parse", entry.name, nullptr, nullptr, entry.file, entry.line,
                          [body = entry.body]() -> suite::CaseTest* { return new suite::CaseTest(body); });
  }
  return RUN_ALL_TESTS();
}
