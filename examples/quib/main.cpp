// The tool's `main` as its maintainers would start it: completion first, then the parse,
// then the record (here only its text form; the real tool would carry the command out)
// or the refusal on the stream and with the status a caller expects (cli::parse_or_exit).
//
//   QUIB_COMPLETE=bash quib -- quib send ''   answers completion (see cmdline/complete.h)
//   quib send alpha                            prints the record, status 0
//   quib --help                                prints the help on standard output, status 0
//   quib nosuch                                prints the error on standard error, status 2
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/grammar.h"
#include "cli/main.h"
#include "cli/text_form.h"
#include "cmdline/command.h"
#include "cmdline/complete.h"

namespace {

/// The `perch` value source: the perch and agent ids that exist. The real tool reads them
/// from its own state; this example stands in for that with a file of ids, one a line,
/// named by QUIB_EXAMPLE_PERCHES. No file, no ids: the shell then offers nothing.
std::vector<cmdline::Candidate> perches(std::string_view /*current*/, std::span<const std::string> /*before*/) {
  std::vector<cmdline::Candidate> out;
  const char* file = std::getenv("QUIB_EXAMPLE_PERCHES");  // NOLINT(concurrency-mt-unsafe)
  if (file == nullptr) return out;
  std::ifstream in(file);
  for (std::string id; std::getline(in, id);) {
    if (!id.empty()) out.push_back({std::move(id), "perch", cmdline::CandidateKind::Value});
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const std::array<cmdline::NamedSource, 1> sources{{{"perch", perches}}};
  cmdline::complete_if_requested("quib", argc, argv, cli::root_command, sources);

  // The record, or the refusal printed where it belongs and the process ended.
  const cli::Cli cli = cli::parse_or_exit(argc, argv);
  std::puts(cli::text_form(*cli.command).c_str());
  return 0;
}
