// The example's value sources. The real tool reads its perches from its own state; the
// example stands in for that with a file of ids.
#include "value_sources.h"

#include <cstdlib>
#include <fstream>

namespace quib_example {

/// The ids in the file QUIB_EXAMPLE_PERCHES names, one a line. No file, no ids: the
/// shell then offers nothing.
std::vector<quib::cmdline::Candidate> perches(std::string_view /*current*/, std::span<const std::string> /*before*/) {
  std::vector<quib::cmdline::Candidate> out;
  const char* file = std::getenv("QUIB_EXAMPLE_PERCHES");  // NOLINT(concurrency-mt-unsafe)
  if (file == nullptr) return out;
  std::ifstream in(file);
  for (std::string id; std::getline(in, id);) {
    if (!id.empty()) out.push_back({std::move(id), "perch", quib::cmdline::CandidateKind::Value});
  }
  return out;
}

}  // namespace quib_example
