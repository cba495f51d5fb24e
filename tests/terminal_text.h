// What a reader of a terminal sees of a rendered text, for the tests of styled and
// narrowed output: the text with its escape sequences removed, its widest line, its words.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/display_width.h"

namespace terminal_text {

/// `text` without its escape sequences (each runs from ESC to the next `m`).
inline std::string without_escapes(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\x1b') {
      i = text.find('m', i);
      if (i == std::string_view::npos) break;
      continue;
    }
    out += text[i];
  }
  return out;
}

/// The widest line of `text`, in terminal columns.
inline std::size_t widest_line(std::string_view text) {
  std::size_t widest = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t nl = text.find('\n', at);
    if (nl == std::string_view::npos) nl = text.size();
    widest = std::max(widest, quib::cmdline::detail::text_width(text.substr(at, nl - at)));
    at = nl + 1;
  }
  return widest;
}

/// The words of `text`, split at spaces and line breaks.
inline std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> out;
  std::string word;
  for (const char c : std::string(text) + " ") {
    if (c == ' ' || c == '\n') {
      if (!word.empty()) out.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return out;
}

}  // namespace terminal_text
