// The text of a refused command line: "error: ", the message, a tip, the usage line of
// the command concerned and the hint.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include <quib/cmdline/command.h>
#include <quib/cmdline/style.h>

namespace quib::cmdline::detail {

/// A tip under an error: `lead` and then the suggested words in single quotes
/// ("a similar argument exists: '--here'"). No suggestion, no tip.
struct Tip {
  std::string lead;
  std::string suggestion;
};

/// Appends `words` as a reader lists alternatives: "a", "a or b", "a, b or c".
void append_alternatives(std::string& out, std::span<const std::string_view> words);

/// A complete error text: "error: ", the message, an optional tip, the usage line of
/// `command` and the hint.
[[nodiscard]] std::string render_error(std::string_view message, const Tip& tip, const Command& command,
                                       std::string_view path, const RenderOptions& options);

}  // namespace quib::cmdline::detail
