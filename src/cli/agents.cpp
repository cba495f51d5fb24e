// quib's side of the agents' part: the parse entry as the judge of a call, and the answer
// that only says what a call came to.
#include <quib/cli/agents.h>

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <quib/cli/grammar.h>
#include <quib/cli/main.h>
#include <quib/cli/text_form.h>
#include <quib/cli/to_args.h>
#include <quib/cmdline/agents.h>
#include <quib/cmdline/command.h>
#include "cmdline/agents/json_text.h"

namespace quib::cli {

void serve_mcp_if_requested(const CallHandler& handler, std::string_view version) {
  const cmdline::ToolJudge judge =
      [&handler, version](std::span<const std::string> words) -> cmdline::Result<cmdline::ToolAnswer> {
    cmdline::Result<Cli> parsed = parse_args(words, version);
    if (!parsed) return std::move(parsed).error();
    return handler(*parsed);
  };
  cmdline::serve_mcp_if_requested(root_command, judge, version);
}

cmdline::ToolAnswer record_answer(const Cli& record) {
  cmdline::ToolAnswer answer;
  if (record.command) write_text_form(answer.text, *record.command);
  std::vector<std::string> args;
  if (auto words = to_args(record)) args.assign(words->begin() + 1, words->end());
  answer.text += '\n';
  answer.text += program_name;
  for (const std::string& word : args) {
    answer.text += ' ';
    answer.text += word;
  }
  answer.structured = R"({"text":)";
  std::string text;
  if (record.command) write_text_form(text, *record.command);
  cmdline::detail::write_json_string(answer.structured, text);
  answer.structured += R"(,"args":)";
  cmdline::detail::write_json_strings(answer.structured, args);
  answer.structured += '}';
  return answer;
}

}  // namespace quib::cli
