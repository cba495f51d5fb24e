// What help, usage and error text share of the renderer beyond its public calls: a usage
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

/// "Usage: ", the path and the synopsis of `doc`, without a line break: the plain text
/// keeps it whole, a narrower terminal breaks it between words.
void append_usage(std::string& out, const CommandDoc& doc, std::string_view path, const RenderOptions& options);

}  // namespace quib::cmdline::detail
