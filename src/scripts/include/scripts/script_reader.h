// A whole shell script read the way bash reads it, to find every place where it would
// run quib and the words each of those calls would receive. Nothing is expanded or run:
// a word that the shell would expand is kept as written, and said to be so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quib::scripts {

/// One call of quib in a script.
struct ScriptCall {
  /// Where an expansion stands in one of the call's words, as a byte range of it.
  struct Part {
    std::size_t word = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
  };

  std::size_t offset = 0;  ///< byte offset, in the script, of the program word (`quib`, `/usr/bin/quib`)
  /// The words the call would receive, "quib" first: quotes removed, braces expanded as
  /// bash expands them, other expansions as written.
  std::vector<std::string> words;
  /// The script offset of each word's first byte (the word a brace expansion came from).
  std::vector<std::size_t> word_offsets;
  /// Indices of words a shell would expand ($, backquotes, globs, braces, a leading ~).
  std::vector<std::size_t> expanding;
  /// Indices of words with an expansion outside double quotes, which the shell may split
  /// into several words or drop.
  std::vector<std::size_t> splitting;
  /// The expansions inside words that a parameter, a substitution or a tilde makes.
  std::vector<Part> parts;
  /// How the check came to see quib here when the program word is not plainly quib (a
  /// variable that holds it, a program that adds words from its input); empty otherwise.
  std::string via;
};

/// What a place of a script that is no call the reader could follow is.
enum class FaultKind : std::uint8_t {
  Unreadable,      ///< a part no shell reads: reading goes on at the next line
  CarriageReturn,  ///< a line ending in CR LF: the CR becomes part of the line's last word
  NulByte,         ///< a NUL byte, which bash refuses or drops
  Unseen,          ///< a program word the shell makes: a call the check cannot see
  TooManyWords,    ///< a brace expansion that makes more words than the check follows
};

/// A place of a script the reader could not follow, and where it begins.
struct ScriptFault {
  std::size_t offset = 0;
  std::string what;
  FaultKind kind = FaultKind::Unreadable;
};

/// Takes what the reader finds, in the order of the script, as soon as it is sure of it.
class ScriptSink {
 public:
  virtual ~ScriptSink() = default;
  virtual void call(ScriptCall&& call) = 0;
  virtual void fault(ScriptFault&& fault) = 0;
};

/// What reading a script found, each list in the order of the script.
struct ScriptRead {
  std::vector<ScriptCall> calls;
  std::vector<ScriptFault> faults;  ///< every kind but Unseen
  std::vector<ScriptFault> unseen;  ///< calls the check cannot see
};

/// Reads `text` as a bash script and gives `sink` every quib call a shell would make:
/// after `;`, `&&`, `||`, `|`, `&`, `!`, in compound commands, function bodies, command
/// and process substitutions, the strings `trap`, `eval`, `sh -c`, `env -S`, `flock -c`
/// and `watch` run, after assignments and the wrappers (`exec`, `command`, `builtin`,
/// `env`, `nohup`, `time`, `timeout`, `nice`, `sudo`, `setsid`, `flock`, `stdbuf`,
/// `ionice`, `chrt`, written as paths too), the commands of `xargs`, `find -exec` and
/// `parallel`, through a variable assigned quib. Redirections are left out of the words
/// and here-document bodies are skipped (their substitutions read when the delimiter is
/// unquoted). After a part it cannot read, reading goes on at the next line. Memory
/// holds one command's findings at a time, not the script's.
void read_script(std::string_view text, ScriptSink& sink);

/// The same, kept in lists.
[[nodiscard]] ScriptRead read_script(std::string_view text);

// One line read as one simple command, for a batch of shell lines: the words a POSIX
// shell would hand to the command it names, by the same reader as a whole script's.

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

/// Turns byte offsets of one text into lines and columns, both from 1 (columns in bytes).
/// It keeps one entry per 4 KiB of text, not one per line, so a script of empty lines
/// costs it little; a place is found from the nearest entry, or from the place asked for
/// before when that is nearer.
class LineIndex {
 public:
  explicit LineIndex(std::string_view text);

  struct Place {
    std::size_t line = 0;
    std::size_t column = 0;
  };
  [[nodiscard]] Place place(std::size_t offset) const;

 private:
  static constexpr std::size_t step = 4096;
  struct Mark {
    std::size_t line = 1;        // the line that holds the byte at k * step
    std::size_t line_start = 0;  // where that line begins
  };
  std::string_view text_;
  std::vector<Mark> marks_;  // one per `step` bytes
  // The last place found: the check asks in the order of the script, so most places are
  // a short scan from the one before.
  mutable std::size_t last_offset_ = 0;
  mutable Place last_{1, 1};
  mutable std::size_t last_line_start_ = 0;
};

}  // namespace quib::scripts
