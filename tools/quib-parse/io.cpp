#include "io.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <system_error>

#include <quib/cmdline/native.h>
#include <quib/cmdline/program.h>

namespace quib_parse {

std::optional<std::string_view> LineReader::next() {
  too_long_ = false;
  std::size_t searched = begin_;
  while (true) {
    const auto* first = buffer_.data() + searched;
    const auto* last = buffer_.data() + end_;
    if (const auto* feed = std::find(first, last, '\n'); feed != last) {
      const std::string_view line(buffer_.data() + begin_, static_cast<std::size_t>(feed - (buffer_.data() + begin_)));
      begin_ = static_cast<std::size_t>(feed - buffer_.data()) + 1;
      if (line.size() <= max_line_) return line;
      too_long_ = true;
      return std::string_view();
    }
    const std::size_t pending = end_ - begin_;
    if (pending > max_line_) {
      // Kept no further: what follows up to the line feed is read and dropped.
      skip_line();
      if (error_ != 0) return std::nullopt;
      too_long_ = true;
      return std::string_view();
    }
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

void LineReader::skip_line() {
  begin_ = end_ = 0;
  while (true) {
    std::size_t got = 0;
    error_ = quib::cmdline::read_some(fd_, std::span(buffer_), got);
    if (error_ != 0) return;
    if (got == 0) {
      at_end_ = true;
      return;
    }
    const auto* feed = std::find(buffer_.data(), buffer_.data() + got, '\n');
    if (feed != buffer_.data() + got) {
      begin_ = static_cast<std::size_t>(feed - buffer_.data()) + 1;
      end_ = got;
      return;
    }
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

namespace {

constexpr std::size_t read_chunk_size = std::size_t{1} << 16;

// Appends to `text` what `read_chunk(buffer, got)` gives, a chunk at a time, until it
// gives nothing (0) or fails (its error); past `limit` bytes the text is dropped and the
// answer is EFBIG, so an endless input costs one chunk more than the limit.
template <class ReadChunk>
int read_bounded(std::string& text, std::size_t limit, const ReadChunk& read_chunk) {
  constexpr std::size_t chunk = read_chunk_size;
  while (true) {
    const std::size_t size = text.size();
    if (size > limit) {
      text = std::string();
      return EFBIG;
    }
    text.resize(size + chunk);
    std::size_t got = 0;
    const int error = read_chunk(std::span(text).subspan(size), got);
    text.resize(size + got);
    if (error != 0) return error;
    if (got == 0) return 0;
  }
}

}  // namespace

int read_all(int fd, std::string& text, std::size_t limit) {
  return read_bounded(text, limit, [fd](std::span<char> buffer, std::size_t& got) {
    return quib::cmdline::read_some(fd, buffer, got);
  });
}

int read_file(const std::string& name, std::string& text, std::size_t limit) {
  const std::filesystem::path path = quib::cmdline::path_from_utf8(name);
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) return EISDIR;
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) return errno != 0 ? errno : ENOENT;
  text.clear();
  // Room for the whole file at once (and the chunk read past its end): a large script is
  // then not copied again each time the text grows. A size that cannot be told, or that
  // changes while it is read, only costs the growing.
  if (const std::uintmax_t size = std::filesystem::file_size(path, ignored); !ignored) {
    text.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(size, limit)) + read_chunk_size + 1);
  }
  return read_bounded(text, limit, [&in](std::span<char> buffer, std::size_t& got) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    got = static_cast<std::size_t>(in.gcount());
    if (in.bad()) return errno != 0 ? errno : EIO;
    return 0;
  });
}

int append_to_file(const std::string& name, std::string_view text) {
  errno = 0;
  // Appending mode: every write goes to the file's end, so that processes appending at
  // once (a hook's calls run with `&`) each add whole writes.
  std::ofstream out(quib::cmdline::path_from_utf8(name), std::ios::binary | std::ios::app);
  if (!out) return errno != 0 ? errno : EACCES;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.flush();
  if (!out) return errno != 0 ? errno : EIO;
  return 0;
}

bool Output::flush() {
  if (error_ != 0) return false;
  // The engine's writer: bytes as they are into a pipe or a file on every system.
  error_ = quib::cmdline::write_all(fd_, text_);
  text_.clear();
  return error_ == 0;
}

}  // namespace quib_parse
