// Runs the parse fuzz target over hand-picked lines and over lines generated from a
// fixed seed out of grammar words and awkward bytes, so every build (and the sanitizer
// build) exercises the target even without its corpus.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void run(std::string_view line) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
}

}  // namespace

int main() {
  using namespace std::string_view_literals;
  const std::vector<std::string_view> pieces{"setup"sv,
                                             "poll"sv,
                                             "send"sv,
                                             "deliver"sv,
                                             "ask"sv,
                                             "live"sv,
                                             "start"sv,
                                             "list"sv,
                                             "new-alarm"sv,
                                             "_psyche-wrapper"sv,
                                             "amend-signoff"sv,
                                             "context-save"sv,
                                             "signoff"sv,
                                             "help"sv,
                                             "--help"sv,
                                             "-h"sv,
                                             "-V"sv,
                                             "--version"sv,
                                             "--"sv,
                                             "-"sv,
                                             ""sv,
                                             "--all"sv,
                                             "--offline"sv,
                                             "--period"sv,
                                             "--period=7"sv,
                                             "-m"sv,
                                             "-mbye"sv,
                                             "--message-file"sv,
                                             "--timeout"sv,
                                             "18446744073709551615"sv,
                                             "18446744073709551616"sv,
                                             "4294967296"sv,
                                             "007"sv,
                                             "-1"sv,
                                             "\xff\xfe"sv,
                                             "\xc3\xa9"sv,
                                             "\xe2\x80"sv,
                                             "a\tb\nc"sv,
                                             "--fix=yes"sv,
                                             "="sv,
                                             "--="sv,
                                             "x"sv};
  std::mt19937 rng(20261214);  // fixed seed: the same lines on every run
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(0, 8);
  std::size_t lines = 0;
  for (const auto piece : pieces) {
    run(piece);
    ++lines;
  }
  for (int i = 0; i < 20000; ++i) {
    std::string line;
    const int n = length(rng);
    for (int w = 0; w < n; ++w) {
      if (w > 0) line.push_back('\0');
      line += pieces[pick(rng)];
    }
    run(line);
    ++lines;
  }
  std::printf("replayed %zu lines without a fault\n", lines);
  return 0;
}
