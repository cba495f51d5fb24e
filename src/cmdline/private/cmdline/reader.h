// The parser's reader: the words of a command line into matches, one command level at a
// time, each level's checks asked of the validator and each refusal made by the one
// maker of refusals. Completion reads with it too, up to the word at the cursor: the
// command level that word belongs to, what that level has read so far, and whether the
// word is an option's value. The completion engine offers from this, so it never decides
// on its own what a word is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <quib/cmdline/command.h>
#include <quib/cmdline/error.h>
#include <quib/cmdline/matches.h>

namespace quib::cmdline::detail {

/// What the word at the cursor is.
enum class CursorAt : std::uint8_t {
  Refused,   ///< the words before it are refused already: nothing can follow
  Word,      ///< a word of `command`: a command word, an option or a positional's value
  Value,     ///< the value of the option `value_of`, from `value_offset` in the word on
  HelpWord,  ///< a word after the built-in `help`: a command word of `command`
  Cluster,   ///< a cluster of short names ("-vq", "-vm") the reader took whole; the value of
             ///< an option last in it is the next word
};

/// The reader's state at the cursor.
struct Cursor {
  CursorAt at = CursorAt::Refused;
  const Command* command = nullptr;
  std::vector<bool> seen;        ///< by argument of `command`: given before the cursor
  std::size_t positional = 0;    ///< the positional a plain word fills; args().size() when none
  bool options_ended = false;    ///< a `--` was read at this level
  bool trailing = false;         ///< a trailing positional takes every word now
  std::size_t value_of = 0;      ///< Value: index of the option in `command`'s arguments
  std::size_t value_offset = 0;  ///< Value: where the value begins in the word
};

/// Reads `words` against `root` (the program name first, never read): the matches, or the
/// refusal. `owner`, when given, is the shared tree `root` belongs to: a refusal then
/// holds the command it concerns by a share of it, and copies nothing.
[[nodiscard]] Result<Matches> read_words(const Command& root, std::span<const std::string> words,
                                         const std::shared_ptr<const Command>* owner);

/// Reads `words` against `root` as `parse` does (the program name first, never read),
/// stopping at the last word, the one at the cursor, which may be partly typed.
[[nodiscard]] Cursor read_to_cursor(const Command& root, std::span<const std::string> words);

}  // namespace quib::cmdline::detail
