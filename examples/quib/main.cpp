// The tool's `main` as its maintainers would start it: completion first, then the one
// call from argv to a record or an exit, then a dispatch over the record with one
// handler per group of commands. Here the handlers only say what the real tool would do;
// the real tool carries the commands out.
//
//   QUIB_COMPLETE=bash quib -- quib send ''   answers completion (see cmdline/complete.h)
//   QUIB_MCP=1 quib                            serves quib's tools to an agent on standard
//                                              input and output (see cli/agents.h)
//   quib setup waffle                          setup's handler runs, status 0
//   quib setup bad/id                          an id the program refuses: error, status 2
//   quib live start waffle                     the child command line it would start
//   quib signoff waffle                        warning on standard error, then live signoff
//   quib --help, quib -V                       standard output, status 0
//   quib nosuch                                the error on standard error, status 2
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <quib/cli/agents.h>
#include <quib/cli/facts.h>
#include <quib/cli/grammar.h>
#include <quib/cli/main.h>
#include <quib/cli/text_form.h>
#include <quib/cli/to_args.h>
#include <quib/cmdline/command.h>
#include <quib/cmdline/complete.h>
#include <quib/cmdline/program.h>

#include "value_sources.h"

namespace {

/// The tool's own version, which `quib -V` prints; the grammar it parses with has its own.
constexpr std::string_view version = "0.1.0-example";

/// Writes one line of what a handler did on standard output; a failed write is status 1.
int say(const std::string& line) { return quib::cmdline::write_output(line + '\n', quib::cli::program_name); }

/// A perch id is a file name in the tool's state: letters, digits, `-` and `_`.
bool is_perch_id(std::string_view id) {
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

// The handlers, one per group of commands. Overloads pick the group; the last one takes
// every command no group claims.

/// Perches: setup checks its id after the parse, as only the program knows its rule.
int run(const quib::cli::Setup& setup) {
  if (!is_perch_id(setup.id)) {
    // An error found after the parse, shown as the parser shows its own: the command's
    // usage line and the hint, on standard error, status 2.
    quib::cmdline::print_refusal_and_exit(
        quib::cli::refuse(setup, "invalid perch id '" + setup.id + "': use letters, digits, '-' and '_'"));
  }
  return say("setup: would register perch " + setup.id + " (" + setup.mode + ")");
}

/// The live group: a command of its own set, visited in turn.
int run_live(const quib::cli::live::Start& start) {
  // The real tool starts the Psyche wrapper as a child process; its command line is
  // written by the grammar's way back, so it always parses as the record it came from.
  const quib::cli::PsycheWrapper child{start.id, start.period.value_or(600), 0, "quib-" + start.id};
  const auto words = quib::cli::to_args(quib::cli::Commands(child));
  std::string line = "live start: would start";
  for (const std::string& word : *words) line += ' ' + word;
  return say(line);
}
int run_live(const quib::cli::live::Signoff& signoff) {
  return say("live signoff: would sign off " + signoff.id +
             (signoff.message ? " with message '" + *signoff.message + "'" : std::string()));
}
template <class T>
int run_live(const T& command) {
  return say(std::string(quib::cli::facts_of(command).words) + ": would run " +
             quib::cli::text_form(quib::cli::Commands(quib::cli::Live{command})));
}
int run(const quib::cli::Live& live) {
  return std::visit([](const auto& command) { return run_live(command); }, live.command);
}

/// Kept for older callers: parse_or_exit has warned already; they run as what replaced them.
int run(const quib::cli::Signoff& old) { return run_live(quib::cli::live::Signoff{old.id, old.has_psyche, {}}); }
int run(const quib::cli::Stash& old) { return run_live(quib::cli::live::Signoff{old.id, old.has_psyche, {}}); }

/// Every other command: the record the real tool would carry out, in its text form.
template <class T>
int run(const T& command) {
  return say(quib::cli::text_form(quib::cli::Commands(command)));
}

/// An agent's tool call, parsed: here it carries nothing out and answers what the call
/// came to, so an agent can try a call before it makes it. What only the program judges
/// is refused as on the command line, and the agent gets it as an error result.
quib::cmdline::Result<quib::cmdline::ToolAnswer> answer_call(const quib::cli::Cli& cli) {
  if (const auto* setup = std::get_if<quib::cli::Setup>(&*cli.command); setup != nullptr && !is_perch_id(setup->id)) {
    return quib::cli::refuse(*setup, "invalid perch id '" + setup->id + "': use letters, digits, '-' and '_'");
  }
  return quib::cli::record_answer(cli);
}

}  // namespace

int main(int argc, char** argv) {
  // Completion first: `QUIB_COMPLETE=bash quib` prints the script, a script's call the
  // reply, and the program ends; otherwise it goes on.
  const auto sources = quib_example::value_sources();
  quib::cmdline::complete_if_requested(argc, argv, quib::cli::root_command, sources);
  // An agent's session: `QUIB_MCP=1 quib` answers the protocol until its input ends.
  quib::cli::serve_mcp_if_requested(answer_call, version);

  // The record, or the refusal printed where it belongs and the process ended.
  const quib::cli::Cli cli = quib::cli::parse_or_exit(argc, argv, {.version = version});
  return std::visit([](const auto& command) { return run(command); }, *cli.command);
}
