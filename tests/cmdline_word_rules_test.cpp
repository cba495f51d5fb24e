// The word rules: what a hyphen word is, which command a word selects, and whether an
// argument may still be given; each answer held to what the parser does with the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <quib/cmdline/command.h>
#include <quib/cmdline/declaration_checks.h>
#include <quib/cmdline/parse.h>
#include "cmdline/kept_apart.h"
#include "cmdline/validate.h"
#include "cmdline/word_rules.h"
#include "cmdline_test_grammar.h"

// A command-like tree of the tests' own, so that shapes the engine's declaration checks
// would refuse (ids given twice, conflicts naming no argument or the argument itself, a
// group listing a member twice) are still put to the rule, as a release's snapshot may.
namespace {
struct ShapeArg {
  std::string id;
  std::vector<std::string> conflicts;
  bool alone = false;
};
struct ShapeCommand {
  std::vector<ShapeArg> args;
  bool exclusive = false;
  std::vector<std::string> members;
};
}  // namespace

template <>
struct quib::cmdline::detail::CommandShape<ShapeCommand> {
  static const std::vector<ShapeArg>& args(const ShapeCommand& c) noexcept { return c.args; }
  static std::string_view id(const ShapeArg& a) noexcept { return a.id; }
  static const std::vector<std::string>& conflicts(const ShapeArg& a) noexcept { return a.conflicts; }
  static bool alone(const ShapeArg& a) noexcept { return a.alone; }
  static bool group_exclusive(const ShapeCommand& c) noexcept { return c.exclusive; }
  static std::span<const std::string> members(const ShapeCommand& c) noexcept { return c.members; }
};

namespace {

using quib::cmdline::Action;
using quib::cmdline::Arg;
using quib::cmdline::ArgGroup;
using quib::cmdline::Command;
using quib::cmdline::ErrorKind;
using quib::cmdline::ValueType;
namespace detail = quib::cmdline::detail;

TEST(WordRules, AHyphenWordIsNeverAValue) {
  struct Row {
    std::string_view word;
    bool hyphen;
  };
  constexpr std::array<Row, 9> rows{{{"-", false},
                                     {"", false},
                                     {"x", false},
                                     {"x-", false},
                                     {"-x", true},
                                     {"-7", true},
                                     {"--", true},
                                     {"--x", true},
                                     {"--x=1", true}}};
  const Command tool = cmdline_test::make_tool();
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.word));
    EXPECT_EQ(detail::is_hyphen_word(row.word), row.hyphen);
    // An option's next word is its value unless it is a hyphen word.
    const std::vector<std::string> line{"tool", "note", "1", "--message", std::string(row.word)};
    const auto parsed = quib::cmdline::parse(tool, line);
    EXPECT_EQ(parsed.has_value(), !row.hyphen) << (parsed ? "" : parsed.error().message());
  }
}

/// A command's word and aliases, as a constant: the form a compile-time check has.
struct Entry {
  std::string_view word;
  std::span<const std::string_view> aliases;
};
constexpr std::array<std::string_view, 2> first_aliases{"f", "go"};
constexpr std::array<std::string_view, 1> second_aliases{"go"};
constexpr std::array<Entry, 3> entries{{{"first", first_aliases}, {"second", second_aliases}, {"third", {}}}};
constexpr auto entry_words = [](const Entry& e, const auto& each) {
  each(e.word);
  for (const std::string_view alias : e.aliases) each(alias);
};

struct Selected {
  std::string_view word;
  std::size_t command;  // 3: none
  bool help;
};
constexpr std::array<Selected, 7> selections{{
    {"first", 0, false},
    {"f", 0, false},
    {"go", 0, false},  // both answer to it: the first wins
    {"second", 1, false},
    {"third", 2, false},
    {"help", 3, true},
    {"fourth", 3, false},
}};

constexpr bool selects_as_listed() {
  return std::ranges::all_of(selections, [](const Selected& s) {
    const detail::Selection chosen = detail::select_command(entries, s.word, entry_words);
    return chosen.command == s.command && chosen.help == s.help;
  });
}
// The grammar's compile-time checks ask the rule in constant evaluation; the same table
// holds it there and on the engine's own declarations below.
static_assert(selects_as_listed());

TEST(WordRules, TheFirstCommandThatAnswersToAWordIsSelected) {
  Command root("r");
  root.subcommand(Command("first").aliases(first_aliases));
  root.subcommand(Command("second").aliases(second_aliases).hidden());
  root.subcommand(Command("third"));
  for (const Selected& s : selections) {
    SCOPED_TRACE(std::string(s.word));
    const detail::Selection chosen = detail::select_command(root.get_subcommands(), s.word, detail::words_of_command);
    EXPECT_EQ(chosen.command, s.command);
    EXPECT_EQ(chosen.help, s.help);
    const Command* found = root.find_subcommand(s.word);
    EXPECT_EQ(found, s.command < 3 ? &root.get_subcommands()[s.command] : nullptr);
    // What the parser runs for the word.
    const auto parsed = quib::cmdline::parse(root, std::vector<std::string>{"r", std::string(s.word)});
    if (s.command < 3) {
      ASSERT_TRUE(parsed.has_value()) << parsed.error().message();
      EXPECT_EQ(parsed->subcommand_name(), std::optional(root.get_subcommands()[s.command].name()));
    } else {
      ASSERT_FALSE(parsed.has_value());
      EXPECT_EQ(parsed.error().kind(), s.help ? ErrorKind::DisplayHelp : ErrorKind::InvalidSubcommand);
    }
  }
  // The declaration checks name the word the earlier command takes.
  const auto faults = quib::cmdline::declaration_faults(root);
  ASSERT_EQ(faults.size(), 1U);
  EXPECT_EQ(faults[0].text(), "r: the word 'go' of command 'second' is taken by the earlier command 'first'");
  // Without commands "help" is a plain word.
  EXPECT_FALSE(detail::select_command(std::span<const Entry>{}, "help", entry_words).help);
}

TEST(WordRules, KeptApartGivesWhatAScanOfEveryArgumentGives) {
  // The rule as a plain scan of every argument would give it, each pair with its reason,
  // in order: the index must change only how fast the answer comes.
  using Pairs = std::vector<std::pair<std::size_t, detail::Apart>>;
  const auto scanned = [](const ShapeCommand& c, std::size_t i) {
    Pairs out;
    const auto index_of = [&](std::string_view id) {
      std::size_t j = 0;
      while (j < c.args.size() && c.args[j].id != id) ++j;
      return j;
    };
    const auto give = [&](std::size_t j, detail::Apart why) {
      if (j < c.args.size() && j != i) out.emplace_back(j, why);
    };
    const auto has = [](const std::vector<std::string>& ids, std::string_view id) {
      return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    const ShapeArg& arg = c.args[i];
    for (const std::string& id : arg.conflicts) give(index_of(id), detail::Apart::Conflict);
    for (std::size_t j = 0; j < c.args.size(); ++j) {
      if (has(c.args[j].conflicts, arg.id)) give(j, detail::Apart::Conflict);
    }
    if (c.exclusive && has(c.members, arg.id)) {
      for (const std::string& id : c.members) give(index_of(id), detail::Apart::Group);
    }
    for (std::size_t j = 0; j < c.args.size(); ++j) {
      if (arg.alone || c.args[j].alone) give(j, detail::Apart::Alone);
    }
    return out;
  };
  const auto check = [&](const ShapeCommand& c) {
    const detail::KeptApart<ShapeCommand> apart(c);
    for (std::size_t i = 0; i < c.args.size(); ++i) {
      Pairs got;
      apart.each(i, [&](std::size_t j, detail::Apart why) { got.emplace_back(j, why); });
      const Pairs expected = scanned(c, i);
      EXPECT_EQ(got, expected) << "argument " << i;
      // Its conflicts alone: the same, but for those of the group and of standing alone.
      Pairs conflicts;
      apart.each_conflict(i, [&](std::size_t j, detail::Apart why) { conflicts.emplace_back(j, why); });
      Pairs expected_conflicts;
      std::copy_if(expected.begin(), expected.end(), std::back_inserter(expected_conflicts),
                   [](const auto& pair) { return pair.second == detail::Apart::Conflict; });
      EXPECT_EQ(conflicts, expected_conflicts) << "argument " << i;
    }
  };

  // Shapes spelled out: conflicts both ways and named twice, ids given twice, a conflict
  // with itself or with no argument, a group listing one twice and one unknown, and
  // arguments standing alone.
  check({.args = {{"a", {"b", "b", "zz"}}, {"b", {"a"}}, {"c", {"c", "a"}, true}, {"a", {"c"}}, {"d", {}}},
         .exclusive = true,
         .members = {"d", "a", "d", "nope"}});
  check({.args = {{"x", {}, true}, {"y", {}, true}, {"z", {"x"}}}, .exclusive = false, .members = {"x", "y"}});
  check({.args = {}, .exclusive = true, .members = {"q"}});

  // And many drawn from a small set of ids, so that every kind of overlap comes up.
  std::mt19937 draw(40);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same shapes on every run
  const std::array<std::string, 5> ids{"a", "b", "c", "d", "e"};
  const auto pick = [&](unsigned below) { return std::uniform_int_distribution<unsigned>(0, below - 1)(draw); };
  for (int round = 0; round < 300; ++round) {
    ShapeCommand c;
    // Small commands are scanned, larger ones indexed: both ways are drawn.
    c.args.resize(pick(round % 2 == 0 ? 7 : 48));
    for (ShapeArg& a : c.args) {
      a.id = ids[pick(5)];
      a.alone = pick(6) == 0;
      for (unsigned k = pick(4); k > 0; --k) a.conflicts.push_back(ids[pick(5)]);
    }
    c.exclusive = pick(2) == 0;
    for (unsigned k = pick(5); k > 0; --k) c.members.push_back(ids[pick(5)]);
    SCOPED_TRACE(round);
    check(c);
  }
}

TEST(WordRules, WhatMayStillBeGivenIsWhatTheParserTakes) {
  // a; b conflicts with a; c may repeat; d and e are an exclusive group; f conflicts with
  // nothing but is named by c's conflicts (declared on the other side).
  static constexpr std::array<std::string_view, 1> b_conflicts{"a"};
  static constexpr std::array<std::string_view, 1> c_conflicts{"f"};
  static constexpr std::array<std::string_view, 2> members{"d", "e"};
  Command command("t");
  command.group(ArgGroup("g").members(members));
  command.arg(Arg("a").long_name("a").value_type(ValueType::Flag));
  command.arg(Arg("b").long_name("b").value_type(ValueType::Flag).conflicts_with(b_conflicts));
  command.arg(Arg("c").long_name("c").action(Action::Append).conflicts_with(c_conflicts));
  command.arg(Arg("d").long_name("d").value_type(ValueType::Flag));
  command.arg(Arg("e").long_name("e").value_type(ValueType::Flag));
  command.arg(Arg("f").long_name("f").value_type(ValueType::Flag));
  ASSERT_TRUE(quib::cmdline::declaration_faults(command).empty());
  const std::size_t n = command.get_args().size();
  const auto words_of = [&](std::size_t i) {
    std::vector<std::string> out{"--" + std::string(command.get_args()[i].get_long_name())};
    if (i == 2) out.emplace_back("v");
    return out;
  };

  // A few answers spelled out.
  const auto given = [&](std::initializer_list<std::size_t> ids) {
    std::vector<bool> out(n, false);
    for (const std::size_t i : ids) out[i] = true;
    return out;
  };
  EXPECT_FALSE(detail::may_still_give(command, 0, given({0})));  // again
  EXPECT_TRUE(detail::may_still_give(command, 2, given({2})));   // it may repeat
  EXPECT_EQ(detail::kept_apart_from(command, 0, given({1})), 1U);
  EXPECT_EQ(detail::kept_apart_from(command, 1, given({0})), 0U);
  EXPECT_EQ(detail::kept_apart_from(command, 5, given({2})), 2U);
  EXPECT_EQ(detail::kept_apart_from(command, 4, given({3})), 3U);
  EXPECT_EQ(detail::kept_apart_from(command, 5, given({0, 3})), n);

  // Every set of arguments given that the parser takes, and every argument after it: the
  // parser refuses the line for the argument exactly where the rule says it may not be given.
  for (unsigned set = 0; set < (1U << n); ++set) {
    std::vector<std::string> line{"t"};
    std::vector<bool> seen(n, false);
    for (std::size_t i = 0; i < n; ++i) {
      if ((set >> i & 1U) == 0) continue;
      seen[i] = true;
      for (std::string& w : words_of(i)) line.push_back(std::move(w));
    }
    if (!quib::cmdline::parse(command, line)) continue;
    for (std::size_t i = 0; i < n; ++i) {
      std::vector<std::string> more = line;
      for (std::string& w : words_of(i)) more.push_back(std::move(w));
      SCOPED_TRACE(testing::PrintToString(more));
      const auto parsed = quib::cmdline::parse(command, more);
      EXPECT_EQ(parsed.has_value(), detail::may_still_give(command, i, seen));
      if (!parsed) {
        EXPECT_EQ(parsed.error().kind(), ErrorKind::ArgumentConflict);
      }
    }
  }
}

TEST(WordRules, AnOptionWordNamesWhatTheParserReadsItAs) {
  // A command that takes --help's letter, so that -h is its own and --help the built-in one.
  Command c("tool");
  c.version("1.0")
      .arg(Arg("mode").long_name("mode").short_name('m'))
      .arg(Arg("verbose").long_name("verbose").short_name('v').value_type(ValueType::Flag))
      .arg(Arg("host").short_name('h'));
  constexpr std::size_t none = 3;
  struct Row {
    std::string_view word;
    std::size_t k;  // 0: the word's first option; else the letter at k
    std::size_t arg;
    detail::Builtin builtin;
    std::string_view name;
    std::optional<std::string_view> attached;
  };
  const std::vector<Row> rows{
      {"--mode", 0, 0, detail::Builtin::None, "mode", std::nullopt},
      {"--mode=", 0, 0, detail::Builtin::None, "mode", ""},
      {"--mode=a=b", 0, 0, detail::Builtin::None, "mode", "a=b"},
      {"--verbose=x", 0, 1, detail::Builtin::None, "verbose", "x"},
      {"--help", 0, none, detail::Builtin::Help, "help", std::nullopt},
      {"--version=2", 0, none, detail::Builtin::Version, "version", "2"},
      {"--mod", 0, none, detail::Builtin::None, "mod", std::nullopt},
      {"-m", 0, 0, detail::Builtin::None, "m", std::nullopt},
      {"-mfast", 0, 0, detail::Builtin::None, "m", "fast"},
      {"-m=fast", 0, 0, detail::Builtin::None, "m", "fast"},
      {"-vm=x", 0, 1, detail::Builtin::None, "v", std::nullopt},
      {"-vm=x", 2, 0, detail::Builtin::None, "m", "x"},
      {"-v=x", 0, 1, detail::Builtin::None, "v", "x"},
      {"-hx", 0, 2, detail::Builtin::None, "h", "x"},
      {"-V", 0, none, detail::Builtin::Version, "V", std::nullopt},
      {"-vV=1", 2, none, detail::Builtin::Version, "V", "1"},
      {"-q", 0, none, detail::Builtin::None, "q", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.word) + " at " + std::to_string(row.k));
    const detail::OptionWord option =
        row.k == 0 ? detail::read_option_word(c, row.word) : detail::read_short_option(c, row.word, row.k);
    EXPECT_EQ(option.arg, row.arg);
    EXPECT_EQ(option.builtin, row.builtin);
    EXPECT_EQ(option.name, row.name);
    EXPECT_EQ(option.attached, row.attached);
  }
  // Without a version, the version names are no built-in; a command without -h's letter keeps -h.
  Command plain("plain");
  EXPECT_EQ(detail::read_option_word(plain, "--version").builtin, detail::Builtin::None);
  EXPECT_EQ(detail::read_option_word(plain, "-h").builtin, detail::Builtin::Help);
}

TEST(WordRules, CommandWordsNameTheCommandTheParserSelects) {
  static constexpr std::array<std::string_view, 1> begin{"begin"};
  Command root("tool");
  root.subcommand(Command("live").subcommand(Command("start").aliases(begin)).subcommand(Command("stop")));
  root.subcommand(Command("send"));
  struct Row {
    std::string_view words;
    std::string_view found;  // the name of the command found; empty for none
  };
  const std::vector<Row> rows{{"", "tool"},     {"live", "live"},    {"live start", "start"}, {"live begin", "start"},
                              {"send", "send"}, {"live nosuch", ""}, {"start", ""},           {"send live", ""}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.words);
    const Command* found = detail::command_named_by(root, row.words);
    if (row.found.empty()) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->name(), row.found);
    }
  }
}

TEST(WordRules, ACommandRefusedBareIsOneTheParserRefusesForWhatIsMissing) {
  // Every command of the test tool, and one of each kind of requirement, given with
  // nothing after its word: refuses_bare, which the release gate asks of snapshots,
  // against the parser.
  const auto walk = [](const auto& self, const Command& command, std::vector<std::string>& words) -> void {
    SCOPED_TRACE(words.back());
    if (!command.is_help_when_bare()) {
      const auto result = quib::cmdline::parse(command, std::vector<std::string>{words.back()});
      const bool missing = !result && (result.error().kind() == ErrorKind::MissingRequiredArgument ||
                                       result.error().kind() == ErrorKind::MissingSubcommand);
      EXPECT_EQ(detail::refuses_bare(command), missing);
    }
    for (const Command& sub : command.get_subcommands()) {
      words.emplace_back(sub.name());
      self(self, sub, words);
      words.pop_back();
    }
  };
  static constexpr std::array<std::string_view, 2> members{"json", "csv"};
  Command required_group("pick");
  required_group.arg(Arg("json").long_name("json").value_type(ValueType::Flag))
      .arg(Arg("csv").long_name("csv").value_type(ValueType::Flag))
      .group(ArgGroup("format").members(members).required());
  Command required_arg("take");
  required_arg.arg(Arg("id").required());
  Command required_command("group");
  required_command.subcommand(Command("one")).subcommand_required();
  Command optional("free");
  optional.arg(Arg("id"));
  for (const Command& root : {cmdline_test::make_tool(), required_group, required_arg, required_command, optional}) {
    std::vector<std::string> words{std::string(root.name())};
    walk(walk, root, words);
  }
}

}  // namespace
