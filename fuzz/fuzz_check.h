// What the fuzz targets share: stopping with a message when a property fails, and the
// checks of text that every target makes (valid UTF-8, one line).
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/utf8.h"

namespace fuzz {

/// Stops the run: libFuzzer (or the replay) reports the input that got here.
[[noreturn]] inline void fail(std::string_view what, std::string_view detail = {}) {
  std::fprintf(stderr, "property failed: %.*s\n%.*s\n", static_cast<int>(what.size()), what.data(),
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}

/// Fails unless `text` is valid UTF-8 on a single line.
inline void expect_one_line(std::string_view what, std::string_view text) {
  if (!quib::cmdline::detail::is_valid_utf8(text)) fail(what, "is not valid UTF-8");
  if (text.find('\n') != std::string_view::npos) fail(what, text);
}

/// The bytes split at NUL into words, after `program`: the way a command line arrives.
inline std::vector<std::string> words_of(std::string_view program, std::string_view bytes) {
  std::vector<std::string> words{std::string(program)};
  std::size_t start = 0;
  while (start <= bytes.size()) {
    const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
    words.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

}  // namespace fuzz
