// Speed of an agent's call: one tools/call judged in the protocol server's process, a
// tools/list answer, and, side by side, what a bridge pays for the same call, which
// starts a process per call (quib-parse --json on the same words).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include <quib/cli/agents.h>
#include <quib/cli/grammar.h>
#include <quib/cmdline/agents.h>
#include <quib/cmdline/command.h>

extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace {

quib::cmdline::McpServer server() {
  return quib::cmdline::McpServer(
      quib::cli::root_command(),
      [](std::span<const std::string> words) -> quib::cmdline::Result<quib::cmdline::ToolAnswer> {
        auto parsed = quib::cli::parse_args(words);
        if (!parsed) return std::move(parsed).error();
        return quib::cli::record_answer(*parsed);
      });
}

constexpr std::string_view send_call =
    R"({"jsonrpc":"2.0","id":7,"method":"tools/call","params":{"name":"send","arguments":{"target":"lead","reply_to":"-x"}}})";

// One call judged in-process: the message read, its words made, parsed, the record answered.
void tools_call_in_process(benchmark::State& state) {
  quib::cmdline::McpServer s = server();
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    std::string answer = s.answer(send_call);
    benchmark::DoNotOptimize(answer);
  }
}
BENCHMARK(tools_call_in_process);

// The same call refused (a property near a real one), the refusal made in the call's terms.
void tools_call_refused(benchmark::State& state) {
  quib::cmdline::McpServer s = server();
  const std::string call =
      R"({"jsonrpc":"2.0","id":7,"method":"tools/call","params":{"name":"send","arguments":{"target":"lead","reply-to":"x"}}})";
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    std::string answer = s.answer(call);
    benchmark::DoNotOptimize(answer);
  }
}
BENCHMARK(tools_call_refused);

// A tools/list answer: every tool's schema, made once for the session.
void tools_list_answer(benchmark::State& state) {
  quib::cmdline::McpServer s = server();
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    std::string answer = s.answer(R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})");
    benchmark::DoNotOptimize(answer);
  }
}
BENCHMARK(tools_list_answer);

// The schemas written from a newly built tree, which a session does once.
void tools_json_from_tree(benchmark::State& state) {
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    std::string tools = quib::cmdline::tools_json(quib::cli::root_command());
    benchmark::DoNotOptimize(tools);
  }
}
BENCHMARK(tools_json_from_tree);

// What a bridge pays per call: a process started on the same words, its JSON answer
// read (here sent to /dev/null) and waited for.
void quib_parse_process_per_call(benchmark::State& state) {
  std::array<std::string, 6> words{QUIB_PARSE_PROGRAM, "--json", "send", "lead", "--reply-to=-x", ""};
  std::array<char*, 6> argv{words[0].data(), words[1].data(), words[2].data(),
                            words[3].data(), words[4].data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot start quib-parse");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
  }
  posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(quib_parse_process_per_call)->UseRealTime();

}  // namespace
