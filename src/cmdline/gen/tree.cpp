#include "tree.h"

#include <algorithm>

#include "cmdline/detail/format.h"
#include "cmdline/internal/doc_model.h"

namespace cmdline::gen {

std::vector<const Command*> visible_subcommands(const Command& command) {
  std::vector<const Command*> out;
  for (const detail::CommandRow& row : detail::document(command).commands) {
    if (row.command != nullptr) out.push_back(row.command);
  }
  return out;
}

std::vector<const Arg*> visible_args(const Command& command) {
  std::vector<const Arg*> out;
  for (const detail::ArgRow& row : detail::document(command).args) out.push_back(row.arg);
  return out;
}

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

std::vector<BuiltinOption> builtin_options(const Command& command) {
  std::vector<BuiltinOption> out;
  for (const detail::ArgRow& row : detail::builtin_rows(command))
    out.push_back({row.short_name, row.long_name, row.help});
  return out;
}

std::string_view help_command_about() noexcept { return detail::help_command_about; }

}  // namespace cmdline::gen
