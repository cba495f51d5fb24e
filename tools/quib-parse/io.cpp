#include "io.h"

#include <algorithm>
#include <cstring>
#include <span>

#include <quib/cmdline/native.h>
#include <quib/cmdline/program.h>

namespace inspect {

std::optional<std::string_view> LineReader::next() {
  std::size_t searched = begin_;
  while (true) {
    const auto* first = buffer_.data() + searched;
    const auto* last = buffer_.data() + end_;
    if (const auto* feed = std::find(first, last, '\n'); feed != last) {
      const std::string_view line(buffer_.data() + begin_, static_cast<std::size_t>(feed - (buffer_.data() + begin_)));
      begin_ = static_cast<std::size_t>(feed - buffer_.data()) + 1;
      return line;
    }
    const std::size_t pending = end_ - begin_;
    if (!fill()) {
      if (error_ != 0 || pending == 0) return std::nullopt;
      const std::string_view line(buffer_.data() + begin_, pending);
      begin_ = end_;
      return line;
    }
    // `fill` moved the pending bytes to the front; only the new bytes are unsearched.
    searched = pending;
  }
}

bool LineReader::fill() {
  if (at_end_ || error_ != 0) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);  // a line longer than the buffer
  std::size_t got = 0;
  error_ = quib::cmdline::read_some(fd_, std::span(buffer_).subspan(end_), got);
  if (error_ != 0) return false;
  if (got == 0) {
    at_end_ = true;
    return false;
  }
  end_ += got;
  return true;
}

bool Output::flush() {
  if (error_ != 0) return false;
  // The engine's writer: bytes as they are into a pipe or a file on every system.
  error_ = quib::cmdline::write_all(fd_, text_);
  text_.clear();
  return error_ == 0;
}

}  // namespace inspect
