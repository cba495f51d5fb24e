// What the agents' part reads as JSON, in one source: a structured call of a tool (the
// canonical words it stands for, which property each word came from, or why it has no
// words) and the protocol server's messages.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include <quib/cmdline/agents.h>
#include <quib/cmdline/command.h>
#include <quib/cmdline/error.h>

namespace quib::cmdline::detail {

/// The tool result of a call whose arguments are already read (null for none given).
[[nodiscard]] std::string call_tool(const Command& root, std::string_view tool, const nlohmann::ordered_json& arguments,
                                    const ToolJudge& judge);

/// The `isError` result of a refusal, given as the text of its JSON object.
[[nodiscard]] std::string error_result(const std::string& refusal);

/// The revisions whose lifecycle opens with `initialize`, newest first.
inline constexpr std::array<std::string_view, 4> served_revisions{"2025-11-25", "2025-06-18", "2025-03-26",
                                                                  "2024-11-05"};

/// JSON-RPC 2.0's code of a message that is not JSON.
inline constexpr int parse_error = -32700;

/// A JSON-RPC error answer (one line, no line break); `id` is the request's id as JSON text.
[[nodiscard]] std::string error_answer(const std::string& id, int code, std::string_view message);

}  // namespace quib::cmdline::detail
