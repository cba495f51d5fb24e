// The declaration checks on the test grammar, and on trees with one fault each, found
// with the path of the command that holds it.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include <quib/cmdline/declaration_checks.h>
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
}

TEST(DeclarationChecks, NamesTheCommandPathOfEachFault) {
  static constexpr std::array<std::string_view, 1> unknown_id{"nope"};
  Command root("r");
  root.arg(Arg("a").long_name("a").conflicts_with(unknown_id));
  root.subcommand(Command("s").subcommand(Command("t").arg(Arg("b").short_name('h'))));
  EXPECT_EQ(declaration_faults(root), (std::vector<DeclarationFault>{{"r", "'a' conflicts with unknown id 'nope'"},
                                                                     {"r s t", "argument 'b' hides the help flag"}}));
}

TEST(DeclarationChecks, EachFaultIsFoundWithItsPath) {
  static constexpr std::array<std::string_view, 1> unknown_id{"nope"};
  static constexpr std::array<std::string_view, 1> go_alias{"go"};
  static constexpr std::array<std::string_view, 1> option_alias{"--go"};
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
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const auto faults = declaration_faults(row.build());
    ASSERT_EQ(faults.size(), 1U) << one_per_line(faults);
    EXPECT_EQ(faults.front().text(), row.expected);
  }
}

}  // namespace
