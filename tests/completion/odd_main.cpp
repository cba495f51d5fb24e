// The completion tests' program "odd": answers completion for the odd tree, and does
// nothing else but answer `odd child-data`, which its `child` source asks of the program
// itself run as a child, as a tool's source might list what only the tool can. Called
// through a link named as one of odd::odd_names, it is the program of that name. With
// ODD_BROKEN_SOURCES set it registers its sources wrongly, as a program might.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <quib/cmdline/complete.h>

#include "odd_tree.h"
#include "test_process.h"

namespace {

/// Each line `odd child-data` writes, where `before[0]` finds the program.
std::vector<quib::cmdline::Candidate> from_child(std::string_view /*current*/, std::span<const std::string> before) {
  std::vector<quib::cmdline::Candidate> out;
  const std::string text =
      test_process::run({.argv = {before.front(), "child-data"}, .err = test_process::Out::Inherit}).out;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    out.push_back({text.substr(at, end - at), "from the child", quib::cmdline::CandidateKind::Value});
    at = end + 1;
  }
  return out;
}

std::vector<quib::cmdline::Candidate> failing(std::string_view /*current*/, std::span<const std::string> /*before*/) {
  throw std::runtime_error("no state to read");
}

/// The tree of the name the program is called by: "odd", or one of odd::odd_names
/// through a link of that name, so that it answers to that name's variable.
template <std::size_t... I>
quib::cmdline::Command (*tree_called(std::string_view called, std::index_sequence<I...> /*names*/))() {
  quib::cmdline::Command (*tree)() = odd::tree;
  ((called == odd::odd_names.at(I) ? (tree = odd::named_tree<I>) : tree), ...);
  return tree;
}

}  // namespace

int main(int argc, char** argv) {
  std::string_view called = argc > 0 ? argv[0] : "odd";
  called.remove_prefix(called.rfind('/') + 1);
  const auto tree = tree_called(called, std::make_index_sequence<odd::odd_names.size()>());
  const std::array<quib::cmdline::NamedSource, 3> sources{
      {{"awkward", odd::awkward}, {"child", from_child}, {"breaks", odd::breaks}}};
  // ODD_BROKEN_SOURCES set: a registry as a program might get it wrong, a source that
  // fails under a declared name, another under a name nothing declares, `child` left out.
  const std::array<quib::cmdline::NamedSource, 3> broken{
      {{"awkward", failing}, {"stray", odd::awkward}, {"breaks", odd::breaks}}};
  const bool wrong = std::getenv("ODD_BROKEN_SOURCES") != nullptr;  // NOLINT(concurrency-mt-unsafe)
  quib::cmdline::complete_if_requested(argc, argv, tree,
                                       wrong ? std::span<const quib::cmdline::NamedSource>(broken)
                                             : std::span<const quib::cmdline::NamedSource>(sources));
  if (argc == 2 && std::string_view(argv[1]) == "child-data") std::puts("from-child");
  return 0;
}
