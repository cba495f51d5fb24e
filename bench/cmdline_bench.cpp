// Cost of building a command tree of 46 commands and 84 arguments and parsing a short
// line against it, the way a grammar does on every parse (with arguments appended one
// by one, or borrowed from constant tables); and of the parse alone.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <quib/cmdline/command.h>
#include <quib/cmdline/parse.h>

namespace {

using quib::cmdline::Arg;
using quib::cmdline::ArgGroup;
using quib::cmdline::Command;
using quib::cmdline::ValueType;

constexpr std::array<std::string_view, 29> top_words{
    "alpha", "bravo",  "charlie", "delta", "echo",  "foxtrot", "golf",   "hotel",   "india",  "juliet",
    "kilo",  "lima",   "mike",    "nov",   "oscar", "live",    "quebec", "romeo",   "sierra", "tango",
    "unif",  "victor", "whiskey", "xray",  "yank",  "zulu",    "_inner", "_second", "_third"};
constexpr std::array<std::string_view, 16> live_words{"start", "stop",  "list",   "revive", "boot",  "signoff",
                                                      "fork",  "pulse", "save",   "amend",  "drift", "wait",
                                                      "ping",  "trace", "status", "reset"};
constexpr std::array<std::string_view, 1> all_id{"all"};
constexpr std::array<std::string_view, 3> ids_a{"id", "mode", "force"};
constexpr std::array<std::string_view, 2> ids_b{"target", "timeout"};
constexpr std::array<std::string_view, 2> ids_c{"all", "offline"};
constexpr std::array<std::string_view, 1> ids_live{"id"};
constexpr std::array<std::string_view, 1> echo_aliases{"say"};

Command top_command(std::size_t i) {
  Command c(top_words[i]);
  switch (i % 3) {
    case 0:
      c.reserve(3, 0)
          .group(ArgGroup(top_words[i]).members(ids_a).multiple())
          .arg(Arg("id").value_name("ID").required().help("Perch identity"))
          .arg(Arg("mode").value_name("MODE").long_name("mode").default_value("listen").help("How to listen"))
          .arg(Arg("force").long_name("force").value_type(ValueType::Flag).help("Proceed anyway"));
      break;
    case 1:
      c.reserve(2, 0)
          .group(ArgGroup(top_words[i]).members(ids_b).multiple())
          .arg(Arg("target").value_name("TARGET").required().help("Where to send"))
          .arg(Arg("timeout")
                   .value_name("TIMEOUT")
                   .long_name("timeout")
                   .value_type(ValueType::U64)
                   .help("Milliseconds to wait"));
      break;
    default:
      c.reserve(2, 0)
          .group(ArgGroup(top_words[i]).members(ids_c).multiple())
          .arg(Arg("all").long_name("all").value_type(ValueType::Flag).help("Every perch"))
          .arg(Arg("offline")
                   .long_name("offline")
                   .value_type(ValueType::Flag)
                   .conflicts_with(all_id)
                   .help("Offline only"));
      break;
  }
  c.about("A command of the benchmark grammar with a one-line description");
  if (top_words[i].starts_with('_')) c.hidden();
  if (top_words[i] == "echo") c.aliases(echo_aliases);
  return c;
}

// Built in a function and returned by value, as a grammar does, so that it is moved
// into its parent rather than copied from a chain of setters.
Command live_command(std::string_view word) {
  Command c(word);
  c.reserve(1, 0)
      .group(ArgGroup(word).members(ids_live).multiple())
      .arg(Arg("id").value_name("ID").required().help("Perch identity"))
      .about("A command of the live group");
  return c;
}

Command live_group() {
  Command live("live");
  live.reserve(0, live_words.size()).group(ArgGroup("Live").multiple());
  for (const std::string_view w : live_words) live.subcommand(live_command(w));
  live.about("Live perches").subcommand_required().help_when_bare();
  return live;
}

Command build_tree() {
  Command root("bench");
  root.reserve(0, top_words.size()).group(ArgGroup("Bench").multiple());
  for (std::size_t i = 0; i < top_words.size(); ++i) {
    root.subcommand(top_words[i] == "live" ? live_group() : top_command(i));
  }
  root.about("Benchmark grammar").version("1.0.0").help_when_bare();
  return root;
}

// The same tree declared the way a grammar of constants does: each command's arguments
// are one constant table that the command borrows, and each command is declared in
// place inside its parent.
constexpr std::array<Arg, 3> table_a{
    Arg("id").value_name("ID").required().help("Perch identity"),
    Arg("mode").value_name("MODE").long_name("mode").default_value("listen").help("How to listen"),
    Arg("force").long_name("force").value_type(ValueType::Flag).help("Proceed anyway")};
constexpr std::array<Arg, 2> table_b{
    Arg("target").value_name("TARGET").required().help("Where to send"),
    Arg("timeout").value_name("TIMEOUT").long_name("timeout").value_type(ValueType::U64).help("Milliseconds to wait")};
constexpr std::array<Arg, 2> table_c{
    Arg("all").long_name("all").value_type(ValueType::Flag).help("Every perch"),
    Arg("offline").long_name("offline").value_type(ValueType::Flag).conflicts_with(all_id).help("Offline only")};
constexpr std::array<Arg, 1> table_live{Arg("id").value_name("ID").required().help("Perch identity")};

Command build_tree_from_tables() {
  Command root("bench");
  root.reserve(0, top_words.size()).group(ArgGroup("Bench").multiple());
  for (std::size_t i = 0; i < top_words.size(); ++i) {
    Command& c = root.add_subcommand(top_words[i]);
    if (top_words[i] == "live") {
      c.reserve(0, live_words.size()).group(ArgGroup("Live").multiple());
      for (const std::string_view w : live_words) {
        c.add_subcommand(w)
            .group(ArgGroup(w).members(ids_live).multiple())
            .args(table_live)
            .about("A command of the live group");
      }
      c.about("Live perches").subcommand_required().help_when_bare();
      continue;
    }
    switch (i % 3) {
      case 0:
        c.group(ArgGroup(top_words[i]).members(ids_a).multiple()).args(table_a);
        break;
      case 1:
        c.group(ArgGroup(top_words[i]).members(ids_b).multiple()).args(table_b);
        break;
      default:
        c.group(ArgGroup(top_words[i]).members(ids_c).multiple()).args(table_c);
        break;
    }
    c.about("A command of the benchmark grammar with a one-line description");
    if (top_words[i].starts_with('_')) c.hidden();
    if (top_words[i] == "echo") c.aliases(echo_aliases);
  }
  root.about("Benchmark grammar").version("1.0.0").help_when_bare();
  return root;
}

const std::vector<std::string>& live_line() {
  static const std::vector<std::string> words{"bench", "live", "start", "abc"};
  return words;
}

const std::vector<std::string>& top_line() {
  static const std::vector<std::string> words{"bench", "kilo", "target", "--timeout", "500"};
  return words;
}

void BM_BuildAndParse(benchmark::State& state, const std::vector<std::string>& (*line)()) {
  const std::vector<std::string>& words = line();
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the library's loop idiom
    const Command tree = build_tree();
    auto result = quib::cmdline::parse(tree, words);
    if (!result) state.SkipWithError("refused");
    benchmark::DoNotOptimize(result);
  }
}

void BM_BuildFromTablesAndParse(benchmark::State& state, const std::vector<std::string>& (*line)()) {
  const std::vector<std::string>& words = line();
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the library's loop idiom
    const Command tree = build_tree_from_tables();
    auto result = quib::cmdline::parse(tree, words);
    if (!result) state.SkipWithError("refused");
    benchmark::DoNotOptimize(result);
  }
}

void BM_ParseOnly(benchmark::State& state, const std::vector<std::string>& (*line)()) {
  const std::vector<std::string>& words = line();
  const Command tree = build_tree();
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the library's loop idiom
    auto result = quib::cmdline::parse(tree, words);
    if (!result) state.SkipWithError("refused");
    benchmark::DoNotOptimize(result);
  }
}

void BM_BuildOnly(benchmark::State& state) {
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the library's loop idiom
    Command tree = build_tree();
    benchmark::DoNotOptimize(tree);
  }
}

BENCHMARK_CAPTURE(BM_BuildAndParse, live_start, live_line);
BENCHMARK_CAPTURE(BM_BuildAndParse, top_level, top_line);
BENCHMARK_CAPTURE(BM_BuildFromTablesAndParse, live_start, live_line);
BENCHMARK_CAPTURE(BM_BuildFromTablesAndParse, top_level, top_line);
BENCHMARK_CAPTURE(BM_ParseOnly, live_start, live_line);
BENCHMARK_CAPTURE(BM_ParseOnly, top_level, top_line);
BENCHMARK(BM_BuildOnly);

}  // namespace
