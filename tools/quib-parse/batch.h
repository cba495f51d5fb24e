// A batch: many quib command lines from standard input, each answered on its own, in
// order, with its line number; and the counts a check of a whole script sums up.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <quib/cmdline/command.h>

#include "scripts/script_reader.h"

namespace quib::scripts {
struct LineContext;
}  // namespace quib::scripts

namespace quib_parse {

/// The longest batch line read, in bytes: a longer one is answered BadInput, unread, and
/// the batch goes on. Memory stays bounded however long a line or the input is.
inline constexpr std::size_t max_line = std::size_t{1} << 20;

/// How a batch reads and answers its lines.
struct BatchOptions {
  bool json = false;   ///< one JSON object per answer instead of text
  bool shell = false;  ///< each line a shell script's command line, not a JSON array of words
};

/// What a batch has seen so far.
struct BatchCounts {
  std::size_t lines = 0;       ///< lines read, blank and comment lines included
  std::size_t answered = 0;    ///< lines answered (every line but blank and comment lines)
  std::size_t refused = 0;     ///< refused as a single run would refuse them (status 2)
  std::size_t unreadable = 0;  ///< lines that could not be read into words
  std::size_t expanding = 0;   ///< shell lines with words a shell would expand
  std::size_t deprecated = 0;  ///< records of commands kept for older callers
  std::size_t hidden = 0;      ///< records of commands left out of help

  /// True when no line was refused or unreadable.
  [[nodiscard]] bool passed() const noexcept { return refused == 0 && unreadable == 0; }
};

/// Answers a batch's lines one by one, keeping the line number, the counts and the
/// scratch space reused from line to line.
class Batch {
 public:
  explicit Batch(BatchOptions options) : options_(options) {}

  /// Answers the next input line, appending its answer and a line break (and the note
  /// line of a text answer that has one); blank lines, and comment lines of a shell
  /// batch, are counted but get no answer.
  void answer(std::string& out, std::string_view line);

  /// Answers the next input line as one too long to read (longer than max_line bytes):
  /// BadInput, counted as unreadable.
  void answer_too_long(std::string& out);

  [[nodiscard]] const BatchCounts& counts() const noexcept { return counts_; }

 private:
  void answer_shell(std::string& out, std::string_view line);
  void answer_json_array(std::string& out, std::string_view line);
  /// The answer to a line that could not be read into words.
  void answer_unreadable(std::string& out, std::string_view problem);
  /// The answer to the words read from the line (`words_`), and its counts.
  void answer_words(std::string& out, const quib::scripts::LineContext& context);

  BatchOptions options_;
  BatchCounts counts_;
  /// The grammar's tree, built at the first record: the warnings a script's check gives
  /// name the arguments it declares.
  std::optional<quib::cmdline::Command> tree_;
  std::vector<std::string> words_;
  quib::scripts::ShellLine shell_;
};

/// The one summary line of a checked batch, with its line break: "quib-parse: 18 lines
/// read, 12 answered: 3 refused, 1 unreadable, 1 depending on the shell's expansion, 1
/// deprecated, 1 hidden".
[[nodiscard]] std::string summary_line(const BatchCounts& counts);

}  // namespace quib_parse
