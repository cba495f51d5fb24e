// Checking whole shell scripts: every quib call a shell would make, answered at its file,
// line and column; words that come from the shell judged as unknown rather than wrong;
// the mistakes scripts make flagged; the counts and the status a CI acts on.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <quib/cmdline/command.h>
#include <quib/cmdline/program.h>

namespace quib_parse {

/// The status of a checked script whose calls all parse (warnings alone included).
inline constexpr int check_passed = quib::cmdline::exit_success;
/// The status of a checked script with a refused call (or, under `--strict`, a warning);
/// the one a checked batch gives for a refused or unreadable line.
inline constexpr int check_refused = quib::cmdline::exit_failure;
/// The status of a check that could not read all it was given: a missing file, a part
/// of a script that is no shell the reader could follow. It outranks a refused call,
/// since then some calls went unchecked.
inline constexpr int check_unreadable = 3;

/// How scripts are answered.
struct ScriptOptions {
  bool json = false;    ///< one JSON object per answer, and a summary object last
  bool strict = false;  ///< a warning fails the check as a refused call does
};

/// What the scripts checked so far came to.
struct ScriptCounts {
  std::size_t files = 0;             ///< files given
  std::size_t unreadable_files = 0;  ///< files that could not be read at all
  std::size_t calls = 0;             ///< quib calls found
  std::size_t refused = 0;           ///< calls quib would refuse (status 2)
  std::size_t not_checkable = 0;     ///< calls whose command comes from the shell
  std::size_t unreadable = 0;        ///< parts of scripts the reader could not read
  std::size_t warned = 0;            ///< calls with a warning
  std::size_t deprecated = 0;        ///< calls of commands kept for older callers
  std::size_t hidden = 0;            ///< calls of commands left out of help

  /// The status of a check (`--check`) that has seen this much.
  [[nodiscard]] int status(bool strict) const noexcept;
};

/// Checks scripts one after another, keeping the counts and the grammar's tree (the
/// arguments' names in notes and warnings come from it).
class ScriptCheck {
 public:
  explicit ScriptCheck(ScriptOptions options);

  /// Appends the answers for the script `text`, read from `file` (the name shown).
  void check(std::string& out, std::string_view file, std::string_view text);

  /// Appends the answer for a file that could not be read.
  void unreadable_file(std::string& out, std::string_view file, std::string_view problem);

  /// Appends the JSON summary object that ends a `--json` answer, with its line break.
  void write_json_summary(std::string& out, int status) const;

  [[nodiscard]] const ScriptCounts& counts() const noexcept { return counts_; }

 private:
  ScriptOptions options_;
  ScriptCounts counts_;
  quib::cmdline::Command tree_;
};

/// The one summary line of a checked script, with its line break: "quib-parse: 1 file,
/// 22 calls found: 1 refused, 1 not checkable, 0 unreadable, 1 warned, 1 deprecated, 2
/// hidden".
[[nodiscard]] std::string script_summary_line(const ScriptCounts& counts);

}  // namespace quib_parse
