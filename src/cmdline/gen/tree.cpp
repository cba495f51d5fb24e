#include "tree.h"

namespace cmdline::gen {

std::vector<const Command*> visible_subcommands(const Command& command) {
  std::vector<const Command*> out;
  for (const Command& sub : command.get_subcommands()) {
    if (!sub.is_hidden()) out.push_back(&sub);
  }
  return out;
}

std::vector<const Arg*> visible_args(const Command& command) {
  std::vector<const Arg*> out;
  for (const Arg& arg : command.get_args()) {
    if (!arg.is_hidden()) out.push_back(&arg);
  }
  return out;
}

std::string_view first_sentence(std::string_view text) noexcept {
  // A sentence ends at a full stop followed by a space; a stop inside a word ("v1.2",
  // "e.g") does not end it.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '.' && text[i + 1] == ' ') return text.substr(0, i);
  }
  if (!text.empty() && text.back() == '.') text.remove_suffix(1);
  return text;
}

}  // namespace cmdline::gen
