// Whether an argument may still be given beside those given before it: the rule the
// parser refuses conflicts and groups by, asked by every part that must agree with it;
// and the value of an option among a line's leading options, read as the parser reads it.
#include "cmdline/word_rules.h"

#include <algorithm>

#include <quib/cmdline/terminal.h>

namespace quib::cmdline::detail {
namespace {

std::size_t index_of(std::span<const Arg> args, std::string_view id) noexcept {
  const auto it = std::find_if(args.begin(), args.end(), [id](const Arg& a) { return a.id() == id; });
  return static_cast<std::size_t>(it - args.begin());
}

}  // namespace

std::vector<std::size_t> kept_apart(const Command& command, std::size_t i) {
  const std::span<const Arg> args = command.get_args();
  const Arg& arg = args[i];
  std::vector<std::size_t> out;
  const auto add = [&](std::size_t j) {
    if (j < args.size() && j != i && std::find(out.begin(), out.end(), j) == out.end()) out.push_back(j);
  };
  for (const std::string_view id : arg.get_conflicts()) add(index_of(args, id));
  for (std::size_t j = 0; j < args.size(); ++j) {
    const auto theirs = args[j].get_conflicts();
    if (std::find(theirs.begin(), theirs.end(), arg.id()) != theirs.end()) add(j);
  }
  if (const ArgGroup* group = command.get_group(); group != nullptr && !group->is_multiple()) {
    const auto members = group->get_members();
    if (std::find(members.begin(), members.end(), arg.id()) != members.end()) {
      for (const std::string_view id : members) add(index_of(args, id));
    }
  }
  // An argument that stands alone is kept apart from every other, and each from it.
  for (std::size_t j = 0; j < args.size(); ++j) {
    if (arg.is_exclusive() || args[j].is_exclusive()) add(j);
  }
  return out;
}

std::size_t kept_apart_from(const Command& command, std::size_t i, const std::vector<bool>& given) {
  for (const std::size_t j : kept_apart(command, i)) {
    if (given[j]) return j;
  }
  return command.get_args().size();
}

std::optional<std::string_view> leading_value(std::string_view long_name, std::span<const std::string> args) noexcept {
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string_view word = args[i];
    if (word == options_end || !is_hyphen_word(word)) break;
    if (!word.starts_with("--") || word.substr(2, long_name.size()) != long_name) continue;
    const std::string_view rest = word.substr(2 + long_name.size());
    if (rest.empty()) {
      if (i + 1 < args.size() && !is_hyphen_word(args[i + 1])) return args[i + 1];
      return std::nullopt;
    }
    if (rest.front() == '=') return rest.substr(1);
  }
  return std::nullopt;
}

ColorChoice leading_color_choice(const Command& root, std::span<const std::string> args) noexcept {
  const auto all = root.get_args();
  const auto option = std::find_if(all.begin(), all.end(), [](const Arg& a) { return a.is_color_choice(); });
  if (option == all.end() || option->get_long_name().empty()) return ColorChoice::Auto;
  const std::optional<std::string_view> word = leading_value(option->get_long_name(), args);
  return word ? color_choice(*word).value_or(ColorChoice::Auto) : ColorChoice::Auto;
}

bool may_still_give(const Command& command, std::size_t i, const std::vector<bool>& given) {
  if (given[i] && !may_repeat(command.get_args()[i])) return false;
  return kept_apart_from(command, i, given) == command.get_args().size();
}

}  // namespace quib::cmdline::detail
