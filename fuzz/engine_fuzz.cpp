// Fuzz target of the engine alone. The input's first bytes declare a small command tree
// (random_tree.h), taken only when the declaration checks find no fault in it. The rest of the
// input, split at NUL, is a command line parsed against the tree. The parse never
// crashes or throws, a refusal has a known kind and a one-line text form of valid UTF-8,
// and shows no control character of the line raw; the values it matched, written back as
// words, are matched again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <quib/cmdline/command.h>
#include <quib/cmdline/declaration_checks.h>
#include <quib/cmdline/matches.h>
#include <quib/cmdline/native.h>
#include <quib/cmdline/parse.h>
#include "cmdline/convert.h"
#include "cmdline/word_rules.h"
#include "fuzz_check.h"
#include "random_tree.h"

namespace {

using quib::cmdline::Arg;
using quib::cmdline::Command;
using quib::cmdline::Value;
using quib::cmdline::ValueType;

/// One level of matches, read out: every argument's values and the chosen command.
struct Level {
  std::vector<std::vector<Value>> values;  // by argument, in declaration order
  std::optional<std::string> chosen;
  std::vector<Level> below;  // the chosen command's level, if any
  bool operator==(const Level&) const = default;
};

template <class T>
void take_values(quib::cmdline::Matches& m, std::string_view id, std::vector<Value>& to) {
  if (auto all = m.take_all<T>(id)) {
    for (auto&& v : *all) to.emplace_back(std::in_place_type<T>, static_cast<T>(std::move(v)));
  }
}

Level read_out(const Command& command, quib::cmdline::Matches& m) {
  Level level;
  for (const Arg& a : command.get_args()) {
    auto& to = level.values.emplace_back();
    switch (a.get_value_type()) {
      case ValueType::Text:
        take_values<std::string>(m, a.id(), to);
        break;
      case ValueType::U64:
        take_values<std::uint64_t>(m, a.id(), to);
        break;
      case ValueType::U32:
        take_values<std::uint32_t>(m, a.id(), to);
        break;
      case ValueType::Path:
        take_values<std::filesystem::path>(m, a.id(), to);
        break;
      case ValueType::Flag:
        take_values<bool>(m, a.id(), to);
        break;
    }
  }
  if (auto sub = m.take_subcommand()) {
    level.chosen = std::string(sub->first);
    const Command* chosen = command.find_subcommand(sub->first);
    if (chosen == nullptr) fuzz::fail("a chosen command that the tree does not have", sub->first);
    level.below.push_back(read_out(*chosen, sub->second));
  }
  return level;
}

std::string word_of(const Value& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* n = std::get_if<std::uint64_t>(&v)) return std::to_string(*n);
  if (const auto* n = std::get_if<std::uint32_t>(&v)) return std::to_string(*n);
  if (const auto* p = std::get_if<std::filesystem::path>(&v)) return quib::cmdline::utf8_of(*p);
  return {};
}

using quib::cmdline::detail::is_hyphen_word;

/// Whether `values` is what the argument holds when it is not given.
bool is_default(const Arg& a, const std::vector<Value>& values) {
  if (a.is_flag()) return values.size() == 1 && values[0] == Value(false);
  if (!a.has_default()) return values.empty();
  const auto c = quib::cmdline::detail::convert(a.get_value_type(), a.get_default());
  return values.size() == 1 && values[0] == c.value;
}

/// Writes the words of one level of matches: options and flags first, joined to their
/// values, then the positionals (after `--` when one of them would read as an option or
/// a command), then the chosen command. False when these matches have no words that
/// this writing can give (a positional that looks like a command word of this level).
bool write_level(const Command& command, const Level& level, std::vector<std::string>& words) {
  const auto args = command.get_args();
  const std::size_t start = words.size();
  std::vector<std::string> positionals;
  std::size_t last_wanted = 0;  // positionals up to this one are written
  std::size_t index = 0;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const Arg& a = args[k];
    if (!a.is_positional()) {
      if (is_default(a, level.values[k])) continue;
      if (a.is_flag()) {
        words.push_back("--" + std::string(a.get_long_name()));
      } else {
        for (const Value& v : level.values[k])
          words.push_back("--" + std::string(a.get_long_name()) + "=" + word_of(v));
      }
      continue;
    }
    ++index;
    if (!is_default(a, level.values[k])) last_wanted = index;
  }
  index = 0;
  bool needs_end = false;
  for (std::size_t k = 0; k < args.size() && index < last_wanted; ++k) {
    const Arg& a = args[k];
    if (!a.is_positional()) continue;
    ++index;
    bool first = true;
    for (const Value& v : level.values[k]) {
      std::string w = word_of(v);
      // Once a trailing list has its first word, every later word is taken as it is.
      if (std::exchange(first, false) || !a.is_trailing()) {
        needs_end = needs_end || is_hyphen_word(w) ||
                    (!command.get_subcommands().empty() && (w == "help" || command.find_subcommand(w) != nullptr));
      }
      positionals.push_back(std::move(w));
    }
  }
  if (needs_end) {
    // After `--` no command is chosen at this level.
    if (level.chosen) return false;
    words.emplace_back("--");
  }
  words.insert(words.end(), positionals.begin(), positionals.end());
  if (level.chosen) {
    words.push_back(*level.chosen);
    return write_level(*command.find_subcommand(*level.chosen), level.below.front(), words);
  }
  // A level with no words at all would be bare; `--` alone says nothing.
  if (words.size() == start && command.is_help_when_bare()) words.emplace_back("--");
  return true;
}

void check_refusal(const quib::cmdline::ParseError& error) {
  if (error.kind() > quib::cmdline::ErrorKind::DisplayVersion) fuzz::fail("a refusal of no known kind");
  if (error.message().empty()) fuzz::fail("a refusal without a message");
  if (!quib::cmdline::detail::is_valid_utf8(error.message())) fuzz::fail("a message that is not valid UTF-8");
  // The tree's words hold no control: any in the message came from the line, raw.
  fuzz::expect_no_raw_control("a refusal's message", error.message());
  fuzz::expect_one_line("a refusal's text form", error.text_form());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Bytes in({reinterpret_cast<const char*>(data), size});
  const Command root = fuzz::random_tree(in);
  if (!quib::cmdline::declaration_faults(root).empty()) return 0;

  const std::string_view rest = in.rest();
  const std::vector<std::string> words = rest.empty() ? std::vector<std::string>{"prog"} : fuzz::words_of("prog", rest);
  auto matches = quib::cmdline::parse(root, words);
  if (!matches) {
    check_refusal(matches.error());
    return 0;
  }
  const Level first = read_out(root, *matches);
  std::vector<std::string> again{"prog"};
  if (!write_level(root, first, again)) return 0;
  auto second = quib::cmdline::parse(root, again);
  if (!second) fuzz::fail("matched values written back are refused", second.error().text_form());
  if (!(read_out(root, *second) == first)) fuzz::fail("matched values written back match other values");
  return 0;
}
