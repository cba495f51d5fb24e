// The script check on inputs that double: each benchmark reports the order it grows in
// (Google Benchmark's complexity fit), so a path that grows faster than its input shows.
// The three inputs are those that once grew with their square: unreadable parts mixed
// with calls, many words from the shell in one call, many words that need a stand-in
// value; and a real hook repeated.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "scripts/script_check.h"

namespace {

std::string unreadable_parts_mixed_with_calls(std::size_t lines) {
  std::string script;
  for (std::size_t i = 0; i < lines; ++i) script += i % 2 == 0 ? "quib send lead \"$X\"\n" : "echo )\n";
  return script;
}

std::string words_from_the_shell(std::size_t words) {
  std::string script = "quib new-alarm me 10m";
  for (std::size_t i = 0; i < words; ++i) script += " \"$W" + std::to_string(i) + "\"";
  return script + "\n";
}

std::string words_needing_a_stand_in(std::size_t words) {
  std::string script = "quib live start w";
  for (std::size_t i = 0; i < words; ++i) script += " --period \"$P" + std::to_string(i) + "\"";
  return script + "\n";
}

std::string hook_repeated(std::size_t lines) {
  const std::string hook =
      "SELF_ID=${QUIB_SELF:-$(quib whoami)}\n"
      "quib setup \"$SELF_ID\" >/dev/null 2>&1 || true\n"
      "QUIB_DEBUG=1 quib live start \"$SELF_ID\" --period \"$PERIOD\"\n"
      "if quib list --all --offline; then echo listed; fi\n"
      "echo done | quib send lead\n"
      "quib new-alarm \"$SELF_ID\" 10m \"check\" \\\n  --message-file /tmp/a\n"
      "for p in a b; do env Q=1 nohup quib send \"$p\" --reply-to \"$SELF_ID\" & done\n";
  std::string script;
  while (script.size() / 40 < lines) script += hook;
  return script;
}

template <std::string (*Make)(std::size_t)>
void check(benchmark::State& state) {
  const std::string script = Make(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::string out;
    quib::scripts::ScriptCheck checker({.format = quib::scripts::ReportFormat::Json}, out, [&out] { out.clear(); });
    checker.check("-", script);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * script.size()));
}

BENCHMARK(check<unreadable_parts_mixed_with_calls>)
    ->Name("unreadable_parts_mixed_with_calls")
    ->RangeMultiplier(2)
    ->Range(12'500, 800'000)
    ->Complexity(benchmark::oAuto)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(check<words_from_the_shell>)
    ->Name("words_from_the_shell_in_one_call")
    ->RangeMultiplier(2)
    ->Range(5'000, 80'000)
    ->Complexity(benchmark::oAuto)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(check<words_needing_a_stand_in>)
    ->Name("words_needing_a_stand_in")
    ->RangeMultiplier(2)
    ->Range(5'000, 80'000)
    ->Complexity(benchmark::oAuto)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(check<hook_repeated>)
    ->Name("hook_lines")
    ->RangeMultiplier(2)
    ->Range(5'000, 80'000)
    ->Complexity(benchmark::oAuto)
    ->Unit(benchmark::kMillisecond);

}  // namespace
