// One line of a shell script read into the words a POSIX shell would hand to the
// command it names: quotes and backslashes removed by the shell's rules, nothing
// expanded and nothing run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quib_parse {

/// Why a line could not be read as one simple command.
enum class ShellProblem : std::uint8_t {
  None,           ///< the line was read into words
  UnclosedQuote,  ///< a quote, backquote, `$(` or `${` that the line does not close
  Operator,       ///< an unquoted `|`, `&`, `;`, `<`, `>`, `(` or `)`: more than a simple command
  Continued,      ///< an unquoted backslash ends the line: the command goes on on the next one
};

/// What became of a line read as a shell reads it.
struct ShellLine {
  ShellProblem problem = ShellProblem::None;
  std::size_t at = 0;  ///< byte offset of what opened the unclosed part, of the operator or of the backslash
  /// Indices (into the words) of words a shell would expand: a `$` or a backquote
  /// outside single quotes, an unquoted `*`, `?` or `[`, a leading unquoted `~`. Such a
  /// word is kept as written, its quotes removed.
  std::vector<std::size_t> expanding;
};

/// Reads `line` into `words` (cleared first) as a POSIX shell would split it. A `#`
/// that begins a word begins a comment; blanks are spaces and tabs. `result` is
/// overwritten; its storage is reused from line to line.
void split_shell_line(std::string_view line, std::vector<std::string>& words, ShellLine& result);

/// One sentence saying what is wrong with a line that could not be read ("unclosed
/// double quote at column 12"); empty when nothing is.
[[nodiscard]] std::string shell_problem_text(std::string_view line, const ShellLine& result);

}  // namespace quib_parse
