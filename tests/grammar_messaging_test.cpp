// The messaging and perch commands: setup, poll, send, ring, list, whoami, stop,
// cleanup-session, reboot, session-resume and the hidden signoff, stash and reply.
#include <gtest/gtest.h>

#include "grammar_test_support.h"

namespace {

using grammar_test::RecordRow;
using grammar_test::RefusalRow;
using quib::cmdline::ErrorKind;

using grammar_test::u64_max;

TEST(MessagingCommands, ParseIntoTheirRecords) {
  const std::vector<RecordRow> rows = {
      {{"setup", "A"}, quib::cli::Setup{.id = "A", .mode = "listen"}},
      {{"setup", "A", "wait"}, quib::cli::Setup{.id = "A", .mode = "wait"}},
      {{"setup", ""}, quib::cli::Setup{.id = "", .mode = "listen"}},
      {{"setup", "A", ""}, quib::cli::Setup{.id = "A", .mode = ""}},

      {{"poll", "A"}, quib::cli::Poll{.id = "A", .mode = "listen", .timeout = 500}},
      {{"poll", "A", "listen", "--setup", "--live", "--psyche"},
       quib::cli::Poll{.id = "A", .mode = "listen", .setup = true, .live = true, .psyche = true, .timeout = 500}},
      {{"poll", "A", "--session-id", "U"},
       quib::cli::Poll{.id = "A", .mode = "listen", .timeout = 500, .session_id = "U"}},
      {{"poll", "A", "--timeout", "750", "--pulse-interval", "30", "--once"},
       quib::cli::Poll{.id = "A", .mode = "listen", .timeout = 750, .pulse_interval = 30, .once = true}},
      // Options before, between and after the positionals fill their own fields.
      {{"poll", "--once", "A", "--timeout", "0", "wait", "--live"},
       quib::cli::Poll{.id = "A", .mode = "wait", .live = true, .timeout = 0, .once = true}},
      {{"poll", "A", "--timeout", "18446744073709551615", "--pulse-interval", "18446744073709551615"},
       quib::cli::Poll{.id = "A", .mode = "listen", .timeout = u64_max, .pulse_interval = u64_max}},
      {{"poll", "A", "--session-id", ""},
       quib::cli::Poll{.id = "A", .mode = "listen", .timeout = 500, .session_id = ""}},

      {{"send", "T"}, quib::cli::Send{.target = "T"}},
      {{"send", "T", "F", "--reply-to", "R", "--deferred"},
       quib::cli::Send{.target = "T", .from = "F", .reply_to = "R", .deferred = true}},
      // The word after --reply-to is its value, not the optional positional.
      {{"send", "T", "--reply-to", "R"}, quib::cli::Send{.target = "T", .reply_to = "R"}},
      {{"send", "--deferred", "T"}, quib::cli::Send{.target = "T", .deferred = true}},
      {{"send", "true", "false"}, quib::cli::Send{.target = "true", .from = "false"}},
      {{"deliver", "T", "F"}, quib::cli::Send{.target = "T", .from = "F"}},
      {{"deliver", "T", "--deferred"}, quib::cli::Send{.target = "T", .deferred = true}},

      {{"ring", "T"}, quib::cli::Ring{.target = "T"}},
      {{"ring", "T", "F"}, quib::cli::Ring{.target = "T", .from = "F"}},
      {{"ask", "T"}, quib::cli::Ring{.target = "T"}},
      {{"ask", "T", "F"}, quib::cli::Ring{.target = "T", .from = "F"}},

      {{"list"}, quib::cli::List{}},
      {{"list", "--all"}, quib::cli::List{.all = true}},
      {{"list", "--offline"}, quib::cli::List{.offline = true}},
      {{"list", "--offline", "--here", "--verbose"}, quib::cli::List{.offline = true, .here = true, .verbose = true}},
      {{"list", "--verbose", "--here", "--all"}, quib::cli::List{.all = true, .here = true, .verbose = true}},

      {{"whoami"}, quib::cli::Whoami{}},

      {{"stop"}, quib::cli::Stop{}},
      {{"stop", "--all"}, quib::cli::Stop{.all = true}},
      {{"stop", "A", "--all"}, quib::cli::Stop{.id = "A", .all = true}},
      {{"stop", "--all", "A"}, quib::cli::Stop{.id = "A", .all = true}},

      {{"cleanup-session"}, quib::cli::CleanupSession{}},
      {{"cleanup-session", "S"}, quib::cli::CleanupSession{.session_id = "S"}},
      {{"reboot"}, quib::cli::Reboot{}},
      {{"reboot", "A"}, quib::cli::Reboot{.id = "A"}},
      {{"session-resume"}, quib::cli::SessionResume{}},

      // Hidden commands parse like visible ones; has_psyche is text, not a flag.
      {{"signoff", "A"}, quib::cli::Signoff{.id = "A"}},
      {{"signoff", "A", "B"}, quib::cli::Signoff{.id = "A", .has_psyche = "B"}},
      {{"stash", "A"}, quib::cli::Stash{.id = "A"}},
      {{"stash", "A", "true"}, quib::cli::Stash{.id = "A", .has_psyche = "true"}},
      {{"stash", "A", "has_psyche"}, quib::cli::Stash{.id = "A", .has_psyche = "has_psyche"}},
      {{"reply", "S"}, quib::cli::Reply{.sender = "S"}},
      {{"reply", "S", "M"}, quib::cli::Reply{.sender = "S", .my_id = "M"}},

      // Any valid Unicode is text, unchanged.
      {{"send", "caf\u00e9", "\u65e5\u672c"}, quib::cli::Send{.target = "caf\u00e9", .from = "\u65e5\u672c"}},
  };
  grammar_test::expect_records(rows);
}

TEST(MessagingCommands, RefuseWhatTheirDeclarationsForbid) {
  const std::vector<RefusalRow> rows = {
      // Command words match exactly: no other letter case, no prefix.
      {{"Send", "T"}, ErrorKind::InvalidSubcommand},
      {{"sen", "T"}, ErrorKind::InvalidSubcommand},
      {{"Setup", "A"}, ErrorKind::InvalidSubcommand},
      {{"DELIVER", "T"}, ErrorKind::InvalidSubcommand},

      {{"setup"}, ErrorKind::MissingRequiredArgument},
      {{"send"}, ErrorKind::MissingRequiredArgument},
      {{"deliver"}, ErrorKind::MissingRequiredArgument},
      {{"ring"}, ErrorKind::MissingRequiredArgument},
      {{"ask"}, ErrorKind::MissingRequiredArgument},
      {{"signoff"}, ErrorKind::MissingRequiredArgument},
      {{"stash"}, ErrorKind::MissingRequiredArgument},
      {{"reply"}, ErrorKind::MissingRequiredArgument},
      {{"poll"}, ErrorKind::MissingRequiredArgument},
      {{"poll", "--once"}, ErrorKind::MissingRequiredArgument},

      {{"setup", "A", "B", "C"}, ErrorKind::UnknownArgument},
      {{"whoami", "A"}, ErrorKind::UnknownArgument},
      {{"session-resume", "A"}, ErrorKind::UnknownArgument},
      {{"send", "T", "F", "X"}, ErrorKind::UnknownArgument},
      {{"reboot", "A", "B"}, ErrorKind::UnknownArgument},
      {{"stop", "--force"}, ErrorKind::UnknownArgument},
      {{"list", "--here", "--everything"}, ErrorKind::UnknownArgument},
      // The hidden alias selects a command but is no option of it.
      {{"send", "T", "--deliver"}, ErrorKind::UnknownArgument},
      {{"send", "T", "--from", "F"}, ErrorKind::UnknownArgument},

      {{"poll", "A", "--timeout"}, ErrorKind::InvalidValue},
      {{"poll", "A", "--timeout", "--once"}, ErrorKind::InvalidValue},
      {{"poll", "A", "--session-id"}, ErrorKind::InvalidValue},
      {{"send", "T", "--reply-to"}, ErrorKind::InvalidValue},

      {{"poll", "A", "--timeout", "soon"}, ErrorKind::ValueValidation},
      {{"poll", "A", "--timeout", "12x"}, ErrorKind::ValueValidation},
      {{"poll", "A", "--timeout", ""}, ErrorKind::ValueValidation},
      {{"poll", "A", "--timeout", "18446744073709551616"}, ErrorKind::ValueValidation},
      {{"poll", "A", "--timeout", "99999999999999999999999"}, ErrorKind::ValueValidation},
      {{"poll", "A", "--pulse-interval", "1.5"}, ErrorKind::ValueValidation},
      {{"poll", "A", "--pulse-interval", "18446744073709551616"}, ErrorKind::ValueValidation},

      {{"setup", "\xff"}, ErrorKind::InvalidUtf8},
      {{"setup", "A", "w\xc3"}, ErrorKind::InvalidUtf8},
      {{"send", "T", "--reply-to", "\xed\xa0\x80"}, ErrorKind::InvalidUtf8},
      {{"poll", "A", "--session-id", "\xc0\xaf"}, ErrorKind::InvalidUtf8},

      {{"list", "--all", "--offline"}, ErrorKind::ArgumentConflict},
      {{"list", "--offline", "--all"}, ErrorKind::ArgumentConflict},
      {{"list", "--here", "--offline", "--verbose", "--all"}, ErrorKind::ArgumentConflict},
      {{"poll", "A", "--once", "--once"}, ErrorKind::ArgumentConflict},
      {{"poll", "A", "--timeout", "1", "--timeout", "2"}, ErrorKind::ArgumentConflict},
      {{"send", "T", "--reply-to", "R", "--reply-to", "S"}, ErrorKind::ArgumentConflict},
      {{"list", "--here", "--here"}, ErrorKind::ArgumentConflict},
      {{"stop", "--all", "--all"}, ErrorKind::ArgumentConflict},
  };
  grammar_test::expect_refusals(rows);
}

}  // namespace
