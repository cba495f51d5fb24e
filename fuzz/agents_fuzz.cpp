// Fuzz target of an agent's tool calls against quib: the input's first line is the tool's
// name, the rest the call's arguments as JSON text (often not JSON at all). Every answer
// is a JSON tool result whose refusal says the same as text and as structured content;
// a refusal of the parser names the property at fault (or, for a group, the properties);
// a call the parser accepts is its record field by field, and the call made back from
// its words turns into the same words again.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include <quib/cli/grammar.h>
#include <quib/cli/to_args.h>
#include <quib/cmdline/agents.h>
#include <quib/cmdline/command.h>
#include "agents_check.h"
#include "fuzz_check.h"

namespace {

using Json = nlohmann::ordered_json;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);  // NOLINT(*-reinterpret-cast)
  const std::size_t line_end = input.find('\n');
  const std::string_view tool = input.substr(0, line_end);
  const std::string_view arguments =
      line_end == std::string_view::npos ? std::string_view() : input.substr(line_end + 1);
  const quib::cmdline::Command root = quib::cli::root_command();

  std::vector<std::string> judged;
  std::optional<quib::cli::Cli> record;
  const auto judge = [&](std::span<const std::string> words) -> quib::cmdline::Result<quib::cmdline::ToolAnswer> {
    judged.assign(words.begin(), words.end());
    auto parsed = quib::cli::parse_args(words);
    if (!parsed) return std::move(parsed).error();
    record = *parsed;
    return quib::cmdline::ToolAnswer{"ok", {}};
  };
  const std::string text = quib::cmdline::call_tool(root, tool, arguments, judge);
  const Json result = Json::parse(text, nullptr, false);
  if (result.is_discarded() || !result.is_object()) fuzz::fail("the tool result is no JSON object", text);
  if (!result.contains("isError") || !result["isError"].is_boolean()) fuzz::fail("no isError", text);
  if (result["isError"].get<bool>()) {
    const Json& refusal = result["structuredContent"];
    if (Json::parse(result["content"][0]["text"].get<std::string>(), nullptr, false) != refusal) {
      fuzz::fail("the refusal's text and structured content differ", text);
    }
    if (!judged.empty() && !record && refusal["property"].is_null() && refusal["properties"].empty()) {
      fuzz::fail("a refusal of the parser names no property", text);
    }
    return 0;
  }
  if (!record) fuzz::fail("a result the parser gave no record for", text);
  const Json given = Json::parse(arguments.empty() ? std::string_view("{}") : arguments, nullptr, false);
  if (const std::string differs = agents_check::holds(agents_check::command_fields(*record), given); !differs.empty()) {
    fuzz::fail("the record does not hold the call's values", differs);
  }
  const auto words = quib::cli::to_args(*record);
  if (!words || *words != judged) fuzz::fail("the words judged are not the record's canonical words", text);
  const quib::cmdline::ToolCall back = quib::cmdline::call_of(root, judged);
  if (back.tool != tool) fuzz::fail("the call made back names another tool", back.tool);
  if (quib::cmdline::call_words(root, back.tool, back.arguments).words != judged) {
    fuzz::fail("the call made back turns into other words", back.arguments);
  }
  return 0;
}
