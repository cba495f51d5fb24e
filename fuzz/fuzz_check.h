// What the fuzz targets share: stopping with a message when a property fails, and the
// checks of text that every target makes (valid UTF-8, one line, no control raw).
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

/// Fails when `text` holds a control character raw, which a terminal would act on
/// rather than show: a C0 character but the line feeds between lines, DEL, or C1.
inline void expect_no_raw_control(std::string_view what, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const bool c1 = byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0 &&
                    static_cast<unsigned char>(text[i + 1]) >= 0x80;
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F || c1) {
      fail(std::string(what) + " holds a control character raw at byte " + std::to_string(i), text);
    }
  }
}

/// Fails unless `text` is valid UTF-8 on a single line, with no control character raw.
inline void expect_one_line(std::string_view what, std::string_view text) {
  if (!quib::cmdline::detail::is_valid_utf8(text)) fail(what, "is not valid UTF-8");
  if (text.find('\n') != std::string_view::npos) fail(what, text);
  expect_no_raw_control(what, text);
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
