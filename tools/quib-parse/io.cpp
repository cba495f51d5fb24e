#include "io.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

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
  while (true) {
    const ssize_t got = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
    if (got > 0) {
      end_ += static_cast<std::size_t>(got);
      return true;
    }
    if (got == 0) {
      at_end_ = true;
      return false;
    }
    if (errno != EINTR) {
      error_ = errno;
      return false;
    }
  }
}

int read_all(int fd, std::string& text) {
  constexpr std::size_t chunk = std::size_t{1} << 16;
  while (true) {
    const std::size_t size = text.size();
    text.resize(size + chunk);
    const ssize_t got = ::read(fd, text.data() + size, chunk);
    text.resize(size + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    if (got == 0) return 0;
    if (got < 0 && errno != EINTR) return errno;
  }
}

bool Output::flush() {
  if (error_ != 0) return false;
  std::size_t done = 0;
  while (done < text_.size()) {
    const ssize_t put = ::write(fd_, text_.data() + done, text_.size() - done);
    if (put >= 0) {
      done += static_cast<std::size_t>(put);
    } else if (errno != EINTR) {
      error_ = errno;
      break;
    }
  }
  text_.clear();
  return error_ == 0;
}

}  // namespace inspect
