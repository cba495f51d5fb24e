// Completion answered by the parser: what may stand at a cursor on a command line,
// read with the parser's own reading of the words before it, and the reply a shell's
// completion script reads. A program turns it on with one call at the top of `main`.
#pragma once

#include <quib/cmdline/cxx_standard.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <quib/cmdline/command.h>
#include <quib/cmdline/completion_script.h>
#include <quib/cmdline/declaration_checks.h>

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
  /// No space after it: the user goes on typing the word (a source's "host:" or "dir/").
  /// A source sets it; the reply then asks for no space (Directive::NoSpace).
  bool no_space = false;
  bool operator==(const Candidate&) const = default;
};

/// What tells a script how to put the candidates on the line; each is one bit of the reply.
/// Bit 2 is given by no release now and read by no script: none offers file names for
/// an empty answer, and file names are asked for where they are meant (bits 8 and 16).
enum class Directive : std::uint8_t {
  NoSpace = 1U,    ///< no space after the inserted word: a candidate asked for none
  KeepOrder = 4U,  ///< show the candidates in the order given, unsorted
};

/// The answer for one cursor.
struct Completion {
  std::vector<Candidate> candidates;
  /// The directives given, as the reply's bits.
  unsigned directives = 0;

  /// Gives `directive`.
  void set(Directive directive) noexcept { directives |= static_cast<unsigned>(directive); }
  /// Whether `directive` is given.
  [[nodiscard]] bool has(Directive directive) const noexcept {
    return (directives & static_cast<unsigned>(directive)) != 0;
  }
  bool operator==(const Completion&) const = default;
};

/// A program's function for the values only it knows: called with the word at the cursor
/// (the value typed so far) and the words before it (the program name first); returns
/// the values with descriptions. Throwing means failure: the source offers nothing, and
/// the command words offered beside its values still are.
using ValueSource =
    std::function<std::vector<Candidate>(std::string_view current, std::span<const std::string> before)>;

/// A value source under the name arguments declare with `Arg::value_source`.
struct NamedSource {
  std::string_view name;
  ValueSource source;
};

/// What is wrong between the value sources `root` and its commands declare and the ones
/// a program registers, which completion would otherwise pass over in silence: a source
/// declared and not registered (once per name, at the first argument declaring it), one
/// registered and declared nowhere, one registered twice or with no function. Empty when
/// they match. Made for a program's own tests, beside `declaration_faults`.
[[nodiscard]] std::vector<DeclarationFault> source_faults(const Command& root, std::span<const NamedSource> sources);

/// What may stand at the cursor. `before` holds the words before it, the program name
/// first; `current` is the word at the cursor as typed so far (quoting already removed).
/// Only what the parser accepts there is offered; hidden commands, aliases and arguments
/// never are. A value source that throws, or is not registered, offers nothing of its
/// own; what else stands at the cursor is still offered.
[[nodiscard]] Completion complete(const Command& root, std::span<const std::string> before, std::string_view current,
                                  std::span<const NamedSource> sources = {});

/// The reply a completion script reads: the format line, one `value<TAB>description`
/// line per candidate (a value holding NUL, LF or TAB is dropped), and last
/// `:<directive bits>`, where bit 8 asks for file and 16 for directory names; either adds
/// `:<prefix>`, the text kept before the name.
[[nodiscard]] std::string completion_reply(const Completion& completion);

/// Call first in `main`, before anything else runs. The program's name is the name of
/// the tree `tree()` builds. Unless the variable `completion_variable(name)` holds a
/// shell's name (`bash`, `zsh`, `fish`, `nu`, `elvish`, `xonsh`: `shell_named`), returns
/// at once. Otherwise removes the variable from the
/// environment (a source that runs the program as a child gets its data, not a reply)
/// and ends the program with status 0, after writing to standard output:
/// - with no argument after the program's name (`QUIB_COMPLETE=bash quib`): the
///   completion script of that shell for the program, `completion_script(shell, name)`;
/// - otherwise the reply for the words after `--` in `argv` (the line up to the cursor,
///   the word at the cursor last, the program name first). Nothing of the words is
///   evaluated. Each of `source_faults` and each source that failed is one line on
///   standard error, which the scripts discard: seen by whoever runs the line by hand.
///   On Windows the words come from the wide command line, as UTF-8
///   (`command_line_words`).
void complete_if_requested(int argc, const char* const* argv, Command (*tree)(),
                           std::span<const NamedSource> sources = {});

}  // namespace quib::cmdline
