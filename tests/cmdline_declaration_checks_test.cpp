// The declaration checks on the test grammar, and on trees with one fault each, found
// with the path of the command that holds it.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <deque>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <quib/cmdline/declaration_checks.h>
#include <quib/cmdline/terminal.h>
#include "cmdline/argument_index.h"
#include "cmdline/declaration_checks.h"
#include "cmdline_test_grammar.h"

namespace {

using quib::cmdline::Arg;
using quib::cmdline::ArgGroup;
using quib::cmdline::Command;
using quib::cmdline::declaration_faults;
using quib::cmdline::DeclarationFault;
using quib::cmdline::ValueType;

std::string one_per_line(const std::vector<DeclarationFault>& faults) {
  std::string out;
  for (const auto& f : faults) out += f.text() + "\n";
  return out;
}

TEST(DeclarationChecks, TheTestGrammarIsSound) {
  const auto faults = declaration_faults(cmdline_test::make_tool());
  EXPECT_TRUE(faults.empty()) << one_per_line(faults);
  // A command may answer to its own word again: that selects nothing else.
  static constexpr std::array<std::string_view, 1> own_word{"go"};
  EXPECT_EQ(declaration_faults(Command("r").subcommand(Command("go").aliases(own_word))),
            std::vector<DeclarationFault>{});
  // Needs, standing alone, allowed values and the colour choice, each declared rightly.
  static constexpr std::array<std::string_view, 1> needs_group{"G"};
  static constexpr std::array<std::string_view, 2> members{"a", "b"};
  static constexpr std::array<std::string_view, 2> sizes{"1", "20"};
  Command sound("r");
  sound.arg(quib::cmdline::color_arg())
      .group(ArgGroup("G").members(members))
      .arg(Arg("a").long_name("a"))
      .arg(Arg("b").long_name("b").value_type(ValueType::U64).allowed_values(sizes).default_value("20"))
      .arg(Arg("c").long_name("c").value_type(ValueType::Flag).needs(needs_group))
      .arg(Arg("d").long_name("d").value_type(ValueType::Flag).exclusive());
  EXPECT_EQ(declaration_faults(sound), std::vector<DeclarationFault>{}) << one_per_line(declaration_faults(sound));
}

TEST(DeclarationChecks, NamesTheCommandPathOfEachFault) {
  static constexpr std::array<std::string_view, 1> unknown_id{"nope"};
  Command root("r");
  root.arg(Arg("a").long_name("a").conflicts_with(unknown_id));
  root.subcommand(Command("s").subcommand(Command("t").arg(Arg("b").short_name('h'))));
  EXPECT_EQ(declaration_faults(root), (std::vector<DeclarationFault>{{"r", "'a' conflicts with unknown id 'nope'"},
                                                                     {"r s t", "argument 'b' hides the help flag"}}));
}

std::string_view refuses_off(std::string_view value) noexcept { return value == "off" ? "not off" : ""; }

TEST(DeclarationChecks, EachFaultIsFoundWithItsPath) {
  static constexpr std::array<std::string_view, 1> unknown_id{"nope"};
  static constexpr std::array<std::string_view, 1> go_alias{"go"};
  static constexpr std::array<std::string_view, 1> option_alias{"--go"};
  static constexpr std::array<std::string_view, 1> b_id{"b"};
  static constexpr std::array<std::string_view, 1> a_id{"a"};
  static constexpr std::array<std::string_view, 1> group_id{"G"};
  static constexpr std::array<std::string_view, 2> members_ab{"a", "b"};
  static constexpr std::array<std::string_view, 2> numbers{"1", "x"};
  static constexpr std::array<std::string_view, 2> twice{"on", "on"};
  static constexpr std::array<std::string_view, 2> on_off{"on", "off"};
  static constexpr std::array<std::string_view, 2> colours_and_more{"always", "rainbow"};
  struct Row {
    std::string_view what;
    Command (*build)();
    std::string_view expected;
  };
  const std::vector<Row> rows = {
      {"duplicate id",
       [] { return Command("r").subcommand(Command("s").arg(Arg("a").long_name("a")).arg(Arg("a").long_name("b"))); },
       "r s: two arguments with id 'a'"},
      {"positional after a list", [] { return Command("r").arg(Arg("l").multiple_values().trailing()).arg(Arg("p")); },
       "r: positional 'p' can never be reached: the list 'l' before it takes every word left"},
      // A list that is not trailing still takes every plain word: options are read around it.
      {"positional after a list of plain words",
       [] { return Command("r").arg(Arg("l").multiple_values()).arg(Arg("p")); },
       "r: positional 'p' can never be reached: the list 'l' before it takes every word left"},
      {"required after optional", [] { return Command("r").arg(Arg("o")).arg(Arg("q").required()); },
       "r: required positional 'q' after an optional one"},
      {"long name twice", [] { return Command("r").arg(Arg("a").long_name("x")).arg(Arg("b").long_name("x")); },
       "r: two arguments with long name '--x'"},
      {"short name twice", [] { return Command("r").arg(Arg("a").short_name('x')).arg(Arg("b").short_name('x')); },
       "r: two arguments with short name '-x'"},
      {"hides help", [] { return Command("r").arg(Arg("a").short_name('h')); }, "r: argument 'a' hides the help flag"},
      {"hides version", [] { return Command("r").version("1").arg(Arg("v").long_name("version")); },
       "r: argument 'v' hides the version flag"},
      {"bad default",
       [] { return Command("r").arg(Arg("n").long_name("n").value_type(ValueType::U64).default_value("-1")); },
       "r: default '-1' of 'n' is not a valid u64"},
      {"unknown conflict", [] { return Command("r").arg(Arg("a").long_name("a").conflicts_with(unknown_id)); },
       "r: 'a' conflicts with unknown id 'nope'"},
      {"unknown group member", [] { return Command("r").group(ArgGroup("G").members(unknown_id)); },
       "r: group 'G' names unknown id 'nope'"},
      {"word twice", [] { return Command("r").subcommand(Command("go")).subcommand(Command("run").aliases(go_alias)); },
       "r: the word 'go' of command 'run' is taken by the earlier command 'go'"},
      // The parser takes the first command that answers to a word, hidden or not.
      {"alias of an earlier command takes a later command's word",
       [] { return Command("r").subcommand(Command("run").aliases(go_alias)).subcommand(Command("go").hidden()); },
       "r: the word 'go' of command 'go' is taken by the earlier command 'run'"},
      {"help command shadowed", [] { return Command("r").subcommand(Command("help")); },
       "r: the word 'help' of command 'help' is the built-in help command's"},
      {"command word read as an option", [] { return Command("r").subcommand(Command("run").aliases(option_alias)); },
       "r: command 'run' can never be selected by '--go', which reads as an option"},
      {"command required, none declared", [] { return Command("r").subcommand_required(); },
       "r: a command is required but none is declared"},
      {"option list", [] { return Command("r").arg(Arg("o").long_name("o").multiple_values()); },
       "r: option 'o' is declared as a list; only positionals take several words"},
      {"unknown need", [] { return Command("r").arg(Arg("a").long_name("a").needs(unknown_id)); },
       "r: 'a' needs unknown id 'nope'"},
      {"needs itself", [] { return Command("r").arg(Arg("a").long_name("a").needs(a_id)); }, "r: 'a' needs itself"},
      {"needs what it conflicts with",
       [] {
         return Command("r").arg(Arg("a").long_name("a").needs(b_id)).arg(Arg("b").long_name("b").conflicts_with(a_id));
       },
       "r: 'a' can never be given: it needs 'b', which it cannot be used with"},
      {"needs a group it is kept apart from",
       [] {
         return Command("r")
             .group(ArgGroup("G").members(members_ab))
             .arg(Arg("a").long_name("a"))
             .arg(Arg("b").long_name("b"))
             .arg(Arg("c").long_name("c").exclusive().needs(group_id));
       },
       "r: 'c' can never be given: it needs the group 'G', none of whose members it can be used with"},
      {"stands alone beside a required one",
       [] { return Command("r").arg(Arg("a").long_name("a").exclusive()).arg(Arg("p").required()); },
       "r: 'a' can never be given: it stands alone, and 'p' is required"},
      {"allowed values on a flag",
       [] { return Command("r").arg(Arg("f").long_name("f").value_type(ValueType::Flag).allowed_values(on_off)); },
       "r: flag 'f' has allowed values"},
      {"allowed value its type refuses",
       [] { return Command("r").arg(Arg("n").long_name("n").value_type(ValueType::U32).allowed_values(numbers)); },
       "r: allowed value 'x' of 'n' is not a valid u32"},
      {"allowed value twice", [] { return Command("r").arg(Arg("m").long_name("m").allowed_values(twice)); },
       "r: allowed value 'on' of 'm' is given twice"},
      {"default not allowed",
       [] { return Command("r").arg(Arg("m").long_name("m").allowed_values(on_off).default_value("auto")); },
       "r: default 'auto' of 'm' is none of its allowed values"},
      {"value rule on a flag",
       [] { return Command("r").arg(Arg("f").long_name("f").value_type(ValueType::Flag).value_rule(refuses_off)); },
       "r: flag 'f' has a value rule"},
      {"default refused by the value rule",
       [] { return Command("r").arg(Arg("m").long_name("m").value_rule(refuses_off).default_value("off")); },
       "r: default 'off' of 'm' is refused by its value rule"},
      {"allowed value refused by the value rule",
       [] { return Command("r").arg(Arg("m").long_name("m").value_rule(refuses_off).allowed_values(on_off)); },
       "r: allowed value 'off' of 'm' is refused by its value rule"},
      {"colour choice below the root",
       [] { return Command("r").subcommand(Command("s").arg(quib::cmdline::color_arg())); },
       "r s: colour choice 'color' is not the root's: only the root's leading options are read for it"},
      {"colour choice by position",
       [] { return Command("r").arg(Arg("c").allowed_values(quib::cmdline::color_words).chooses_color()); },
       "r: colour choice 'c' is no option with a long name and a value"},
      {"colour choice allowing another word",
       [] { return Command("r").arg(Arg("c").long_name("c").allowed_values(colours_and_more).chooses_color()); },
       "r: colour choice 'c' must allow only auto, always and never"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const auto faults = declaration_faults(row.build());
    ASSERT_EQ(faults.size(), 1U) << one_per_line(faults);
    EXPECT_EQ(faults.front().text(), row.expected);
  }
}

namespace detail = quib::cmdline::detail;

TEST(DeclarationChecks, AnIndexOfTheArgumentsFindsWhatAScanOfThemFinds) {
  // The rules the compiler runs, asked through a scan of the other arguments and through
  // the index the run time builds once per command: each finding, in order, the same.
  using Finding = std::tuple<detail::DeclarationRule, std::size_t, std::size_t, std::string_view>;
  const auto findings = [](std::span<const Arg> args, const auto& others, bool has_version) {
    std::vector<Finding> out;
    const auto sink = [&](const detail::DeclarationFinding& f) { out.emplace_back(f.rule, f.arg, f.other, f.word); };
    for (std::size_t i = 0; i < args.size(); ++i) {
      detail::check_argument(args, i, others, has_version, sink);
      detail::check_conflicts_of(args, i, others, sink);
    }
    return out;
  };
  const auto check = [&](std::span<const Arg> args, bool has_version) {
    const std::vector<Finding> scanned = findings(args, detail::ArgumentScan(args), has_version);
    EXPECT_EQ(findings(args, detail::ArgumentIndex(args), has_version), scanned);
    return scanned.size();
  };

  // Shapes spelled out, past the few a scan answers: an id three times, an empty one, a
  // long and a short name twice, the help and version flags' names, a conflict with
  // itself, with no argument and with one given twice, an optional positional, then a
  // list, then a required positional and one more.
  static constexpr std::array<std::string_view, 3> conflicts{"a", "nope", "dup"};
  std::vector<Arg> args;
  for (const std::string_view id : {"p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9", "p10", "p11"})
    args.push_back(Arg(id).long_name(id).value_type(ValueType::Flag));
  args.push_back(Arg("a").long_name("x").short_name('x').conflicts_with(conflicts));
  args.push_back(Arg("dup").long_name("x"));
  args.push_back(Arg("dup").short_name('x'));
  args.push_back(Arg("dup").long_name("help").short_name('V'));
  args.push_back(Arg("").long_name("version"));
  args.emplace_back("o");
  args.push_back(Arg("list").multiple_values().trailing());
  args.push_back(Arg("q").required());
  args.push_back(Arg("r").value_type(ValueType::Flag).default_value("x"));
  EXPECT_GT(args.size(), detail::ArgumentIndex::scan_below);
  EXPECT_GE(check(args, true), 12U);
  EXPECT_EQ(check({}, false), 0U);

  // And many drawn from a few ids and names, so that every kind of overlap comes up, in
  // commands a scan answers and commands the index answers.
  std::mt19937 draw(40);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same shapes on every run
  const auto pick = [&](unsigned below) { return std::uniform_int_distribution<unsigned>(0, below - 1)(draw); };
  static constexpr std::array<std::string_view, 6> ids{"a", "b", "c", "d", "e", ""};
  static constexpr std::array<std::string_view, 7> longs{"", "", "x", "y", "z", "help", "version"};
  static constexpr std::array<char, 6> shorts{0, 0, 'x', 'y', 'h', 'V'};
  std::deque<std::vector<std::string_view>> conflict_lists;  // the arguments view them
  std::size_t found = 0;
  for (int round = 0; round < 300; ++round) {
    std::vector<Arg> drawn;
    for (unsigned k = pick(round % 2 == 0 ? 9 : 48); k > 0; --k) {
      Arg a(ids.at(pick(ids.size())));
      a.long_name(longs.at(pick(longs.size()))).short_name(shorts.at(pick(shorts.size())));
      a.required(pick(3) == 0).multiple_values(pick(5) == 0).trailing(pick(6) == 0);
      if (pick(4) == 0) a.value_type(ValueType::Flag);
      if (pick(5) == 0) a.default_value("1");
      std::vector<std::string_view>& named = conflict_lists.emplace_back();
      for (unsigned c = pick(3); c > 0; --c) named.push_back(pick(4) == 0 ? "zz" : ids.at(pick(ids.size())));
      drawn.push_back(a.conflicts_with(named));
    }
    SCOPED_TRACE(round);
    found += check(drawn, pick(2) == 0);
  }
  EXPECT_GT(found, 0U);
}

TEST(DeclarationChecks, ACommandOfManyArgumentsIsJudgedAsOneOfAFew) {
  // The run time answers a command of many arguments from indexes: the faults of a
  // command of a few, padded with sound arguments past that, are the same, in order.
  static constexpr std::array<std::string_view, 1> b_id{"b"};
  static constexpr std::array<std::string_view, 1> a_id{"a"};
  static constexpr std::array<std::string_view, 2> needs{"G", "nope"};
  static constexpr std::array<std::string_view, 2> members{"a", "b"};
  static constexpr std::array<std::string_view, 4> twice{"on", "off", "on", "on"};
  const auto faulty = [&](std::size_t padding) {
    Command c("r");
    c.group(ArgGroup("G").members(members))
        .arg(Arg("a").long_name("a").needs(b_id))
        .arg(Arg("b").long_name("b").conflicts_with(a_id))
        .arg(Arg("c").long_name("c").exclusive().needs(needs))
        .arg(Arg("m").long_name("m").allowed_values(twice))
        .arg(Arg("p").required())
        .arg(Arg("d").long_name("d").exclusive());
    static constexpr std::array<std::string_view, 20> pads{"p0",  "p1",  "p2",  "p3",  "p4",  "p5",  "p6",
                                                           "p7",  "p8",  "p9",  "p10", "p11", "p12", "p13",
                                                           "p14", "p15", "p16", "p17", "p18", "p19"};
    for (std::size_t k = 0; k < padding; ++k) c.arg(Arg(pads.at(k)).long_name(pads.at(k)).value_type(ValueType::Flag));
    return c;
  };
  const auto few = declaration_faults(faulty(0));
  EXPECT_EQ(one_per_line(few),
            "r: 'a' can never be given: it needs 'b', which it cannot be used with\n"
            "r: 'c' can never be given: it needs the group 'G', none of whose members it can be used with\n"
            "r: 'c' needs unknown id 'nope'\n"
            "r: 'c' can never be given: it stands alone, and 'p' is required\n"
            "r: allowed value 'on' of 'm' is given twice\n"
            "r: allowed value 'on' of 'm' is given twice\n"
            "r: 'd' can never be given: it stands alone, and 'p' is required\n");
  EXPECT_GT(faulty(20).get_args().size(), detail::ArgumentIndex::scan_below);
  EXPECT_EQ(one_per_line(declaration_faults(faulty(20))), one_per_line(few));

  // Allowed values past a few, repeated: each repetition said where it comes.
  static constexpr std::array<std::string_view, 20> many{"0", "1", "2", "3", "4", "5", "6", "7", "8", "3",
                                                         "9", "x", "y", "z", "3", "w", "v", "u", "x", "t"};
  const auto repeated = declaration_faults(Command("r").arg(Arg("m").long_name("m").allowed_values(many)));
  EXPECT_EQ(one_per_line(repeated),
            "r: allowed value '3' of 'm' is given twice\n"
            "r: allowed value '3' of 'm' is given twice\n"
            "r: allowed value 'x' of 'm' is given twice\n");
}

}  // namespace
