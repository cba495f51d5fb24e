// The agents' part of the engine over the test grammar: the tool schemas, a call's
// canonical words and the parser's judgement of them, refusals in the call's terms, the
// tool names the declaration checks refuse, and the protocol server's answers.
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include <quib/cmdline/agents.h>
#include <quib/cmdline/command.h>
#include <quib/cmdline/declaration_checks.h>
#include <quib/cmdline/parse.h>

#include "cmdline_test_grammar.h"

namespace {

using AgentJson = nlohmann::ordered_json;
using quib::cmdline::Arg;
using quib::cmdline::Command;
using quib::cmdline::ValueType;

/// The engine's own parse as the judge: the matches dumped, or the parser's refusal.
quib::cmdline::Result<quib::cmdline::ToolAnswer> agent_judge(std::span<const std::string> words) {
  const Command tree = cmdline_test::make_tool();
  auto parsed = quib::cmdline::parse(tree, words);
  if (!parsed) return std::move(parsed).error();
  return quib::cmdline::ToolAnswer{cmdline_test::dump(tree, *parsed), R"({"ok":true})"};
}

AgentJson agent_tools() { return AgentJson::parse(quib::cmdline::tools_json(cmdline_test::make_tool())); }

AgentJson find_agent_tool(std::string_view name) {
  for (const AgentJson& tool : agent_tools()) {
    if (tool["name"] == name) return tool;
  }
  return {};
}

AgentJson agent_call(std::string_view tool, std::string_view arguments) {
  return AgentJson::parse(quib::cmdline::call_tool(cmdline_test::make_tool(), tool, arguments, agent_judge));
}

std::string agent_words(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) {
    if (!out.empty()) out += ' ';
    out += w;
  }
  return out;
}

TEST(AgentTools, OneToolPerVisibleCommandThatIsNoGroupNamedByItsWords) {
  std::vector<std::string> names;
  for (const AgentJson& tool : agent_tools()) names.push_back(tool["name"]);
  // prune and debug-dump are hidden; remote is a group.
  EXPECT_EQ(names,
            (std::vector<std::string>{"fetch", "note", "list", "sync", "export", "remote_add", "remote_remove"}));
  EXPECT_EQ(find_agent_tool("fetch")["description"], "Fetch a resource from a URL");
  const std::array<std::string_view, 2> words{"remote", "add"};
  EXPECT_EQ(quib::cmdline::tool_name(words), "remote_add");
}

TEST(AgentTools, PropertiesFollowTheDeclarations) {
  struct Row {
    std::string_view tool;
    std::string_view property;
    AgentJson schema;
  };
  const std::vector<Row> rows = {
      {"fetch", "url", {{"type", "string"}, {"title", "URL"}, {"description", "Where to fetch from"}}},
      {"fetch",
       "dest",
       {{"type", "string"}, {"minLength", 1}, {"title", "DEST"}, {"description", "Where to write it"}}},
      {"fetch",
       "retries",
       {{"type", "integer"},
        {"minimum", 0},
        {"maximum", 4294967295U},
        {"title", "RETRIES"},
        {"description", "How many times to retry"},
        {"default", 3}}},
      {"fetch",
       "limit",
       {{"type", "integer"},
        {"minimum", 0},
        {"maximum", 18446744073709551615U},
        {"title", "LIMIT"},
        {"description", "Stop after this many bytes"}}},
      {"fetch", "quiet", {{"type", "boolean"}, {"description", "Print nothing"}, {"default", false}}},
      {"note",
       "message",
       {{"type", "array"},
        {"items", {{"type", "string"}}},
        {"title", "MESSAGE"},
        {"description", "A line of the note"}}},
      {"note",
       "words",
       {{"type", "array"},
        {"items", {{"type", "string"}}},
        {"title", "WORDS"},
        {"description", "Further words of the note"}}},
      {"list",
       "offline",
       {{"type", "boolean"},
        {"description", "Only entries not reachable now. Cannot be given with 'all'."},
        {"default", false}}},
      {"export",
       "json",
       {{"type", "boolean"},
        {"description", "Cannot be given with 'csv'. One of 'json' or 'csv' is required."},
        {"default", false}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.tool) + " " + std::string(row.property));
    EXPECT_EQ(find_agent_tool(row.tool)["inputSchema"]["properties"][std::string(row.property)], row.schema);
  }
  const AgentJson fetch = find_agent_tool("fetch")["inputSchema"];
  EXPECT_EQ(fetch["required"], AgentJson::array({"url"}));
  EXPECT_EQ(fetch["additionalProperties"], false);
}

TEST(AgentTools, WhatOnePropertyCannotSayIsStatedOnTheObject) {
  // A conflict counts only a flag set: {"all": false, "offline": true} is a line the parser takes.
  EXPECT_EQ(find_agent_tool("list")["inputSchema"]["allOf"],
            AgentJson::parse(R"([{"not":{"type":"object","required":["all","offline"],)"
                             R"("properties":{"all":{"const":true},"offline":{"const":true}}}}])"));
  // An exclusive group that must be given: one and only one of its members.
  EXPECT_EQ(
      find_agent_tool("export")["inputSchema"]["allOf"],
      AgentJson::parse(
          R"([{"not":{"type":"object","required":["json","csv"],)"
          R"("properties":{"json":{"const":true},"csv":{"const":true}}}},{"anyOf":[{"type":"object","required":["json"]},{"type":"object","required":["csv"]}]}])"));
}

// Allowed values, an argument that needs another, one that stands alone: the schema says
// each exactly, and the parser refuses what the schema refuses.
constexpr std::array<std::string_view, 2> shapes{"round", "square"};
constexpr std::array<std::string_view, 1> needs_shape{"shape"};
Command rules_tree() {
  Command root("r");
  root.subcommand(Command("draw")
                      .arg(Arg("shape").long_name("shape").value_name("SHAPE").allowed_values(shapes))
                      .arg(Arg("fill").long_name("fill").value_type(ValueType::Flag).needs(needs_shape))
                      .arg(Arg("reset").long_name("reset").value_type(ValueType::Flag).exclusive()));
  return root;
}

TEST(AgentTools, AllowedValuesNeedsAndArgumentsThatStandAlone) {
  const AgentJson schema = AgentJson::parse(quib::cmdline::tools_json(rules_tree()))[0]["inputSchema"];
  EXPECT_EQ(schema["properties"]["shape"]["enum"], AgentJson::array({"round", "square"}));
  EXPECT_EQ(schema["allOf"][0],
            AgentJson::parse(R"({"if":{"type":"object","required":["fill"],)"
                             R"("properties":{"fill":{"const":true}}},"then":{"anyOf":[)"
                             R"({"type":"object","required":["shape"],"properties":{"shape":{}}}]}})"));
  EXPECT_EQ(schema["properties"]["reset"]["description"], "Cannot be given with 'shape' or 'fill'.");
  const auto judge = [](std::span<const std::string> words) -> quib::cmdline::Result<quib::cmdline::ToolAnswer> {
    auto parsed = quib::cmdline::parse(rules_tree(), words);
    if (!parsed) return std::move(parsed).error();
    return quib::cmdline::ToolAnswer{"ok", {}};
  };
  struct Row {
    std::string_view arguments;
    std::string_view kind;  // empty: accepted
    AgentJson property;
  };
  const std::vector<Row> rows = {
      {R"({"shape":"round","fill":true})", "", nullptr},
      {R"({"fill":false})", "", nullptr},
      {R"({"shape":"oval"})", "InvalidValue", "shape"},
      {R"({"fill":true})", "MissingRequiredArgument", "shape"},
      {R"({"reset":true,"shape":"round"})", "ArgumentConflict", "reset"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.arguments);
    const AgentJson result = AgentJson::parse(quib::cmdline::call_tool(rules_tree(), "draw", row.arguments, judge));
    EXPECT_EQ(result["isError"], !row.kind.empty()) << result.dump();
    if (row.kind.empty()) continue;
    EXPECT_EQ(result["structuredContent"]["kind"], row.kind);
    EXPECT_EQ(result["structuredContent"]["property"], row.property);
  }
  const AgentJson oval = AgentJson::parse(quib::cmdline::call_tool(rules_tree(), "draw", R"({"shape":"oval"})", judge));
  EXPECT_EQ(oval["structuredContent"]["expected"]["enum"], AgentJson::array({"round", "square"}));
}

TEST(AgentCalls, BecomeTheCanonicalWordsAndThePartsRecord) {
  struct Row {
    std::string_view tool;
    std::string_view arguments;
    std::string_view words;  // the words judged
    std::string_view dump;   // what the parser made of them
  };
  const std::vector<Row> rows = {
      {"fetch", R"({"url":"http://x"})", "tool fetch http://x",
       " fetch url=http://x retries=3 quiet=false dry_run=false"},
      {"fetch", R"({"url":"-x","quiet":true,"retries":5})", "tool fetch --retries 5 --quiet -- -x",
       " fetch url=-x retries=5 quiet=true dry_run=false"},
      {"fetch", R"({"url":"u","retries":3,"quiet":false})", "tool fetch u",
       " fetch url=u retries=3 quiet=false dry_run=false"},
      {"fetch", R"({"retries":1.0,"url":"u","limit":18446744073709551615})",
       "tool fetch u --retries 1 --limit 18446744073709551615",
       " fetch url=u retries=1 limit=18446744073709551615 quiet=false dry_run=false"},
      {"note", R"({"id":7,"message":["a","-b","="],"words":["x","--","-y"]})",
       "tool note 7 --message a --message=-b --message = x -- -y", " note id=7 message=a|-b|= words=x|--|-y"},
      {"note", R"({"id":7,"words":["-"]})", "tool note 7 -", " note id=7 words=-"},
      {"list", R"({"all":false,"offline":true})", "tool list --offline",
       " list mode=short all=false offline=true verbose=false"},
      {"sync", R"({"file":"--file=x"})", "tool sync --file=--file=x", " sync file=--file=x"},
      {"remote_add", R"({"url":"u","name":"n"})", "tool remote add n u", " remote add name=n url=u"},
      {"export", R"({"csv":true})", "tool export --csv", " export json=false csv=true"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.tool) + " " + std::string(row.arguments));
    const auto words = quib::cmdline::call_words(cmdline_test::make_tool(), row.tool, row.arguments);
    EXPECT_EQ(words.refusal, "");
    EXPECT_EQ(agent_words(words.words), row.words);
    const AgentJson result = agent_call(row.tool, row.arguments);
    EXPECT_EQ(result["isError"], false);
    EXPECT_EQ(result["content"][0]["text"], row.dump);
    EXPECT_EQ(result["structuredContent"], AgentJson::parse(R"({"ok":true})"));
  }
}

TEST(AgentCalls, HostileValuesAreValuesAndThePartsJudgeWhatTheyMean) {
  const std::string long_value(std::size_t{1} << 20U, 'a');
  struct Row {
    std::string_view name;
    std::string arguments;
    std::string_view kind;      // empty: accepted
    std::string_view property;  // the property a refusal names
  };
  const std::vector<Row> rows = {
      {"a hyphen word", R"({"url":"-x"})", "", ""},
      {"two hyphens", R"({"url":"--"})", "", ""},
      {"one hyphen", R"({"url":"-"})", "", ""},
      {"an option's word", R"({"url":"--retries=9"})", "", ""},
      {"an equals sign", R"({"url":"="})", "", ""},
      {"empty text", R"({"url":""})", "", ""},
      {"a newline", R"({"url":"a\nb"})", "", ""},
      {"1 MB", R"({"url":")" + long_value + R"("})", "", ""},
      {"an empty path", R"({"url":"u","dest":""})", "InvalidValue", "dest"},
      {"past u32", R"({"url":"u","retries":4294967296})", "ValueValidation", "retries"},
      {"past u64", R"({"url":"u","limit":18446744073709551616})", "ValueValidation", "limit"},
      {"negative", R"({"url":"u","retries":-1})", "ValueValidation", "retries"},
      {"a fraction", R"({"url":"u","retries":1.5})", "InvalidType", "retries"},
      {"true for a number", R"({"url":"u","retries":true})", "InvalidType", "retries"},
      {"a number as text", R"({"url":"u","retries":"3"})", "InvalidType", "retries"},
      {"a number for text", R"({"url":7})", "InvalidType", "url"},
      {"null", R"({"url":null})", "InvalidType", "url"},
      {"a text for a flag", R"({"url":"u","quiet":"yes"})", "InvalidType", "quiet"},
      {"a list's item", R"({"id":1,"words":["a",2]})", "InvalidType", "words"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string_view tool = row.arguments.find("\"id\"") != std::string::npos ? "note" : "fetch";
    const AgentJson result = agent_call(tool, row.arguments);
    const AgentJson given = AgentJson::parse(row.arguments);
    if (row.kind.empty()) {
      ASSERT_EQ(result["isError"], false) << result.dump();
      // The value arrives exactly as given.
      EXPECT_NE(result["content"][0]["text"].get<std::string>().find("url=" + given["url"].get<std::string>()),
                std::string::npos);
    } else {
      ASSERT_EQ(result["isError"], true);
      const AgentJson& refusal = result["structuredContent"];
      EXPECT_EQ(refusal["kind"], row.kind);
      EXPECT_EQ(refusal["property"], row.property);
      EXPECT_EQ(result["content"][0]["text"], refusal.dump());
    }
  }
}

TEST(AgentCalls, MistakesAreAnsweredWithThePropertyAndTheNearestNames) {
  struct Row {
    std::string_view name;
    std::string_view tool;
    std::string_view arguments;
    std::string_view kind;
    AgentJson property;     // the property at fault, or null
    AgentJson suggestions;  // the nearest valid names
  };
  const std::vector<Row> rows = {
      {"a tool mistyped", "fecth", "{}", "UnknownTool", nullptr, {"fetch"}},
      {"a tool by its words", "remote add", "{}", "UnknownTool", nullptr, {"remote_add"}},
      {"a tool in camel case", "remoteAdd", "{}", "UnknownTool", nullptr, {"remote_add"}},
      {"a hidden alias", "remote_rm", "{}", "UnknownTool", nullptr, {"remote_remove"}},
      {"a hidden command", "remote_prune", "{}", "UnknownTool", nullptr, AgentJson::array()},
      {"a property with hyphens", "fetch", R"({"url":"u","dry-run":true})", "UnknownProperty", "dry-run", {"dry_run"}},
      {"a property as its option",
       "fetch",
       R"({"url":"u","--dry-run":true})",
       "UnknownProperty",
       "--dry-run",
       {"dry_run"}},
      {"a property in camel case", "fetch", R"({"url":"u","dryRun":true})", "UnknownProperty", "dryRun", {"dry_run"}},
      {"a property mistyped", "fetch", R"({"url":"u","retrys":1})", "UnknownProperty", "retrys", {"retries"}},
      {"a short option's letter", "fetch", R"({"url":"u","-n":true})", "UnknownProperty", "-n", {"dry_run"}},
      {"nothing near", "fetch", R"({"url":"u","zzzzzz":1})", "UnknownProperty", "zzzzzz", AgentJson::array()},
      {"a wrong type", "note", R"({"id":"7"})", "InvalidType", "id", AgentJson::array()},
      {"arguments that are no object", "note", R"([7])", "InvalidArguments", nullptr, AgentJson::array()},
      {"a required one missing", "fetch", "{}", "MissingRequiredArgument", "url", AgentJson::array()},
      {"two in conflict", "list", R"({"all":true,"offline":true})", "ArgumentConflict", "offline", AgentJson::array()},
      {"a required group", "export", "{}", "MissingRequiredArgument", nullptr, AgentJson::array()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const AgentJson result = agent_call(row.tool, row.arguments);
    ASSERT_EQ(result["isError"], true) << result.dump();
    const AgentJson& refusal = result["structuredContent"];
    EXPECT_EQ(refusal["kind"], row.kind);
    EXPECT_EQ(refusal["tool"], row.tool);
    EXPECT_EQ(refusal["property"], row.property);
    EXPECT_EQ(refusal["suggestions"], row.suggestions);
  }
  // What the conflict, the group and a hidden command say beyond that.
  const AgentJson conflict = agent_call("list", R"({"all":true,"offline":true})")["structuredContent"];
  EXPECT_EQ(conflict["expected"]["conflicts_with"], AgentJson::array({"all"}));
  EXPECT_EQ(conflict["words"], AgentJson::array({"tool", "list", "--all", "--offline"}));
  EXPECT_EQ(conflict["word"], "--offline");
  EXPECT_EQ(conflict["usage"], "Usage: tool list [OPTIONS] [MODE]");
  EXPECT_EQ(agent_call("export", "{}")["structuredContent"]["properties"], AgentJson::array({"json", "csv"}));
  EXPECT_NE(agent_call("remote_prune", "{}")["structuredContent"]["message"].get<std::string>().find("hidden"),
            std::string::npos);
  EXPECT_EQ(agent_call("fetch", "{}")["structuredContent"]["expected"],
            AgentJson::parse(R"({"type":"string","required":true})"));
}

TEST(AgentCalls, TheWayBackFromWordsIsTheSameCall) {
  const Command tree = cmdline_test::make_tool();
  const std::vector<std::vector<std::string>> lines = {
      {"tool", "fetch", "-n", "--retries", "9", "--", "-u"},
      {"tool", "note", "3", "-m", "a", "-m", "b", "w", "x"},
      {"tool", "pull", "--file", "f"},
      {"tool", "remote", "rm", "origin"},
      {"tool", "list", "long", "-av"},
  };
  for (const auto& line : lines) {
    SCOPED_TRACE(agent_words(line));
    const quib::cmdline::ToolCall made = quib::cmdline::call_of(tree, line);
    ASSERT_FALSE(made.tool.empty());
    const auto words = quib::cmdline::call_words(tree, made.tool, made.arguments);
    ASSERT_EQ(words.refusal, "");
    // The same matches, whichever spelling the line used.
    auto again = quib::cmdline::parse(tree, words.words);
    auto first = quib::cmdline::parse(tree, line);
    ASSERT_TRUE(again && first);
    EXPECT_EQ(cmdline_test::dump(tree, *again), cmdline_test::dump(tree, *first));
    // And the canonical words are a fixed point.
    EXPECT_EQ(quib::cmdline::call_words(tree, made.tool, quib::cmdline::call_of(tree, words.words).arguments).words,
              words.words);
  }
  EXPECT_EQ(quib::cmdline::call_of(tree, std::vector<std::string>{"tool", "debug-dump"}).tool, "");
  EXPECT_EQ(quib::cmdline::call_of(tree, std::vector<std::string>{"tool", "nosuch"}).tool, "");
}

TEST(AgentTools, TheDeclarationChecksRefuseNamesNoAgentCanCall) {
  struct Row {
    std::string_view name;
    Command tree;
    std::string_view fault;  // empty: none
  };
  const auto tree_of = [](std::initializer_list<Command> commands) {
    Command root("t");
    for (const Command& c : commands) root.subcommand(c);
    return root;
  };
  const std::vector<Row> rows = {
      {"sound", cmdline_test::make_tool(), ""},
      {"two tools, one name", tree_of({Command("a_b"), Command("a").subcommand(Command("b"))}),
       "t a b: the tool name 'a_b' is that of 't a_b' too"},
      {"a word beyond ASCII", tree_of({Command("caf\xC3\xA9")}),
       "t caf\xC3\xA9: the tool name 'caf\xC3\xA9' is not one the protocol allows"},
      {"a hidden one is no tool", tree_of({Command("caf\xC3\xA9").hidden()}), ""},
      {"a property above and below",
       tree_of({Command("g")
                    .arg(Arg("v").long_name("v").value_type(ValueType::Flag))
                    .subcommand(Command("s").arg(Arg("v").long_name("w").value_type(ValueType::Flag)))}),
       "t g s: the tool property 'v' is declared by a command above it too"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string faults;
    for (const auto& fault : quib::cmdline::declaration_faults(row.tree)) faults += fault.text() + "\n";
    if (row.fault.empty()) {
      EXPECT_EQ(faults, "");
    } else {
      EXPECT_NE(faults.find(row.fault), std::string::npos) << faults;
    }
  }

  // A property is said once for each one of its id before it at another level: 'v' of the
  // command above and of the root for the first of s, both again for the second.
  Command root("t");
  root.arg(Arg("v").long_name("v").value_type(ValueType::Flag))
      .subcommand(Command("g")
                      .arg(Arg("v").long_name("w").value_type(ValueType::Flag))
                      .subcommand(Command("s")
                                      .arg(Arg("v").long_name("x").value_type(ValueType::Flag))
                                      .arg(Arg("v").long_name("y").value_type(ValueType::Flag))));
  std::size_t said = 0;
  for (const auto& fault : quib::cmdline::declaration_faults(root)) {
    if (fault.text() == "t g s: the tool property 'v' is declared by a command above it too") ++said;
  }
  EXPECT_EQ(said, 5U);
}

TEST(McpServer, AnswersJsonRpcAsItSays) {
  quib::cmdline::McpServer server(cmdline_test::make_tool(), agent_judge, "9.9");
  struct Row {
    std::string_view name;
    std::string_view message;
    std::string_view answer;  // exact; empty: no answer
  };
  const std::vector<Row> rows = {
      {"ping", R"({"jsonrpc":"2.0","id":1,"method":"ping"})", R"({"jsonrpc":"2.0","id":1,"result":{}})"},
      {"an id of text", R"({"jsonrpc":"2.0","id":"a","method":"ping"})", R"({"jsonrpc":"2.0","id":"a","result":{}})"},
      {"a notification", R"({"jsonrpc":"2.0","method":"notifications/initialized"})", ""},
      {"an unknown notification", R"({"jsonrpc":"2.0","method":"notifications/cancelled","params":{}})", ""},
      {"a response", R"({"jsonrpc":"2.0","id":5,"result":{}})", ""},
      {"an unknown method", R"({"jsonrpc":"2.0","id":2,"method":"resources/list"})",
       R"({"jsonrpc":"2.0","id":2,"error":{"code":-32601,"message":"Method not found: resources/list"}})"},
      {"not JSON", R"({"jsonrpc":)",
       R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Parse error: the message is not JSON"}})"},
      {"no version", R"({"id":3,"method":"ping"})",
       R"({"jsonrpc":"2.0","id":3,"error":{"code":-32600,"message":"Invalid Request: \"jsonrpc\" must be \"2.0\""}})"},
      {"an id that is an object", R"({"jsonrpc":"2.0","id":{},"method":"ping"})",
       R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Invalid Request: the id must be a string, a number or null"}})"},
      {"not an object", "7",
       R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Invalid Request: not an object"}})"},
      {"a lone surrogate escape",
       R"({"jsonrpc":"2.0","id":9,"method":"tools/call","params":{"name":"fetch","arguments":{"url":"\ud800"}}})",
       R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Parse error: the message is not JSON"}})"},
      {"an empty batch", "[]",
       R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Invalid Request: an empty batch"}})"},
      {"a batch", R"([{"jsonrpc":"2.0","id":1,"method":"ping"},{"jsonrpc":"2.0","method":"x"},1])",
       R"([{"jsonrpc":"2.0","id":1,"result":{}},{"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Invalid Request: not an object"}}])"},
      {"a batch of notifications", R"([{"jsonrpc":"2.0","method":"x"}])", ""},
      {"a call with no name", R"({"jsonrpc":"2.0","id":4,"method":"tools/call","params":{}})",
       R"({"jsonrpc":"2.0","id":4,"error":{"code":-32602,"message":"Invalid params: tools/call needs the tool's \"name\", a string"}})"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(server.answer(row.message), row.answer);
  }
}

TEST(McpServer, AgreesOnARevisionListsTheToolsAndCallsThem) {
  quib::cmdline::McpServer server(cmdline_test::make_tool(), agent_judge, "9.9");
  const auto initialize = [&](std::string_view asked) {
    return AgentJson::parse(
        server.answer(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":")" +
                      std::string(asked) + R"(","capabilities":{},"clientInfo":{"name":"c","version":"1"}}})"));
  };
  EXPECT_EQ(initialize("2025-06-18")["result"]["protocolVersion"], "2025-06-18");
  EXPECT_EQ(initialize("1999-01-01")["result"]["protocolVersion"], quib::cmdline::mcp_revisions().front());
  const AgentJson info = initialize("2025-11-25")["result"];
  EXPECT_EQ(info["serverInfo"], AgentJson::parse(R"({"name":"tool","version":"9.9"})"));
  EXPECT_EQ(info["capabilities"], AgentJson::parse(R"({"tools":{"listChanged":false}})"));
  const AgentJson listed = AgentJson::parse(server.answer(R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})"));
  EXPECT_EQ(listed["result"]["tools"], agent_tools());
  const AgentJson called = AgentJson::parse(server.answer(
      R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"remote_add","arguments":{"name":"n","url":"u"}}})"));
  EXPECT_EQ(called["result"]["content"][0]["text"], " remote add name=n url=u");
  EXPECT_EQ(called["id"], 2);
  EXPECT_EQ(quib::cmdline::mcp_variable("quib-parse"), "QUIB_PARSE_MCP");
  EXPECT_EQ(quib::cmdline::mcp_variable("7z"), "_7Z_MCP");
}

}  // namespace
