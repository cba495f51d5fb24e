// Plain buffered reading and writing on file descriptors, so that the inspector sees
// every read or write failure (a closed pipe, a full disk) and can say so.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quib_parse {

/// Reads a file descriptor line by line through one buffer, which grows to hold a line
/// of at most `max_line` bytes and no more: a longer line is read past, not kept.
class LineReader {
 public:
  /// Reads `fd`, which stays open and owned by the caller.
  explicit LineReader(int fd, std::size_t max_line) : fd_(fd), max_line_(max_line), buffer_(std::size_t{1} << 16) {}

  /// The next line without its line feed (a last line without one counts too). The view
  /// lasts until the next call. Nothing at the end of the input or after a read error.
  /// A line longer than `max_line` bytes comes as an empty view, too_long() saying so.
  [[nodiscard]] std::optional<std::string_view> next();

  /// Whether the line next() gave last was longer than `max_line` bytes.
  [[nodiscard]] bool too_long() const noexcept { return too_long_; }

  /// The errno of a failed read; 0 when every read succeeded.
  [[nodiscard]] int error() const noexcept { return error_; }

 private:
  /// Reads more bytes after the pending ones; false at end of input or on error.
  bool fill();

  /// Reads past the rest of a line too long to keep, up to its line feed or the end.
  void skip_line();

  int fd_;
  std::size_t max_line_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;  // first pending byte
  std::size_t end_ = 0;    // one past the last byte read
  bool at_end_ = false;
  bool too_long_ = false;
  int error_ = 0;
};

/// The most a script may hold to be checked: larger or endless input is refused whole, in
/// memory that does not grow with it.
inline constexpr std::size_t max_script_size = std::size_t{16} << 20;

/// Reads all of `fd` into `text` (appended); returns 0, the errno of a failed read, or
/// EFBIG once more than `limit` bytes came (the rest is not read).
[[nodiscard]] int read_all(int fd, std::string& text, std::size_t limit = static_cast<std::size_t>(-1));

/// Reads the file `name` (UTF-8) into `text` (replaced); returns 0, an errno value saying
/// why it could not be read, or EFBIG when it holds more than `limit` bytes.
[[nodiscard]] int read_file(const std::string& name, std::string& text,
                            std::size_t limit = static_cast<std::size_t>(-1));

/// Appends `text` to the file `name` (UTF-8), made if missing, in one write where the
/// system allows; returns 0, or an errno value.
[[nodiscard]] int append_to_file(const std::string& name, std::string_view text);

/// Collects output in a string and writes it to a file descriptor in large pieces.
class Output {
 public:
  /// Writes to `fd`, which stays open and owned by the caller.
  explicit Output(int fd) : fd_(fd) { text_.reserve(flush_at + flush_at / 2); }

  /// The pending text; append to it, then call `flush_if_full`.
  [[nodiscard]] std::string& text() noexcept { return text_; }

  /// Writes the pending text once it is large enough; false after a write error.
  bool flush_if_full() { return text_.size() < flush_at ? error_ == 0 : flush(); }

  /// Writes all pending text; false on a write error (and ever after).
  bool flush();

  /// The errno of a failed write; 0 when every write succeeded.
  [[nodiscard]] int error() const noexcept { return error_; }

 private:
  static constexpr std::size_t flush_at = std::size_t{1} << 16;

  int fd_;
  std::string text_;
  int error_ = 0;
};

}  // namespace quib_parse
