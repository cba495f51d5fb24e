// The example's value sources. The real tool reads its perches from its own state; the
// example stands in for that with a file of ids.
#include "value_sources.h"

#include <fstream>

#include <quib/cmdline/native.h>

namespace quib_example {

/// The ids in the file QUIB_EXAMPLE_PERCHES names, one a line. No file, no ids: the
/// shell then offers nothing.
std::vector<quib::cmdline::Candidate> perches(std::string_view /*current*/, std::span<const std::string> /*before*/) {
  std::vector<quib::cmdline::Candidate> out;
  // The variable's value in UTF-8, and the path made from it, so that a perch file under
  // a folder named with any letters is read on Windows as on Linux.
  const auto file = quib::cmdline::environment_value("QUIB_EXAMPLE_PERCHES");
  if (!file) return out;
  std::ifstream in(quib::cmdline::path_from_utf8(*file));
  for (std::string id; std::getline(in, id);) {
    if (!id.empty()) out.push_back({std::move(id), "perch", quib::cmdline::CandidateKind::Value});
  }
  return out;
}

}  // namespace quib_example
