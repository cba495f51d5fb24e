// The release gate on wide and deep grammars: reading two snapshot texts and comparing
// them grows with the snapshot, for the number of sibling commands, of a command's
// arguments and for the depth of nesting alike (Google Benchmark's complexity fit says how).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "release/compat.h"
#include "release/snapshot.h"

namespace {

constexpr std::string_view command_fields =
    R"("about":"","long_about":"","version":null,"hidden":false,"aliases":[],"subcommand_required":false,)"
    R"("help_when_bare":false,"group":null,"args":[],"subcommands":[)";

std::string opening(std::string_view word) {
  std::string out = R"({"word":")";
  out += word;
  out += "\",";
  out += command_fields;
  return out;
}

/// A snapshot whose root has `count` commands, each named `prefix` and its number.
std::string siblings(std::int64_t count, std::string_view prefix) {
  std::string text = R"({"snapshot_format":1,"root":)" + opening("t");
  for (std::int64_t i = 0; i < count; ++i) {
    if (i > 0) text += ',';
    text += opening(std::string(prefix) + std::to_string(i)) + "]}";
  }
  return text + "]}}";
}

/// How the arguments of `arguments` are kept apart.
enum class Apart : std::uint8_t {
  Ring,   ///< each conflicts with the next (the last with the first), the first four an exclusive group
  Alone,  ///< every one stands alone
  Group,  ///< all of them are one exclusive group
};

/// A snapshot whose one command has `count` flags, kept apart as `apart` says: the pairs
/// kept apart grow with the arguments (for Alone and Group, with their square).
std::string arguments(std::int64_t count, Apart apart = Apart::Ring) {
  std::string text = R"({"snapshot_format":1,"root":)" + opening("t") + R"({"word":"c",)";
  text += command_fields.substr(0, command_fields.find(R"("group")"));
  text += R"("group":{"id":"g","members":[)";
  for (std::int64_t i = 0; i < (apart == Apart::Group ? count : apart == Apart::Ring ? 4 : 0); ++i) {
    text += i > 0 ? R"(,"a)" : R"("a)";
    text += std::to_string(i);
    text += '"';
  }
  text += R"(],"multiple":false,"required":false},"args":[)";
  for (std::int64_t i = 0; i < count; ++i) {
    const std::string id = 'a' + std::to_string(i);
    if (i > 0) text += ',';
    text += R"({"id":")";
    text += id;
    text += R"(","form":"flag","long":")";
    text += id;
    text += R"(","short":null,"value_name":"V","type":"flag","action":"set_true","required":false,"default":null,)"
            R"("conflicts":[)";
    if (apart == Apart::Ring) {
      text += R"("a)";
      text += std::to_string((i + 1) % count);
      text += '"';
    }
    text += R"(],"multiple_values":false,"trailing":false,"hidden":false,"help":"","long_help":"",)";
    text += apart == Apart::Alone ? R"("alone":true})" : R"("alone":false})";
  }
  return text + R"(],"subcommands":[]}]}})";
}

/// A snapshot of a chain of `levels` commands below the root.
std::string chain(std::int64_t levels) {
  std::string text = R"({"snapshot_format":1,"root":)" + opening("t");
  for (std::int64_t i = 0; i < levels; ++i) text += opening("c");
  for (std::int64_t i = 0; i < levels; ++i) text += "]}";
  return text + "]}}";
}

void compare_texts(benchmark::State& state, const std::string& before, const std::string& after) {
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the library's loop idiom
    const auto b = quib::release::from_text(before);
    const auto a = quib::release::from_text(after);
    benchmark::DoNotOptimize(quib::release::compare(b, a));
  }
  state.SetComplexityN(state.range(0));
}

/// 8,000 to 64,000 siblings, doubling, with the complexity fitted.
void doublings(benchmark::internal::Benchmark* bench) {
  for (std::int64_t n = 8000; n <= 64000; n *= 2) bench->Arg(n);
  bench->Complexity();
}

// The same commands on both sides, and every one renamed (each old word removed, each
// new one added): the pairing by word and the selection of each word both ask the level.
void compat_siblings_same(benchmark::State& state) {
  const std::string text = siblings(state.range(0), "c");
  compare_texts(state, text, text);
}
BENCHMARK(compat_siblings_same)->Apply(doublings)->Unit(benchmark::kMillisecond);

void compat_siblings_renamed(benchmark::State& state) {
  compare_texts(state, siblings(state.range(0), "c"), siblings(state.range(0), "d"));
}
BENCHMARK(compat_siblings_renamed)->Apply(doublings)->Unit(benchmark::kMillisecond);

// One command's arguments, the same on both sides: the declaration checks of each
// snapshot read and the pairs kept apart are answered from indexes built once per
// command, not by a scan of every argument for each argument.
void compat_arguments(benchmark::State& state) {
  const std::string text = arguments(state.range(0));
  compare_texts(state, text, text);
}
BENCHMARK(compat_arguments)->Apply(doublings)->Unit(benchmark::kMillisecond);

// Every argument standing alone, or all in one exclusive group: the pairs they make are
// asked of the sets that make them, never listed.
void compat_arguments_alone(benchmark::State& state) {
  const std::string text = arguments(state.range(0), Apart::Alone);
  compare_texts(state, text, text);
}
BENCHMARK(compat_arguments_alone)->Apply(doublings)->Unit(benchmark::kMillisecond);

void compat_arguments_grouped(benchmark::State& state) {
  const std::string text = arguments(state.range(0), Apart::Group);
  compare_texts(state, text, text);
}
BENCHMARK(compat_arguments_grouped)->Apply(doublings)->Unit(benchmark::kMillisecond);

// Nesting up to the deepest a snapshot may hold (two levels per command).
void compat_nesting(benchmark::State& state) {
  const std::string text = chain(state.range(0));
  compare_texts(state, text, text);
}
BENCHMARK(compat_nesting)
    ->RangeMultiplier(2)
    ->Range(32, static_cast<std::int64_t>(quib::release::max_snapshot_depth / 2 - 2))
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

// Past it, the text is refused where the limit is reached, whatever follows.
void refused_nesting(benchmark::State& state) {
  const std::string text = chain(state.range(0));
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the library's loop idiom
    try {
      benchmark::DoNotOptimize(quib::release::from_text(text));
    } catch (const std::invalid_argument& refused) {
      benchmark::DoNotOptimize(refused.what());
    }
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(refused_nesting)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace
