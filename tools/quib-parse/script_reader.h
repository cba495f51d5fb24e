// A whole shell script read the way bash reads it, to find every place where it would
// run quib and the words each of those calls would receive. Nothing is expanded or run:
// a word that the shell would expand is kept as written, and said to be so.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quib_parse {

/// One call of quib in a script.
struct ScriptCall {
  /// Where an expansion stands in one of the call's words, as a byte range of it.
  struct Part {
    std::size_t word = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
  };

  std::size_t offset = 0;  ///< byte offset, in the script, of the program word (`quib`, `/usr/bin/quib`)
  /// The words the call would receive, "quib" first: quotes removed, expansions as written.
  std::vector<std::string> words;
  /// Indices of words a shell would expand ($, backquotes, globs, braces, a leading ~).
  std::vector<std::size_t> expanding;
  /// Indices of words with an expansion outside double quotes, which the shell may split
  /// into several words or drop.
  std::vector<std::size_t> splitting;
  /// The expansions inside words that a parameter, a substitution or a tilde makes.
  std::vector<Part> parts;
};

/// A part of a script that could not be read, and where it begins.
struct ScriptFault {
  std::size_t offset = 0;
  std::string what;
};

/// What reading a script found, each list in the order of the script.
struct ScriptRead {
  std::vector<ScriptCall> calls;
  std::vector<ScriptFault> faults;
};

/// Reads `text` as a bash script and finds every quib call a shell would make: after
/// `;`, `&&`, `||`, `|`, `&`, `!`, in compound commands, function bodies, command and
/// process substitutions, the strings `trap`, `eval` and `sh -c` run, after assignments
/// and the wrappers `exec`, `command`, `env`, `nohup`, `time`, `timeout` and `nice`.
/// Redirections are left out of the words and here-document bodies are skipped (their
/// substitutions read when the delimiter is unquoted). After a part it cannot read,
/// reading goes on at the next line.
[[nodiscard]] ScriptRead read_script(std::string_view text);

/// Turns byte offsets of one text into lines and columns, both from 1 (columns in bytes).
class LineIndex {
 public:
  explicit LineIndex(std::string_view text);

  struct Place {
    std::size_t line = 0;
    std::size_t column = 0;
  };
  [[nodiscard]] Place place(std::size_t offset) const;

 private:
  std::vector<std::size_t> starts_;  // offset of each line's first byte
};

}  // namespace quib_parse
