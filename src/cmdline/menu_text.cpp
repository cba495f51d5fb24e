// The short form of an about or help text for a one-line menu.
#include "cmdline/menu_text.h"

#include "cmdline/display_width.h"
#include "cmdline/utf8.h"

namespace quib::cmdline::detail {
namespace {

/// Whether the word that ends just before `text[stop]` (a full stop) is an abbreviation
/// made of single letters and stops, such as "e.g" or "i.e", whose last stop ends no
/// sentence.
bool ends_letter_abbreviation(std::string_view text, std::size_t stop) noexcept {
  std::size_t begin = stop;
  while (begin > 0 && text[begin - 1] != ' ' && text[begin - 1] != '(') --begin;
  const std::string_view word = text.substr(begin, stop - begin);
  if (word.size() < 3 || word.size() % 2 == 0) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (i % 2 == 0 ? !letter : c != '.') return false;
  }
  return true;
}

}  // namespace

std::string_view first_sentence(std::string_view text) noexcept {
  // A sentence ends at a full stop followed by a space; a stop inside a word ("v1.2") or
  // after a letter abbreviation ("e.g. x") does not end it.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '.' && text[i + 1] == ' ' && !ends_letter_abbreviation(text, i)) return text.substr(0, i);
  }
  if (!text.empty() && text.back() == '.') text.remove_suffix(1);
  return text;
}

std::string menu_description(std::string_view text, std::size_t width) {
  // One line: a menu row cannot hold a line break or a tab, and control characters
  // would reach the terminal as they are.
  // The scripts and the terminal get well-formed UTF-8 only, each ill-formed byte
  // sequence replaced the way every other reader here replaces it.
  std::string lossy;
  append_lossy(lossy, first_sentence(text));
  std::string line;
  for (const char c : lossy) {
    const bool blank = static_cast<unsigned char>(c) < 0x20U || c == 0x7F || c == ' ';
    if (!blank) {
      line += c;
    } else if (!line.empty() && line.back() != ' ') {
      line += ' ';
    }
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  if (text_width(line) <= width) return line;

  constexpr std::string_view ellipsis = "...";
  const std::size_t keep = width > ellipsis.size() ? width - ellipsis.size() : 0;
  std::size_t cut = offset_of_width(line, keep);
  // Cut at the last word boundary that fits; a single word that long is cut where it must be.
  if (const std::size_t space = line.rfind(' ', cut); space != std::string::npos && space > 0) cut = space;
  // A remark in parentheses cut in its middle reads worse than no remark: end before it,
  // unless too little would be left.
  std::size_t depth = 0;
  std::size_t open = std::string::npos;
  for (std::size_t i = 0; i < cut; ++i) {
    if (line[i] == '(' && depth++ == 0) open = i;
    if (line[i] == ')' && depth > 0 && --depth == 0) open = std::string::npos;
  }
  if (open != std::string::npos && text_width(std::string_view(line).substr(0, open)) >= width / 3) cut = open;
  line.resize(cut);
  while (!line.empty() && (line.back() == ' ' || line.back() == ',' || line.back() == ';' || line.back() == ':')) {
    line.pop_back();
  }
  line += ellipsis;
  return line;
}

}  // namespace quib::cmdline::detail
