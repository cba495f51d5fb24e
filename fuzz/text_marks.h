// The characters and sequences that give a text a meaning in the generators' outputs
// (roff, Markdown, shell scripts, JSON), bytes that are not UTF-8 among them: the gen
// target's dictionary, and what the random trees' texts are made of where other
// programs judge the outputs.
#pragma once

#include <array>
#include <string_view>

namespace fuzz::gen {

// clang-format off
inline constexpr std::array<std::string_view, 45> text_marks{
    "\n.", "\n'", ".", "'", "\\", "\\&", "\\fB", "\\-", "-", "--", "\"", "`", "$(touch pwned)", "${HOME}",
    "*", "_", "#", "<", ">", "|", "&", "[", "]", "{a,b}", "%F{red}", ";", "\t", "\r", "\n", "\n\n", " ", "  ",
    "e.g. ", ". Then", "help", "\xc3\xa9", "\xe2\x80\x94", "\xf0\x9f\x98\x80", "\xff", "\xe2\x82", "\xed\xa0\x80",
    "\x01", "\x1b[1m", "Start a thing",
    "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"};
// clang-format on

/// What makes a snapshot's JSON text hostile to its reader: nesting, keys twice, numbers
/// past every integer type, escapes of controls, NUL; spliced into a snapshot's text.
// clang-format off
inline constexpr std::array<std::string_view, 16> snapshot_marks{
    "[[[[[[[[[[[[[[[[", "{\"a\":{\"a\":{\"a\":{\"a\":", "]]]]]]]]", "}}}}", R"("word":"w","word":"w",)",
    R"("snapshot_format":)", "4294967297", "18446744073709551617", "-1", "1e999", "1.0", R"(\u0000)", R"(\u001b[2J)",
    R"(\u009b)", R"("subcommands":[{"word":"c",)", R"("extra":null,)"};
// clang-format on

}  // namespace fuzz::gen
