// Speed of the parse entry on the parse-check suite's 43 command lines: each parse
// builds the whole quib tree afresh, parses and extracts the record.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <quib/cli/grammar.h>
#include <quib/cmdline/command.h>
#include <quib/cmdline/error.h>
#include <quib/cmdline/style.h>
#include "scripts/answer.h"

namespace {

/// The suite's command lines, "quib" first, read from the shared list of lines.
std::vector<std::vector<std::string>> suite_lines() {
  std::ifstream in(QUIB_SUITE_LINES);
  if (!in) throw std::runtime_error("cannot read " QUIB_SUITE_LINES);
  std::vector<std::vector<std::string>> lines;
  for (std::string text; std::getline(in, text);) {
    std::vector<std::string> words{"quib"};
    if (const std::string problem = quib::scripts::read_words(text, words); !problem.empty()) {
      throw std::runtime_error("a line of " QUIB_SUITE_LINES " is no JSON array of strings: " + problem);
    }
    lines.push_back(std::move(words));
  }
  return lines;
}

// One command line per benchmark, so each line's figure stands on its own.
void parse_args_line(benchmark::State& state) {
  const auto lines = suite_lines();
  const auto& words = lines.at(static_cast<std::size_t>(state.range(0)));
  state.SetLabel(words.size() > 1 ? words[1] + (words.size() > 2 ? " " + words[2] : "") : "");
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    auto result = quib::cli::parse_args(words);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(parse_args_line)->DenseRange(0, 42);

// All 43 lines in turn; items per second is command lines per second.
void parse_args_all(benchmark::State& state) {
  const auto lines = suite_lines();
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    for (const auto& words : lines) {
      auto result = quib::cli::parse_args(words);
      benchmark::DoNotOptimize(result);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK(parse_args_all);

// The tree alone, to tell building from parsing.
void root_command_build(benchmark::State& state) {
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    auto root = quib::cli::root_command();
    benchmark::DoNotOptimize(root);
  }
}
BENCHMARK(root_command_build);

// A refused line, from the words to the text a terminal is shown: the parse that refuses
// it and the rendering of its error (usage line, tip), as `parse_or_exit` does before it
// prints.
void refused_line(benchmark::State& state) {
  const std::vector<std::string> words{"quib", "live", "start", "--bogus"};
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    auto result = quib::cli::parse_args(words);
    std::string text = result.error().render(quib::cmdline::RenderOptions{});
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(refused_line);

}  // namespace
