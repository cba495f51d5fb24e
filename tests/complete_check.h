// The completion engine's agreement with the parser, as one check that the `complete`
// fuzz target and the engine's tests both run: every command, option or value offered,
// appended to the line, is taken by the parser (no unknown-argument, invalid-subcommand
// or new conflict refusal); and every visible command word and option the parser takes
// at the cursor is offered, and so is a cluster of short names it reads whole there.
// "Visible" is judged conservatively: a word hidden anywhere in the tree (a hidden
// command, an alias, a hidden option) is not required.
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <quib/cmdline/command.h>
#include <quib/cmdline/complete.h>
#include <quib/cmdline/parse.h>
#include "engine_vocabulary.h"

namespace fuzz {

namespace detail {

inline void add_hidden(const quib::cmdline::Command& command, std::set<std::string>& out) {
  for (const quib::cmdline::Arg& a : command.get_args()) {
    if (!a.is_hidden()) continue;
    if (!a.get_long_name().empty()) out.insert("--" + std::string(a.get_long_name()));
    if (a.get_short_name() != 0) out.insert(std::string{'-', a.get_short_name()});
  }
  for (const quib::cmdline::Command& sub : command.get_subcommands()) {
    if (sub.is_hidden()) out.insert(std::string(sub.name()));
    for (const std::string_view alias : sub.get_aliases()) out.insert(std::string(alias));
    add_hidden(sub, out);
  }
}

inline std::optional<quib::cmdline::ErrorKind> outcome(const quib::cmdline::Command& tree,
                                                       const std::vector<std::string>& words) {
  auto r = quib::cmdline::parse(tree, words);
  if (r) return std::nullopt;
  return r.error().kind();
}

}  // namespace detail

/// What the completion at `current` after `before` (the program name first) gets wrong
/// against the parser; empty when it agrees.
inline std::string completion_disagreement(const quib::cmdline::Command& tree, std::span<const std::string> before,
                                           std::string_view current) {
  using quib::cmdline::ErrorKind;
  const quib::cmdline::Completion completion = quib::cmdline::complete(tree, before, current);
  const std::vector<std::string> line(before.begin(), before.end());
  // An option that wants a value is judged with one ("7" converts to every value type):
  // the missing value would otherwise be refused before the conflicts are looked at.
  const auto with = [&](std::string_view word) {
    std::vector<std::string> longer = line;
    longer.emplace_back(word);
    std::optional<ErrorKind> kind = detail::outcome(tree, longer);
    if (kind == ErrorKind::InvalidValue && word.starts_with('-')) {
      longer.emplace_back("7");
      kind = detail::outcome(tree, longer);
    }
    return kind;
  };
  const std::optional<ErrorKind> base = detail::outcome(tree, line);
  const auto refused = [&](std::optional<ErrorKind> kind) {
    return kind && (*kind == ErrorKind::UnknownArgument || *kind == ErrorKind::InvalidSubcommand ||
                    (*kind == ErrorKind::ArgumentConflict && base != ErrorKind::ArgumentConflict));
  };

  std::set<std::string> offered;
  for (const quib::cmdline::Candidate& c : completion.candidates) {
    if (c.kind == quib::cmdline::CandidateKind::File || c.kind == quib::cmdline::CandidateKind::Directory) continue;
    if (!c.value.starts_with(current)) return "offered '" + c.value + "', which does not begin with the word typed";
    if (refused(with(c.value))) return "offered '" + c.value + "', which the parser refuses there";
    offered.insert(c.value);
  }

  std::set<std::string> hidden;
  detail::add_hidden(tree, hidden);
  // The built-in help's own help is read but not offered after `help`.
  if (std::find(line.begin() + 1, line.end(), "help") != line.end()) hidden.insert("help");
  std::vector<std::string> wanted;
  // A line whose words conflict already is refused whatever follows: nothing is owed.
  if (base == ErrorKind::ArgumentConflict) return {};
  if (current.starts_with('-') && with("--zz-none") == ErrorKind::UnknownArgument) {
    for (const std::string_view id : engine::arg_ids) wanted.push_back("--" + std::string(id));
    for (const char c : engine::short_names) wanted.push_back(std::string{'-', c});
    wanted.emplace_back("--help");
    wanted.emplace_back("--version");
  } else if (!current.starts_with('-') && with("zz-none") == ErrorKind::InvalidSubcommand) {
    for (const std::string_view word : engine::command_words) wanted.emplace_back(word);
  }
  for (const std::string& word : wanted) {
    if (!word.starts_with(current) || hidden.contains(word) || offered.contains(word)) continue;
    if (!refused(with(word))) return "the parser takes '" + word + "' there, but it is not offered";
  }
  // A cluster of short names the parser reads whole where an option may stand (each
  // letter but the last a flag; the last a flag, or an option whose value is the next
  // word) is offered as it stands, unless a letter is hidden or the built-in help or
  // version, which end the parse.
  if (current.size() > 2 && current[0] == '-' && current[1] != '-' && current.find('=') == std::string_view::npos &&
      !offered.contains(std::string(current)) && with("--zz-none") == ErrorKind::UnknownArgument) {
    bool whole = true;
    for (std::size_t k = 1; k < current.size() && whole; ++k) {
      const std::string letter{'-', current[k]};
      whole = !hidden.contains(letter) && current[k] != 'h' && current[k] != 'V';
      if (whole && k + 1 < current.size()) {
        std::vector<std::string> longer = line;
        longer.push_back(letter);
        whole = detail::outcome(tree, longer) != ErrorKind::InvalidValue;
      }
    }
    const std::optional<ErrorKind> kind = with(current);
    const bool taken = !kind || *kind == ErrorKind::MissingRequiredArgument || *kind == ErrorKind::MissingSubcommand ||
                       *kind == ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand;
    if (whole && taken)
      return "the parser takes the cluster '" + std::string(current) + "' there, but it is not offered";
  }
  return {};
}

}  // namespace fuzz
