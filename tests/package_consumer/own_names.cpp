// A program whose own cli/commands.h and cmdline/parse.h come first on its include path,
// with namespaces cli and cmdline of its own, built against the installed grammar: the
// library's headers are reached as <quib/...> and its names are inside quib, so neither
// meets the program's. It turns completion on, makes the one call and dispatches, as the
// worked example does, and says which List it holds.
#include <array>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/commands.h"
#include "cmdline/parse.h"

#include <quib/cli/grammar.h>
#include <quib/cli/main.h>
#include <quib/cli/text_form.h>
#include <quib/cmdline/complete.h>

namespace {

std::vector<quib::cmdline::Candidate> perches(std::string_view /*current*/, std::span<const std::string> /*before*/) {
  return {{"waffle", "perch", quib::cmdline::CandidateKind::Value}};
}

}  // namespace

int main(int argc, char** argv) {
  const std::array<quib::cmdline::NamedSource, 1> sources{{{"perch", perches}}};
  quib::cmdline::complete_if_requested(argc, argv, quib::cli::root_command, sources);

  const quib::cli::Cli parsed = quib::cli::parse_or_exit(argc, argv);
  if (std::holds_alternative<quib::cli::List>(*parsed.command)) {
    const cli::List own = cmdline::parse();
    std::printf("%s beside %s\n", own.what.c_str(), quib::cli::text_form(*parsed.command).c_str());
    return 0;
  }
  std::puts(quib::cli::text_form(*parsed.command).c_str());
  return 0;
}
