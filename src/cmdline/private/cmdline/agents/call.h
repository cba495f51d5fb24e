// A structured call of a tool, read from its JSON arguments: the canonical words it stands
// for, which property each word came from, or why it has no words.
#pragma once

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

}  // namespace quib::cmdline::detail
