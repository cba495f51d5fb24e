// The protocol server: JSON-RPC 2.0 on standard input and output, one message a line,
// answering the lifecycle, `ping` and the tools of a command tree.
#include <quib/cmdline/agents.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include <quib/cmdline/completion_script.h>
#include <quib/cmdline/native.h>
#include <quib/cmdline/program.h>
#include "cmdline/agents/call.h"
#include "cmdline/agents/json_text.h"
#include "cmdline/native.h"

namespace quib::cmdline {

namespace {

using Json = nlohmann::ordered_json;

// The revisions whose lifecycle opens with `initialize`, newest first.
constexpr std::array<std::string_view, 4> served_revisions{"2025-11-25", "2025-06-18", "2025-03-26", "2024-11-05"};

// JSON-RPC 2.0's error codes.
constexpr int parse_error = -32700;
constexpr int invalid_request = -32600;
constexpr int method_not_found = -32601;
constexpr int invalid_params = -32602;
constexpr int internal_error = -32603;

/// The longest message read; the rest of a longer line is skipped and answered as unreadable.
constexpr std::size_t longest_message = std::size_t{64} << 20U;

std::string dumped(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string error_answer(const std::string& id, int code, std::string_view message) {
  std::string out = R"({"jsonrpc":"2.0","id":)";
  out += id;
  out += R"(,"error":{"code":)";
  out += std::to_string(code);
  out += R"(,"message":)";
  detail::write_json_string(out, message);
  out += "}}";
  return out;
}

std::string result_answer(const std::string& id, std::string_view result) {
  std::string out = R"({"jsonrpc":"2.0","id":)";
  out += id;
  out += R"(,"result":)";
  out += result;
  out += '}';
  return out;
}

/// Whether `id` is one JSON-RPC allows: a string, a number or null.
bool is_valid_id(const Json& id) { return id.is_string() || id.is_number() || id.is_null(); }

}  // namespace

std::span<const std::string_view> mcp_revisions() noexcept { return served_revisions; }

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

namespace {

/// One request or notification of a session, answered; empty for a notification.
class Exchange {
 public:
  Exchange(const Command& root, const ToolJudge& judge, std::string_view version, std::string_view tools)
      : root_(root), judge_(judge), version_(version), tools_(tools) {}

  std::string answer(const Json& message) const {
    if (!message.is_object()) return error_answer("null", invalid_request, "Invalid Request: not an object");
    const auto id_at = message.find("id");
    const bool has_id = id_at != message.end();
    const std::string id = has_id && is_valid_id(*id_at) ? dumped(*id_at) : "null";
    if (has_id && !is_valid_id(*id_at)) {
      return error_answer("null", invalid_request, "Invalid Request: the id must be a string, a number or null");
    }
    const auto version = message.find("jsonrpc");
    if (version == message.end() || *version != "2.0") {
      return error_answer(id, invalid_request, R"(Invalid Request: "jsonrpc" must be "2.0")");
    }
    const auto method_at = message.find("method");
    if (method_at == message.end()) {
      // A response to a request of ours; this server sends none, so nothing answers it.
      if (message.contains("result") || message.contains("error")) return {};
      return error_answer(id, invalid_request, R"(Invalid Request: no "method")");
    }
    if (!method_at->is_string()) return error_answer(id, invalid_request, R"(Invalid Request: "method" is no string)");
    const auto& method = method_at->get_ref<const std::string&>();
    const auto params_at = message.find("params");
    const Json none;
    const Json& params = params_at == message.end() ? none : *params_at;
    if (!params.is_null() && !params.is_object() && !params.is_array()) {
      return error_answer(id, invalid_request, R"(Invalid Request: "params" must be an object or an array)");
    }
    if (!has_id) return {};  // a notification (notifications/initialized, cancelled, ...) asks for no answer
    try {
      return result_or_error(id, method, params);
    } catch (const std::exception& e) {
      return error_answer(id, internal_error, std::string("Internal error: ") + e.what());
    }
  }

 private:
  std::string result_or_error(const std::string& id, const std::string& method, const Json& params) const {
    if (method == "initialize") return result_answer(id, initialize(params));
    if (method == "ping") return result_answer(id, "{}");
    if (method == "tools/list") {
      std::string result = R"({"tools":)";
      result += tools_;
      result += '}';
      return result_answer(id, result);
    }
    if (method == "tools/call") {
      if (!params.is_object()) return error_answer(id, invalid_params, R"(Invalid params: tools/call takes an object)");
      const auto name = params.find("name");
      if (name == params.end() || !name->is_string()) {
        return error_answer(id, invalid_params, R"(Invalid params: tools/call needs the tool's "name", a string)");
      }
      const auto arguments = params.find("arguments");
      const Json none;
      return result_answer(id, detail::call_tool(root_, name->get_ref<const std::string&>(),
                                                 arguments == params.end() ? none : *arguments, judge_));
    }
    return error_answer(id, method_not_found, "Method not found: " + method);
  }

  std::string initialize(const Json& params) const {
    // The client's revision when it is one served, else the newest, which the client
    // may take or leave.
    std::string_view agreed = served_revisions.front();
    if (params.is_object()) {
      if (const auto asked = params.find("protocolVersion"); asked != params.end() && asked->is_string()) {
        for (const std::string_view revision : served_revisions) {
          if (*asked == revision) agreed = revision;
        }
      }
    }
    std::string out = R"({"protocolVersion":)";
    detail::write_json_string(out, agreed);
    out += R"(,"capabilities":{"tools":{"listChanged":false}},"serverInfo":{"name":)";
    detail::write_json_string(out, root_.name());
    out += R"(,"version":)";
    detail::write_json_string(out, version_);
    out += R"(},"instructions":)";
    std::string instructions = "Each tool is a command of ";
    instructions += root_.name();
    instructions +=
        ", its properties the command's arguments. A call is turned into the command's words and judged by its "
        "parser; a refused call answers with isError, the property at fault, what it expects and the nearest "
        "valid names.";
    detail::write_json_string(out, instructions);
    out += '}';
    return out;
  }

  const Command& root_;
  const ToolJudge& judge_;
  std::string_view version_;
  std::string_view tools_;
};

}  // namespace

std::string McpServer::answer(std::string_view message) {
  const Json parsed = Json::parse(message, nullptr, false);
  if (parsed.is_discarded()) return error_answer("null", parse_error, "Parse error: the message is not JSON");
  const Exchange exchange(root_, judge_, version_, tools_);
  if (!parsed.is_array()) return exchange.answer(parsed);
  // A batch: one answer per request, in one array; none at all for notifications alone.
  if (parsed.empty()) return error_answer("null", invalid_request, "Invalid Request: an empty batch");
  std::string out;
  for (const Json& element : parsed) {
    std::string one = exchange.answer(element);
    if (one.empty()) continue;
    out += out.empty() ? '[' : ',';
    out += one;
  }
  if (!out.empty()) out += ']';
  return out;
}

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
        std::string answer = error_answer("null", parse_error, "Parse error: the message is longer than 64 MiB");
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
