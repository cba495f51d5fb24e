// What the renderer offers the engine beyond its public calls: an error's text, a usage
// line, and how usage lines and messages name an argument.
#pragma once

#include <string>
#include <string_view>

#include <quib/cmdline/command.h>
#include <quib/cmdline/style.h>

#include "cmdline/styled_text.h"

namespace quib::cmdline::detail {

struct ArgRow;
struct CommandDoc;

/// How usage lines and messages name an argument: `<ID>`, `[MODE]`, `[WORDS]...`,
/// `--timeout <TIMEOUT>`, `--once`, `-m <MESSAGE>`, an option's name styled as a literal
/// where `out` shows styles; `gap` stands between the name and the value.
void append_label(StyledText out, const ArgRow& row, char gap = ' ');

/// How usage and messages name an argument, plain (append_label of its row).
[[nodiscard]] std::string arg_label(const Arg& arg);

/// The path of a command for usage lines: `path`, or the command's name when empty.
[[nodiscard]] std::string_view command_path(const Command& command, std::string_view path) noexcept;

/// A tip under an error: `lead` and then the suggested words in single quotes
/// ("a similar argument exists: '--here'"). No suggestion, no tip.
struct Tip {
  std::string lead;
  std::string suggestion;
};

/// A complete error text: "error: ", the message, an optional tip, the usage line of
/// `command` and the hint.
[[nodiscard]] std::string render_error(std::string_view message, const Tip& tip, const Command& command,
                                       std::string_view path, const RenderOptions& options);

/// "Usage: ", the path and the synopsis of `doc`, without a line break: the plain text
/// keeps it whole, a narrower terminal breaks it between words.
void append_usage(std::string& out, const CommandDoc& doc, std::string_view path, const RenderOptions& options);

}  // namespace quib::cmdline::detail
