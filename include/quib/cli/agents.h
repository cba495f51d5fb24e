// quib's tools for agents: the program serves the Model Context Protocol with one call in
// `main`, beside completion's, and its handler receives the record a call parses to.
#pragma once

#include <quib/cmdline/cxx_standard.h>

#include <functional>
#include <string_view>

#include <quib/cli/commands.h>
#include <quib/cmdline/agents.h>
#include <quib/cmdline/error.h>

namespace quib::cli {

/// A program's handler of a tool call: the record that the call's words parse to, always
/// holding a command. It answers what the agent reads, or refuses the call (`refuse`,
/// for what only the program can judge), which the agent gets as an `isError` result.
using CallHandler = std::function<cmdline::Result<cmdline::ToolAnswer>(const Cli& record)>;

/// Call first in `main`, beside `cmdline::complete_if_requested`. Unless `QUIB_MCP` is set
/// and not empty, returns at once. Otherwise removes it from the environment, serves
/// quib's tools on standard input and output (one JSON-RPC message a line) until standard
/// input ends, and ends the program: each call becomes the canonical words of its command,
/// `parse_args` judges them (`version` is what `-V` would print, the grammar's own when
/// empty), and `handler` gets the record.
void serve_mcp_if_requested(const CallHandler& handler, std::string_view version = {});

/// The answer that says what a call came to and carries nothing out: the record's text
/// form and its canonical command line as text, and as structured content
/// `{"text":...,"args":[...]}` (`args`: the words after the program's name).
[[nodiscard]] cmdline::ToolAnswer record_answer(const Cli& record);

}  // namespace quib::cli
