// What the inspector answers for one quib command line: the record or the refusal, as
// text or as one JSON object, and a JSON batch line read back into words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <quib/cli/commands.h>
#include <quib/cmdline/error.h>

namespace quib::scripts {

/// Exit status of single mode: 0 for a record, a help or a version report; 2 for any
/// other refusal.
[[nodiscard]] int exit_status(const quib::cmdline::Result<quib::cli::Cli>& result) noexcept;

/// Appends the text form of the parsed command (no line break); nothing when the record
/// holds no command.
void write_record_text(std::string& out, const quib::cli::Cli& record);

/// What a command line came to, as the status of a single run says it: a record (0), a
/// report the user asked for, help or version (0), a refusal (2); or, for a batch line,
/// a line that could not be read into words at all.
enum class Outcome : std::uint8_t { Record, Report, Refusal, Unreadable };

/// The outcome of a parse.
[[nodiscard]] Outcome outcome_of(const quib::cmdline::Result<quib::cli::Cli>& result) noexcept;

/// The outcome's name in JSON answers: "record", "report", "refusal", "unreadable".
[[nodiscard]] std::string_view outcome_name(Outcome outcome) noexcept;

/// What a batch knows of the line it answers, beyond the parse.
struct LineContext {
  std::size_t number = 0;  ///< the input line's number, from 1; 0 in single mode
  bool shell = false;      ///< read as a shell line (`--shell`)
  /// Shell lines: the words read, the program's name first, and the indices of those a
  /// shell would expand (kept as written).
  std::span<const std::string> words{};
  std::span<const std::size_t> expanding{};
  /// A call found in a script (`--script`): answers begin with its file, line and
  /// column instead of the line number.
  bool script = false;
  std::string_view file{};
  std::size_t line = 0;
  std::size_t column = 0;
  /// Script calls: the note on the shell's part in the words, said in place of the
  /// batch's note on expanded words; and JSON members (each led by a comma) that end the
  /// JSON answer.
  std::string_view shell_note{};
  std::string_view more_json{};
  /// Script calls: where the answer's first line stands when not at the call (a refusal
  /// at the word it blames); 0 for the call's place.
  std::size_t answer_line = 0;
  std::size_t answer_column = 0;
};

/// The text that begins a script call's answer lines: `FILE:LINE:COLUMN: `.
[[nodiscard]] std::string script_place(std::string_view file, std::size_t line, std::size_t column);

/// The same, appended to `out`.
void append_script_place(std::string& out, std::string_view file, std::size_t line, std::size_t column);

/// Appends one JSON object (no line break): `{"ok":true,"text":...,"record":...,"args":[...]}`
/// for a record (`args`: its canonical words after the program name, from `quib::cli::to_args`;
/// a command kept for older callers adds `"warning":...`, the warning quib writes, without
/// its `warning: ` label and line break), `{"ok":false,"kind":...,"message":...}` for a
/// refusal. Then `outcome` and `status` (the exit status of a single run); a record adds
/// `hidden` and `deprecated`, a refusal the facts of `quib::cmdline::ErrorFacts` (`command`,
/// `word`, `word_index`, `arguments`, `suggestion`; null where it has none). A batch
/// line puts its `line` first, and a shell line adds `expansion`, the words a shell would
/// expand.
void write_json_answer(std::string& out, const quib::cmdline::Result<quib::cli::Cli>& result,
                       const LineContext& line = {});

/// Appends the text answer for a batch without `--json` (no final line break): the
/// record's text form or the refusal's one-line text form, after `N: ` (the line's
/// number). A hidden or deprecated command, or words a shell would expand, add one note
/// line, `N: note: ...`.
void write_text_answer(std::string& out, const quib::cmdline::Result<quib::cli::Cli>& result,
                       const LineContext& line = {});

/// Appends the stand-in's log line for one call, with its line break:
/// `{"call":[WORD...],...}`, the words after the program's name that the call received
/// and then the members of its JSON answer. A batch reads the line back as those words.
void write_stand_in_log_line(std::string& out, std::span<const std::string> quib_args,
                             const quib::cmdline::Result<quib::cli::Cli>& result);

/// The kind reported for a batch line that could not be read into words.
inline constexpr std::string_view bad_input_kind = "BadInput";

/// Appends the JSON answer for a batch line that could not be read into words; its
/// `line` first when `number` is not 0.
void write_json_bad_input(std::string& out, std::string_view problem, std::size_t number = 0);

/// Appends the one-line text answer for a batch line that could not be read into words,
/// after `N: ` when `number` is not 0.
void write_text_bad_input(std::string& out, std::string_view problem, std::size_t number = 0);

/// True when a line holds nothing but JSON whitespace (spaces, tabs, CR, LF).
[[nodiscard]] bool is_blank(std::string_view line) noexcept;

/// Reads a batch line, a JSON array of strings, appending its strings to `words`. Returns
/// an empty string on success, otherwise what is wrong with the line (`words` may then
/// hold some of its strings).
[[nodiscard]] std::string read_words(std::string_view line, std::vector<std::string>& words);

}  // namespace quib::scripts
