// Agents call a program through its grammar: each visible command that is not a group is
// a tool whose input schema is made from the command tree; a structured call becomes the
// canonical words of the command line and the parser judges them; a refusal answers in
// the call's terms. A program serves the Model Context Protocol on its standard streams
// with one call at the top of `main`, as it answers completion.
#pragma once

#include <quib/cmdline/cxx_standard.h>

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <quib/cmdline/command.h>
#include <quib/cmdline/error.h>

namespace quib::cmdline {

/// The tool name of the command reached by `words`, the command words after the
/// program's name: the words joined by `_` (`live start` is `live_start`); a program
/// whose root has no commands is one tool named after the program.
[[nodiscard]] std::string tool_name(std::span<const std::string_view> words);

/// The tools of `root`, as the `tools` array of a `tools/list` answer (one line of JSON):
/// for each visible command that is not a group, in help's order, its name, description
/// and input schema (JSON Schema 2020-12). Hidden commands, aliases and arguments are
/// left out, as help leaves them out.
[[nodiscard]] std::string tools_json(const Command& root);

/// A structured call put in words, or refused before any word is read.
struct CallWords {
  /// The canonical command line of the call, the program's name first: the command's
  /// words, then its arguments in declaration order (`--name VALUE`, `--name=VALUE` for
  /// a value that begins with a hyphen, flags only when true, a list as its words, `--`
  /// before a positional that begins with a hyphen), a value equal to its default left out.
  std::vector<std::string> words;
  /// When the call has no words (no such tool, no such property, a value of no JSON type
  /// the property takes): its refusal, one JSON object; empty otherwise.
  std::string refusal;
};

/// The words of a call of `tool` with `arguments`, the text of a JSON object (an empty
/// text is an empty object).
[[nodiscard]] CallWords call_words(const Command& root, std::string_view tool, std::string_view arguments);

/// The call that `words` (a command line the parser accepts, the program's name first)
/// stands for: its tool's name and its arguments as a JSON object, each argument given
/// on the line or taking a default by its id. Empty texts for words the parser refuses or
/// that reach no tool.
struct ToolCall {
  std::string tool;
  std::string arguments;
};
[[nodiscard]] ToolCall call_of(const Command& root, std::span<const std::string> words);

/// Appends the facts of a parser's refusal as members of a JSON object, each led by a
/// comma: `append_refusal_text`'s, then `append_refusal_place`'s. Every JSON answer of a
/// refusal writes these, so that all say the same of it.
void append_refusal_facts(std::string& out, const ParseError& error);
/// `kind` (the kind's name) and `message` (the plain text), each led by a comma.
void append_refusal_text(std::string& out, const ParseError& error);
/// `command`, `word`, `word_index`, `arguments` and `suggestion`, each led by a comma;
/// null where the refusal has none (the word of index 0, the program's name, is none).
void append_refusal_place(std::string& out, const ParseError& error);

/// What a program answers for a call the parser accepted.
struct ToolAnswer {
  std::string text;        ///< what the agent reads
  std::string structured;  ///< the text of a JSON object given as structured content; empty for none
};

/// The program's side of a call: reads `words` (the program's name first) with its own
/// parse and answers, or returns the refusal (the parser's, or one of its own judged
/// after the parse).
using ToolJudge = std::function<Result<ToolAnswer>(std::span<const std::string> words)>;

/// The result of a `tools/call` (one JSON object): the judge's answer, or a refusal as
/// an `isError` result holding it both as text and as structured content (the facts of
/// `append_refusal_facts`, and the call's: `tool`, `property`, `expected`,
/// `suggestions`, `usage`, `words`).
[[nodiscard]] std::string call_tool(const Command& root, std::string_view tool, std::string_view arguments,
                                    const ToolJudge& judge);

/// One session of the protocol server: JSON-RPC 2.0 messages in, answers out.
class McpServer {
 public:
  /// Serves the tools of `root` (kept for the session); `version` is the server's version
  /// in `initialize` (the root's own when empty).
  McpServer(Command root, ToolJudge judge, std::string_view version = {});

  /// The answer to one message, a request, a notification or a batch: one line of JSON
  /// without its line break; empty when nothing is answered (a notification).
  [[nodiscard]] std::string answer(std::string_view message);

 private:
  Command root_;
  ToolJudge judge_;
  std::string version_;
  std::string tools_;  // the tools array, made once for the session
};

/// The protocol revisions the server speaks, newest first: `initialize` agrees on the
/// client's own when it is one of them, and offers the newest otherwise.
[[nodiscard]] std::span<const std::string_view> mcp_revisions() noexcept;

/// The environment variable that turns the server on for `program`, made as completion's
/// is: `QUIB_MCP`, `QUIB_PARSE_MCP`.
[[nodiscard]] std::string mcp_variable(std::string_view program);

/// Call first in `main`, beside completion's call. Unless `mcp_variable(name)` is set
/// and not empty (the name of the tree `tree()` builds), returns at once. Otherwise
/// removes the variable from the environment and serves the protocol on standard input
/// and output, one JSON-RPC message a line, until standard input ends; then ends the
/// program with status 0 (1 when standard output cannot be written).
void serve_mcp_if_requested(Command (*tree)(), const ToolJudge& judge, std::string_view version = {});

}  // namespace quib::cmdline
