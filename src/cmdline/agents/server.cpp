// The protocol server on the standard streams: one JSON-RPC 2.0 message a line in, its
// answer out (answered by McpServer, whose reading of JSON is in call.cpp).
#include <quib/cmdline/agents.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <quib/cmdline/completion_script.h>
#include <quib/cmdline/native.h>
#include <quib/cmdline/program.h>
#include "cmdline/agents/call.h"
#include "cmdline/native.h"

namespace quib::cmdline {

namespace {

/// The longest message read; the rest of a longer line is skipped and answered as unreadable.
constexpr std::size_t longest_message = std::size_t{64} << 20U;

}  // namespace

std::span<const std::string_view> mcp_revisions() noexcept { return detail::served_revisions; }

std::string mcp_variable(std::string_view program) {
  // The completion variable's own rule for the name, with another ending.
  std::string variable = completion_variable(program);
  constexpr std::string_view ending = "_COMPLETE";
  variable.resize(variable.size() - ending.size());
  variable += "_MCP";
  return variable;
}

McpServer::McpServer(Command root, ToolJudge judge, std::string_view version)
    : root_(std::move(root)),
      judge_(std::move(judge)),
      version_(version.empty() ? root_.get_version() : version),
      tools_(tools_json(root_)) {}

void serve_mcp_if_requested(Command (*tree)(), const ToolJudge& judge, std::string_view version) {
  Command root = tree();
  const std::string variable = mcp_variable(root.name());
  const char* value = std::getenv(variable.c_str());  // NOLINT(concurrency-mt-unsafe): before any thread starts
  if (value == nullptr || *value == '\0') return;
  // The handler may start the program again; that child must run, not serve.
  detail::remove_environment_variable(variable);
  McpServer server(std::move(root), judge, version);
  std::string pending;
  bool skipping = false;  // the rest of a line past the longest message
  std::array<char, 1U << 16U> buffer{};
  const auto answer_line = [&](std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) return;
    std::string answer = server.answer(line);
    if (answer.empty()) return;
    answer += '\n';
    if (write_all(standard_output, answer) != 0) std::exit(exit_failure);  // NOLINT(concurrency-mt-unsafe)
  };
  while (true) {
    std::size_t got = 0;
    if (read_some(standard_input, buffer, got) != 0 || got == 0) break;
    std::string_view chunk(buffer.data(), got);
    while (!chunk.empty()) {
      const std::size_t end = chunk.find('\n');
      const std::string_view part = chunk.substr(0, end);
      if (!skipping) {
        if (pending.size() + part.size() > longest_message) {
          skipping = true;
          pending.clear();
        } else {
          pending += part;
        }
      }
      if (end == std::string_view::npos) break;
      if (skipping) {
        std::string answer =
            detail::error_answer("null", detail::parse_error, "Parse error: the message is longer than 64 MiB");
        answer += '\n';
        if (write_all(standard_output, answer) != 0) std::exit(exit_failure);  // NOLINT(concurrency-mt-unsafe)
      } else {
        answer_line(pending);
      }
      skipping = false;
      pending.clear();
      chunk.remove_prefix(end + 1);
    }
  }
  if (!skipping) answer_line(pending);
  std::exit(exit_success);  // NOLINT(concurrency-mt-unsafe)
}

}  // namespace quib::cmdline
