// quib's tools through the grammar: a call that the schema accepts is the record the
// parser makes of its words, field by field; the call made back from a record is the
// same canonical line; an agent's mistakes are answered in the call's terms.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include <quib/cli/agents.h>
#include <quib/cli/fields.h>
#include <quib/cli/grammar.h>
#include <quib/cli/to_args.h>
#include <quib/cmdline/agents.h>
#include <quib/cmdline/command.h>
#include <quib/cmdline/native.h>

#include "agents_check.h"

namespace {

using CallJson = nlohmann::ordered_json;
using agents_check::command_fields;
using agents_check::holds;

/// The judge of the tests: the grammar's parse, the record held as the answer's fields.
struct Judged {
  std::optional<quib::cli::Cli> record;
  CallJson result;
};
Judged judged(std::string_view tool, const CallJson& arguments) {
  Judged out;
  const auto judge = [&out](std::span<const std::string> words) -> quib::cmdline::Result<quib::cmdline::ToolAnswer> {
    auto parsed = quib::cli::parse_args(words);
    if (!parsed) return std::move(parsed).error();
    out.record = *parsed;
    return quib::cli::record_answer(*parsed);
  };
  out.result = CallJson::parse(quib::cmdline::call_tool(quib::cli::root_command(), tool, arguments.dump(), judge));
  return out;
}

/// A value of every property of a tool, hostile where it may be: text that begins with
/// a hyphen, the largest numbers, lists of several words; of two properties kept apart,
/// the first.
CallJson full_call(const CallJson& schema, bool hyphens) {
  CallJson call = CallJson::object();
  std::vector<std::string> apart;
  if (schema.contains("allOf")) {
    for (const CallJson& rule : schema["allOf"]) {
      if (rule.contains("not")) apart.push_back(rule["not"]["required"][1]);
    }
  }
  for (const auto& [id, property] : schema["properties"].items()) {
    if (std::find(apart.begin(), apart.end(), id) != apart.end()) continue;
    const std::string type = property["type"];
    if (type == "boolean") {
      call[id] = true;
    } else if (type == "integer") {
      call[id] = property["maximum"];
    } else if (type == "array") {
      call[id] = CallJson::array({hyphens ? "-a" : "a", "--", "b c"});
    } else {
      call[id] = hyphens ? "-" + id : id + " value";
    }
  }
  return call;
}

TEST(QuibTools, EveryToolCalledInFullIsTheRecordOfItsWords) {
  const CallJson tools = CallJson::parse(quib::cmdline::tools_json(quib::cli::root_command()));
  ASSERT_EQ(tools.size(), 31U);  // the visible commands that are not groups: 15 at the top, 16 in live
  for (const CallJson& tool : tools) {
    for (const bool hyphens : {false, true}) {
      SCOPED_TRACE(tool["name"].get<std::string>() + (hyphens ? " with hyphens" : ""));
      const CallJson call = full_call(tool["inputSchema"], hyphens);
      const Judged answer = judged(tool["name"].get<std::string>(), call);
      ASSERT_EQ(answer.result["isError"], false) << answer.result.dump();
      ASSERT_TRUE(answer.record);
      EXPECT_EQ(holds(command_fields(*answer.record), call), "");
      // The way back: the record's canonical words are the call's, and its call is the same.
      const auto words = quib::cli::to_args(*answer.record);
      ASSERT_TRUE(words);
      const CallJson args(std::vector<std::string>(words->begin() + 1, words->end()));
      EXPECT_EQ(answer.result["structuredContent"]["args"], args);
      const quib::cmdline::ToolCall back = quib::cmdline::call_of(quib::cli::root_command(), *words);
      EXPECT_EQ(back.tool, tool["name"]);
      EXPECT_EQ(quib::cmdline::call_words(quib::cli::root_command(), back.tool, back.arguments).words, *words);
    }
  }
}

TEST(QuibTools, TheSuitesLinesComeBackAsCallsOfTheSameWords) {
  std::ifstream in(QUIB_SUITE_LINES);
  ASSERT_TRUE(in);
  std::size_t visible = 0;
  for (std::string text; std::getline(in, text);) {
    std::vector<std::string> line{"quib"};
    for (const auto& word : CallJson::parse(text)) line.push_back(word);
    SCOPED_TRACE(text);
    const auto parsed = quib::cli::parse_args(line);
    if (!parsed) continue;  // the suite's one refused line
    const auto words = quib::cli::to_args(*parsed);
    ASSERT_TRUE(words);
    const quib::cmdline::ToolCall call = quib::cmdline::call_of(quib::cli::root_command(), *words);
    if (call.tool.empty()) continue;  // a hidden command: no tool
    ++visible;
    const Judged answer = judged(call.tool, CallJson::parse(call.arguments));
    ASSERT_EQ(answer.result["isError"], false) << answer.result.dump();
    EXPECT_EQ(*answer.record, *parsed);
    EXPECT_EQ(quib::cmdline::call_words(quib::cli::root_command(), call.tool, call.arguments).words, *words);
  }
  EXPECT_GT(visible, 0U);
}

TEST(QuibTools, AnAgentsMistakesAreAnsweredWithThePropertyAndTheSuggestion) {
  struct Row {
    std::string_view name;
    std::string_view tool;
    std::string_view arguments;
    std::string_view kind;
    CallJson property;
    CallJson suggestions;
  };
  const std::vector<Row> rows = {
      {"a tool mistyped", "sned", R"({"target":"lead"})", "UnknownTool", nullptr, {"send"}},
      {"a live tool by its words", "live start", R"({"id":"w"})", "UnknownTool", nullptr, {"live_start"}},
      {"a property with hyphens",
       "send",
       R"({"target":"lead","reply-to":"x"})",
       "UnknownProperty",
       "reply-to",
       {"reply_to"}},
      {"a property as its option",
       "send",
       R"({"target":"lead","--reply-to":"x"})",
       "UnknownProperty",
       "--reply-to",
       {"reply_to"}},
      {"a property in camel case",
       "send",
       R"({"target":"lead","replyTo":"x"})",
       "UnknownProperty",
       "replyTo",
       {"reply_to"}},
      {"a wrong type", "live_start", R"({"id":"w","period":"600"})", "InvalidType", "period", CallJson::array()},
      {"a missing required argument", "send", R"({"reply_to":"x"})", "MissingRequiredArgument", "target",
       CallJson::array()},
      {"two conflicting arguments", "list", R"({"all":true,"offline":true})", "ArgumentConflict", "offline",
       CallJson::array()},
      {"a hidden command's tool name", "hook-check", "{}", "UnknownTool", nullptr, CallJson::array()},
      {"a hidden alias", "deliver", R"({"target":"lead"})", "UnknownTool", nullptr, {"send"}},
      {"a value the program refuses", "live_pulse-wait", R"({"seconds":-5})", "ValueValidation", "seconds",
       CallJson::array()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Judged answer = judged(row.tool, CallJson::parse(row.arguments));
    ASSERT_EQ(answer.result["isError"], true) << answer.result.dump();
    const CallJson& refusal = answer.result["structuredContent"];
    EXPECT_EQ(refusal["kind"], row.kind);
    EXPECT_EQ(refusal["property"], row.property);
    EXPECT_EQ(refusal["suggestions"], row.suggestions);
  }
}

}  // namespace
