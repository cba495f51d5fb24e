// Completion answered by the parser: what may stand at a cursor on a command line,
// read with the parser's own reading of the words before it, and the reply a shell's
// completion script reads. A program turns it on with one call at the top of `main`.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <quib/cmdline/command.h>

namespace quib::cmdline {

/// What a candidate is.
enum class CandidateKind : std::uint8_t {
  Command,    ///< a command word
  Option,     ///< an option's or flag's name
  Value,      ///< a value of a positional or an option
  File,       ///< the shell's own file names complete here, after `value` (a prefix such as "--into=")
  Directory,  ///< the shell's own directory names complete here, after `value`
};

/// One thing that may be put at the cursor.
struct Candidate {
  std::string value;        ///< the whole word, any prefix typed before the value included
  std::string description;  ///< one line, possibly empty
  CandidateKind kind = CandidateKind::Value;
  bool operator==(const Candidate&) const = default;
};

/// Bits telling a script how to put the candidates on the line.
enum Directive : unsigned {
  no_space = 1U,          ///< no space after the inserted word
  no_file_fallback = 2U,  ///< no candidates means nothing: never offer file names instead
  keep_order = 4U,        ///< show the candidates in the order given, unsorted
};

/// The answer for one cursor.
struct Completion {
  std::vector<Candidate> candidates;
  unsigned directives = 0;
  bool operator==(const Completion&) const = default;
};

/// A program's function for the values only it knows: called with the word at the cursor
/// (the value typed so far) and the words before it (the program name first); returns
/// the values with descriptions. Throwing means failure: nothing is offered.
using ValueSource =
    std::function<std::vector<Candidate>(std::string_view current, std::span<const std::string> before)>;

/// A value source under the name arguments declare with `Arg::value_source`.
struct NamedSource {
  std::string_view name;
  ValueSource source;
};

/// What may stand at the cursor. `before` holds the words before it, the program name
/// first; `current` is the word at the cursor as typed so far (quoting already removed).
/// Only what the parser accepts there is offered; hidden commands, aliases and arguments
/// never are. A value source that throws, or is not registered, offers nothing.
[[nodiscard]] Completion complete(const Command& root, std::span<const std::string> before, std::string_view current,
                                  std::span<const NamedSource> sources = {});

/// The version of the reply format, the reply's first line; a script that reads another
/// version offers nothing.
inline constexpr std::string_view completion_format = "quib-complete 1";

/// The reply a completion script reads: the format line, one `value<TAB>description`
/// line per candidate (a value holding NUL, LF or TAB is dropped), and last
/// `:<directive bits>`, where bit 8 asks for file and 16 for directory names; either adds
/// `:<prefix>`, the text kept before the name.
[[nodiscard]] std::string completion_reply(const Completion& completion);

/// The environment variable that turns completion on for `program`: its name upper-cased,
/// every character other than a letter or digit made `_`, then `_COMPLETE`
/// (`QUIB_COMPLETE`, `QUIB_PARSE_COMPLETE`).
[[nodiscard]] std::string completion_variable(std::string_view program);

/// Call first in `main`. Unless the variable `completion_variable(program)` holds `bash`,
/// `zsh` or `fish`, returns at once. Otherwise reads the words after `--` in `argv` (the
/// line up to the cursor, the word at the cursor last, the program name first), writes
/// the reply for the tree `tree()` builds to standard output and ends the program with
/// status 0. Nothing of the words is evaluated. On Windows the words come from the wide
/// command line, as UTF-8 (`command_line_words`).
void complete_if_requested(std::string_view program, int argc, const char* const* argv, Command (*tree)(),
                           std::span<const NamedSource> sources = {});

}  // namespace quib::cmdline
