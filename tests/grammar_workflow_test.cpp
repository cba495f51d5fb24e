// The workflow, hook and maintenance commands: gsd-setup, plugin-session-start,
// new-alarm, list-working, doctor, and the hidden version-remind, hook handlers and
// internal commands.
#include <gtest/gtest.h>

#include <quib/cmdline/native.h>

#include "grammar_test_support.h"

namespace {

using grammar_test::RecordRow;
using grammar_test::RefusalRow;
using quib::cmdline::ErrorKind;

using Words = std::vector<std::string>;

TEST(WorkflowCommands, ParseIntoTheirRecords) {
  const std::vector<RecordRow> rows = {
      {{"gsd-setup"}, quib::cli::GsdSetup{}},
      {{"plugin-session-start"}, quib::cli::PluginSessionStart{}},
      {{"hook-subagent-start"}, quib::cli::HookSubagentStart{}},
      {{"hook-subagent-stop"}, quib::cli::HookSubagentStop{}},
      {{"hook-check"}, quib::cli::HookCheck{}},
      {{"hook-idle"}, quib::cli::HookIdle{}},
      {{"hook-prompt"}, quib::cli::HookPrompt{}},

      {{"doctor"}, quib::cli::Doctor{}},
      {{"doctor", "--fix"}, quib::cli::Doctor{.fix = true}},

      {{"new-alarm", "S", "10m"}, quib::cli::NewAlarm{.self_id = "S", .time_spec = "10m"}},
      {{"new-alarm", "S", "10m", "wake", "up", "now"},
       quib::cli::NewAlarm{.self_id = "S", .time_spec = "10m", .message = Words{"wake", "up", "now"}}},
      {{"new-alarm", "S", "10m", "--message-file", "body.txt", "hello"},
       quib::cli::NewAlarm{.self_id = "S", .time_spec = "10m", .message_file = "body.txt", .message = Words{"hello"}}},
      {{"new-alarm", "--message-file", "body.txt", "S", "10m"},
       quib::cli::NewAlarm{.self_id = "S", .time_spec = "10m", .message_file = "body.txt"}},
      // After the first message word every word is a message word, options included.
      {{"new-alarm", "S", "10m", "hello", "--message-file", "body.txt"},
       quib::cli::NewAlarm{
           .self_id = "S", .time_spec = "10m", .message = Words{"hello", "--message-file", "body.txt"}}},
      {{"new-alarm", "S", "10m", "wake", "-x", "--fix", ""},
       quib::cli::NewAlarm{.self_id = "S", .time_spec = "10m", .message = Words{"wake", "-x", "--fix", ""}}},
      // A path need not be valid Unicode where paths are bytes: its bytes are kept as
      // given. Where they are UTF-16 (Windows), the ill-formed byte is U+FFFD.
      {{"new-alarm", "S", "10m", "--message-file", "\xff.txt"},
       quib::cli::NewAlarm{.self_id = "S",
                           .time_spec = "10m",
                           .message_file = quib::cmdline::paths_are_bytes ? std::filesystem::path("\xff.txt")
                                                                          : std::filesystem::path(u8"\uFFFD.txt")}},
      {{"new-alarm", "S", "10m", "--message-file", "Gr\u00fc\u00dfe.txt"},
       quib::cli::NewAlarm{.self_id = "S",
                           .time_spec = "10m",
                           .message_file = std::filesystem::path(u8"Gr\u00fc\u00dfe.txt")}},
      {{"new-alarm", "S", "not a time"}, quib::cli::NewAlarm{.self_id = "S", .time_spec = "not a time"}},

      {{"version-remind", "1.10.9"}, quib::cli::VersionRemind{.old = "1.10.9"}},
      {{"version-remind", "anything at all"}, quib::cli::VersionRemind{.old = "anything at all"}},

      {{"list-working"}, quib::cli::ListWorking{}},
      {{"list-working", "S"}, quib::cli::ListWorking{.self_id = "S"}},

      {{"_psyche-wrapper", "S", "300", "4294967295", "N"},
       quib::cli::PsycheWrapper{.self_id = "S", .period = 300, .gen = 4294967295U, .session_name = "N"}},
      {{"_psyche-wrapper", "S", "18446744073709551615", "0", "N"},
       quib::cli::PsycheWrapper{.self_id = "S", .period = 18446744073709551615U, .gen = 0, .session_name = "N"}},
      {{"_spine-wrapper", "A", "B"}, quib::cli::SpineWrapper{.spine_id = "A", .touch_id = "B"}},
      {{"_touch-wrapper", "A", "B"}, quib::cli::TouchWrapper{.spine_id = "A", .touch_id = "B"}},

      {{"_echo-commune", "U", "S", "P"}, quib::cli::EchoCommune{.session_uuid = "U", .self_id = "S", .psyche_id = "P"}},
      {{"_echo-commune", "--forward-to-self", "U", "S", "P", "--force"},
       quib::cli::EchoCommune{
           .force = true, .forward_to_self = true, .session_uuid = "U", .self_id = "S", .psyche_id = "P"}},
      {{"_echo-commune", "U", "--force", "S", "P"},
       quib::cli::EchoCommune{.force = true, .session_uuid = "U", .self_id = "S", .psyche_id = "P"}},
  };
  grammar_test::expect_records(rows);
}

TEST(WorkflowCommands, RefuseWhatTheirDeclarationsForbid) {
  const std::vector<RefusalRow> rows = {
      {{"new-alarm"}, ErrorKind::MissingRequiredArgument},
      {{"new-alarm", "S"}, ErrorKind::MissingRequiredArgument},
      {{"new-alarm", "--message-file", "body.txt", "S"}, ErrorKind::MissingRequiredArgument},
      {{"version-remind"}, ErrorKind::MissingRequiredArgument},
      {{"_psyche-wrapper", "S", "300", "2"}, ErrorKind::MissingRequiredArgument},
      {{"_spine-wrapper", "A"}, ErrorKind::MissingRequiredArgument},
      {{"_touch-wrapper", "A"}, ErrorKind::MissingRequiredArgument},
      {{"_echo-commune", "U", "S"}, ErrorKind::MissingRequiredArgument},
      {{"_echo-commune", "--force"}, ErrorKind::MissingRequiredArgument},

      {{"gsd-setup", "A"}, ErrorKind::UnknownArgument},
      {{"plugin-session-start", "A"}, ErrorKind::UnknownArgument},
      {{"hook-subagent-start", "A"}, ErrorKind::UnknownArgument},
      {{"hook-subagent-stop", "A"}, ErrorKind::UnknownArgument},
      {{"hook-check", "A"}, ErrorKind::UnknownArgument},
      {{"hook-idle", "A"}, ErrorKind::UnknownArgument},
      {{"hook-prompt", "A"}, ErrorKind::UnknownArgument},
      {{"list-working", "A", "B"}, ErrorKind::UnknownArgument},
      {{"doctor", "A"}, ErrorKind::UnknownArgument},
      {{"version-remind", "1.10.9", "1.10.10"}, ErrorKind::UnknownArgument},
      {{"_spine-wrapper", "A", "B", "C"}, ErrorKind::UnknownArgument},
      // Before its first word the message list is not trailing: a hyphen word is an option.
      {{"new-alarm", "S", "10m", "-x"}, ErrorKind::UnknownArgument},
      {{"new-alarm", "S", "10m", "--wake", "up"}, ErrorKind::UnknownArgument},
      {{"doctor", "--force"}, ErrorKind::UnknownArgument},
      {{"_echo-commune", "--fix", "U", "S", "P"}, ErrorKind::UnknownArgument},

      {{"new-alarm", "S", "10m", "--message-file"}, ErrorKind::InvalidValue},
      {{"new-alarm", "S", "10m", "--message-file", ""}, ErrorKind::InvalidValue},
      {{"new-alarm", "--message-file", "", "S", "10m"}, ErrorKind::InvalidValue},

      {{"_psyche-wrapper", "S", "300", "4294967296", "N"}, ErrorKind::ValueValidation},
      {{"_psyche-wrapper", "S", "18446744073709551616", "2", "N"}, ErrorKind::ValueValidation},
      {{"_psyche-wrapper", "S", "soon", "2", "N"}, ErrorKind::ValueValidation},
      {{"_psyche-wrapper", "S", "300", "two", "N"}, ErrorKind::ValueValidation},

      {{"new-alarm", "\xff", "10m"}, ErrorKind::InvalidUtf8},
      {{"new-alarm", "S", "10m", "ok", "\xfe"}, ErrorKind::InvalidUtf8},
      {{"version-remind", "\xc3"}, ErrorKind::InvalidUtf8},
      {{"_echo-commune", "U", "S", "\x80"}, ErrorKind::InvalidUtf8},

      {{"doctor", "--fix", "--fix"}, ErrorKind::ArgumentConflict},
      {{"_echo-commune", "--force", "U", "S", "P", "--force"}, ErrorKind::ArgumentConflict},
      {{"new-alarm", "--message-file", "a", "--message-file", "b", "S", "10m"}, ErrorKind::ArgumentConflict},

      // The internal words keep their underscore; nothing else selects them.
      {{"psyche-wrapper", "S", "300", "2", "N"}, ErrorKind::InvalidSubcommand},
      {{"_Psyche-wrapper", "S", "300", "2", "N"}, ErrorKind::InvalidSubcommand},
      {{"_echo", "U", "S", "P"}, ErrorKind::InvalidSubcommand},
      {{"NewAlarm", "S", "10m"}, ErrorKind::InvalidSubcommand},
  };
  grammar_test::expect_refusals(rows);
}

}  // namespace
