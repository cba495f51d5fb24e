// What the inspector answers for one quib command line: the record or the refusal, as
// text or as one JSON object, and the batch input's lines read back into words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "cmdline/error.h"

namespace inspect {

/// Exit status of single mode: 0 for a record, a help or a version report; 2 for any
/// other refusal.
[[nodiscard]] int exit_status(const cmdline::Result<cli::Cli>& result) noexcept;

/// Appends the text form of the parsed command (no line break); nothing when the record
/// holds no command.
void write_record_text(std::string& out, const cli::Cli& record);

/// Appends one JSON object (no line break): `{"ok":true,"text":...,"record":...,"args":[...]}`
/// for a record (`args`: its canonical words after the program name, from `cli::to_args`;
/// a command kept for older callers adds `"warning":...`, the warning quib writes, without
/// its `warning: ` label and line break),
/// `{"ok":false,"kind":...,"message":...}` for a refusal.
void write_json_answer(std::string& out, const cmdline::Result<cli::Cli>& result);

/// Appends one line (no line break) for a batch without `--json`: the record's text form,
/// or the refusal's one-line text form.
void write_text_answer(std::string& out, const cmdline::Result<cli::Cli>& result);

/// The kind reported for a batch line that is not a JSON array of strings.
inline constexpr std::string_view bad_input_kind = "BadInput";

/// Appends the JSON answer for a batch line that is not a JSON array of strings.
void write_json_bad_input(std::string& out, std::string_view problem);

/// Appends the one-line text answer for a batch line that is not a JSON array of strings.
void write_text_bad_input(std::string& out, std::string_view problem);

/// Appends the answer to one batch line (a JSON array of words) and its line break; a
/// blank line gets no answer. `args` is scratch space, reused from line to line.
void answer_batch_line(std::string& out, std::string_view line, bool json, std::vector<std::string>& args);

/// True when a line holds nothing but JSON whitespace (spaces, tabs, CR, LF).
[[nodiscard]] bool is_blank(std::string_view line) noexcept;

/// Reads a batch line, a JSON array of strings, appending its strings to `words`. Returns
/// an empty string on success, otherwise what is wrong with the line (`words` may then
/// hold some of its strings).
[[nodiscard]] std::string read_words(std::string_view line, std::vector<std::string>& words);

}  // namespace inspect
