// The `live` group and its sixteen commands.
#include <gtest/gtest.h>

#include "grammar_test_support.h"

namespace {

using grammar_test::RecordRow;
using grammar_test::RefusalRow;
using quib::cmdline::ErrorKind;

using Words = std::vector<std::string>;

TEST(LiveCommands, ParseIntoTheirRecords) {
  namespace live = quib::cli::live;
  const std::vector<RecordRow> rows = {
      {{"live", "start", "waffle"}, quib::cli::Live{live::Start{.id = "waffle"}}},
      {{"live", "start", "waffle", "--period", "600"}, quib::cli::Live{live::Start{.id = "waffle", .period = 600}}},
      {{"live", "start", "--period", "0", "waffle"}, quib::cli::Live{live::Start{.id = "waffle", .period = 0}}},
      {{"live", "start", "waffle", "--period", "18446744073709551615"},
       quib::cli::Live{live::Start{.id = "waffle", .period = 18446744073709551615U}}},

      {{"live", "stop"}, quib::cli::Live{live::Stop{}}},
      {{"live", "stop", "myid"}, quib::cli::Live{live::Stop{.id = "myid"}}},
      {{"live", "stop", "--all", "myid"}, quib::cli::Live{live::Stop{.id = "myid", .all = true}}},

      {{"live", "list"}, quib::cli::Live{live::List{}}},
      {{"live", "list", "--all", "--here", "--verbose"},
       quib::cli::Live{live::List{.all = true, .here = true, .verbose = true}}},
      {{"live", "list", "--offline", "--verbose"}, quib::cli::Live{live::List{.offline = true, .verbose = true}}},

      {{"live", "commune"}, quib::cli::Live{live::Commune{}}},
      {{"live", "commune", "selfid"}, quib::cli::Live{live::Commune{.self_id = "selfid"}}},

      {{"live", "pulse-wait", "120"}, quib::cli::Live{live::PulseWait{.seconds = 120}}},
      {{"live", "pulse-wait", "0"}, quib::cli::Live{live::PulseWait{.seconds = 0}}},

      {{"live", "list-psyches"}, quib::cli::Live{live::ListPsyches{}}},

      {{"live", "context-save", "selfid"}, quib::cli::Live{live::ContextSave{.self_id = "selfid"}}},
      {{"live", "context-save", "selfid", "one", "--two", "three"},
       quib::cli::Live{live::ContextSave{.self_id = "selfid", .summary = Words{"one", "--two", "three"}}}},
      {{"live", "context-save", "selfid", "done", "-h", "--help"},
       quib::cli::Live{live::ContextSave{.self_id = "selfid", .summary = Words{"done", "-h", "--help"}}}},

      {{"live", "psyche-download"}, quib::cli::Live{live::PsycheDownload{}}},
      {{"live", "psyche-download", "selfid"}, quib::cli::Live{live::PsycheDownload{.self_id = "selfid"}}},
      {{"live", "clear-psyche"}, quib::cli::Live{live::ClearPsyche{}}},
      {{"live", "clear-psyche", "selfid"}, quib::cli::Live{live::ClearPsyche{.self_id = "selfid"}}},

      {{"live", "suppress-drift", "selfid", "proj"},
       quib::cli::Live{live::SuppressDrift{.self_id = "selfid", .project = "proj"}}},

      {{"live", "revive", "myid"}, quib::cli::Live{live::Revive{.id = "myid"}}},
      {{"live", "revive", "myid", "--period", "30"}, quib::cli::Live{live::Revive{.id = "myid", .period = 30}}},

      {{"live", "boot-spine", "spine"}, quib::cli::Live{live::BootSpine{.id = "spine"}}},

      {{"live", "signoff", "myid"}, quib::cli::Live{live::Signoff{.id = "myid"}}},
      {{"live", "signoff", "myid", "yes", "-m", "bye"},
       quib::cli::Live{live::Signoff{.id = "myid", .has_psyche = "yes", .message = "bye"}}},
      {{"live", "signoff", "myid", "yes", "--message", "bye"},
       quib::cli::Live{live::Signoff{.id = "myid", .has_psyche = "yes", .message = "bye"}}},
      {{"live", "signoff", "-m", "done", "myid"}, quib::cli::Live{live::Signoff{.id = "myid", .message = "done"}}},

      {{"live", "amend-signoff", "selfid"}, quib::cli::Live{live::AmendSignoff{.self_id = "selfid"}}},
      {{"live", "amend-signoff", "selfid", "done", "-x"},
       quib::cli::Live{live::AmendSignoff{.self_id = "selfid", .message = Words{"done", "-x"}}}},

      {{"live", "fork", "old", "new"}, quib::cli::Live{live::Fork{.src = "old", .new_id = "new"}}},
      {{"live", "fork", "old", "new", "--period", "5"},
       quib::cli::Live{live::Fork{.src = "old", .new_id = "new", .period = 5}}},

      {{"live", "pick-spec"}, quib::cli::Live{live::PickSpec{}}},
      {{"live", "pick-spec", "--resolve", "name"}, quib::cli::Live{live::PickSpec{.resolve = "name"}}},
  };
  grammar_test::expect_records(rows);
}

TEST(LiveCommands, RefuseWhatTheirDeclarationsForbid) {
  const std::vector<RefusalRow> rows = {
      {{"live", "Start", "waffle"}, ErrorKind::InvalidSubcommand},
      {{"live", "sta", "waffle"}, ErrorKind::InvalidSubcommand},
      {{"live", "setup", "A"}, ErrorKind::InvalidSubcommand},
      {{"live", "_psyche-wrapper"}, ErrorKind::InvalidSubcommand},

      {{"live", "--all"}, ErrorKind::UnknownArgument},
      {{"live", "start", "a", "b"}, ErrorKind::UnknownArgument},
      {{"live", "list-psyches", "extra"}, ErrorKind::UnknownArgument},
      {{"live", "stop", "a", "b"}, ErrorKind::UnknownArgument},
      {{"live", "amend-signoff", "selfid", "-x"}, ErrorKind::UnknownArgument},
      {{"live", "context-save", "selfid", "--two"}, ErrorKind::UnknownArgument},
      {{"live", "signoff", "myid", "yes", "no"}, ErrorKind::UnknownArgument},
      {{"live", "start", "waffle", "-m", "x"}, ErrorKind::UnknownArgument},

      {{"live", "start"}, ErrorKind::MissingRequiredArgument},
      {{"live", "start", "--period", "5"}, ErrorKind::MissingRequiredArgument},
      {{"live", "pulse-wait"}, ErrorKind::MissingRequiredArgument},
      {{"live", "fork", "old"}, ErrorKind::MissingRequiredArgument},
      {{"live", "suppress-drift", "selfid"}, ErrorKind::MissingRequiredArgument},
      {{"live", "context-save"}, ErrorKind::MissingRequiredArgument},
      {{"live", "amend-signoff"}, ErrorKind::MissingRequiredArgument},
      {{"live", "revive"}, ErrorKind::MissingRequiredArgument},
      {{"live", "boot-spine"}, ErrorKind::MissingRequiredArgument},
      {{"live", "signoff", "-m", "bye"}, ErrorKind::MissingRequiredArgument},

      {{"live", "start", "waffle", "--period"}, ErrorKind::InvalidValue},
      {{"live", "signoff", "myid", "-m"}, ErrorKind::InvalidValue},
      {{"live", "pick-spec", "--resolve"}, ErrorKind::InvalidValue},

      {{"live", "start", "waffle", "--period", "18446744073709551616"}, ErrorKind::ValueValidation},
      {{"live", "start", "waffle", "--period", "12x"}, ErrorKind::ValueValidation},
      {{"live", "pulse-wait", "soon"}, ErrorKind::ValueValidation},
      {{"live", "fork", "old", "new", "--period", "1e3"}, ErrorKind::ValueValidation},

      {{"live", "start", "\xff"}, ErrorKind::InvalidUtf8},
      {{"live", "context-save", "selfid", "ok", "\xc3"}, ErrorKind::InvalidUtf8},
      {{"live", "signoff", "myid", "-m", "\xe2\x82"}, ErrorKind::InvalidUtf8},

      {{"live", "list", "--offline", "--all"}, ErrorKind::ArgumentConflict},
      {{"live", "list", "--all", "--offline"}, ErrorKind::ArgumentConflict},
      {{"live", "list", "--all", "--all"}, ErrorKind::ArgumentConflict},
      {{"live", "signoff", "myid", "--message", "bye", "--message", "again"}, ErrorKind::ArgumentConflict},
      {{"live", "signoff", "myid", "-m", "bye", "--message", "again"}, ErrorKind::ArgumentConflict},
      {{"live", "start", "waffle", "--period", "1", "--period", "2"}, ErrorKind::ArgumentConflict},

      {{"live", "--help"}, ErrorKind::DisplayHelp},
      {{"live", "help"}, ErrorKind::DisplayHelp},
      {{"live", "start", "--help"}, ErrorKind::DisplayHelp},
      {{"live"}, ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand},
  };
  grammar_test::expect_refusals(rows);
}

}  // namespace
