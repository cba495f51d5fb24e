// Writes, for each command line of a file of JSON arrays of words, the tool call made
// back from the record it parses to: one JSON line {"tool":...,"arguments":{...},
// "words":[...]}, the words being the record's canonical line. Lines that are refused or
// reach a hidden command (no tool) are left out. The client test validates each call
// against its tool's schema and calls it.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <quib/cli/grammar.h>
#include <quib/cli/to_args.h>
#include <quib/cmdline/agents.h>
#include <quib/cmdline/command.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: records_to_calls LINES.jsonl\n";
    return 2;
  }
  std::ifstream in(argv[1]);  // NOLINT(cppcoreguidelines-pro-bounds-pointer-arithmetic)
  if (!in) {
    std::cerr << "records_to_calls: cannot read the lines\n";
    return 1;
  }
  for (std::string text; std::getline(in, text);) {
    std::vector<std::string> line{"quib"};
    for (const auto& word : nlohmann::json::parse(text)) line.push_back(word);
    const auto parsed = quib::cli::parse_args(line);
    if (!parsed) continue;
    const auto words = quib::cli::to_args(*parsed);
    if (!words) return 1;
    const quib::cmdline::ToolCall call = quib::cmdline::call_of(quib::cli::root_command(), *words);
    if (call.tool.empty()) continue;
    nlohmann::ordered_json out;
    out["tool"] = call.tool;
    out["arguments"] = nlohmann::ordered_json::parse(call.arguments);
    out["words"] = *words;
    std::cout << out.dump() << '\n';
  }
  return 0;
}
