// Checking whole shell scripts: every quib call a shell would make, answered at its file,
// line and column; words that come from the shell judged as unknown rather than wrong;
// the mistakes scripts make flagged; the counts and the status a CI acts on.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include <quib/cli/commands.h>
#include <string>
#include <string_view>

#include <quib/cmdline/command.h>
#include <quib/cmdline/program.h>
#include "scripts/findings.h"

namespace quib::scripts {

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
  ReportFormat format = ReportFormat::Gcc;  ///< json: one JSON object per answer, and a summary object last
  bool strict = false;                      ///< a warning (an unseen call too) fails the check as a refused call does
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
  std::size_t unseen = 0;            ///< places where the shell runs what the check cannot see
  std::size_t misread = 0;           ///< CR LF line ends and NUL bytes, which a shell misreads
  std::size_t silenced = 0;          ///< findings a suppression comment silenced

  /// The status of a check (`--check`) that has seen this much.
  [[nodiscard]] int status(bool strict) const noexcept;
};

/// Checks scripts one after another, keeping the counts and the grammar's tree (the
/// arguments' names in notes and warnings come from it).
class ScriptCheck {
 public:
  /// Answers go to `out`; `spill` is called after each, to write `out` once it is large.
  ScriptCheck(ScriptOptions options, std::string& out, std::function<void()> spill);
  ScriptCheck(const ScriptCheck&) = delete;
  ScriptCheck& operator=(const ScriptCheck&) = delete;
  ~ScriptCheck();

  /// Answers the script `text`, read from `file` (the name shown), call by call.
  void check(std::string_view file, std::string_view text);

  /// Answers a file that could not be read.
  void unreadable_file(std::string_view file, std::string_view problem);

  /// Ends the report: the JSON summary object, or what closes a SARIF or checkstyle
  /// document. `status` is the one the run exits with.
  void finish(int status);

  [[nodiscard]] const ScriptCounts& counts() const noexcept { return counts_; }

 private:
  class Judge;
  friend class Judge;
  void write_json_summary(int status);

  ScriptOptions options_;
  std::string& out_;
  std::function<void()> spill_;
  ScriptCounts counts_;
  std::shared_ptr<const quib::cmdline::Command> tree_;  // one for the whole check, shared with its refusals
  std::unique_ptr<FindingWriter> writer_;
};

/// A warning about a call's words that quib's answer does not give, and the word it is
/// about (its index, `quib` being 0).
struct OptionWarning {
  std::string text;
  std::size_t word = 0;
};

/// The options written after a trailing list that the list takes as its own words
/// (`new-alarm ID 10m "text" --message-file F`), for `command` parsed from `words`
/// against `tree`; none when `--` says it was meant.
[[nodiscard]] std::vector<OptionWarning> swallowed_options(const quib::cmdline::Command& tree,
                                                           std::span<const std::string> words,
                                                           const quib::cli::Commands& command);

/// The one summary line of a checked script, with its line break: "quib-parse: 1 file,
/// 22 calls found: 1 refused, 1 not checkable, 0 unreadable, 1 warned, 1 deprecated, 2
/// hidden", then the unseen calls, the misread lines and the silenced findings when there
/// are any.
[[nodiscard]] std::string script_summary_line(const ScriptCounts& counts);

}  // namespace quib::scripts
