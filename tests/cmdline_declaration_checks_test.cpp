// The declaration checks on the test grammar, and on trees with one fault each.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "cmdline_test_grammar.h"
#include "declaration_checks.h"

namespace {

using cmdline::Arg;
using cmdline::ArgGroup;
using cmdline::Command;
using cmdline::ValueType;
using cmdline_test::declaration_faults;

std::string one_per_line(const std::vector<std::string>& faults) {
  std::string out;
  for (const auto& f : faults) out += f + "\n";
  return out;
}

TEST(DeclarationChecks, TheTestGrammarIsSound) {
  const auto faults = declaration_faults(cmdline_test::make_tool());
  EXPECT_TRUE(faults.empty()) << one_per_line(faults);
}

TEST(DeclarationChecks, EachFaultIsFoundWithItsPath) {
  static constexpr std::array<std::string_view, 1> unknown_id{"nope"};
  static constexpr std::array<std::string_view, 1> go_alias{"go"};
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
       "r: positional 'p' after a list, which takes every word"},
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
       "r: the word 'go' selects two commands"},
      {"help command shadowed", [] { return Command("r").subcommand(Command("help")); },
       "r: the word 'help' selects two commands"},
      {"option list", [] { return Command("r").arg(Arg("o").long_name("o").multiple_values()); },
       "r: option 'o' is declared as a list; only positionals take several words"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const auto faults = declaration_faults(row.build());
    ASSERT_EQ(faults.size(), 1U) << one_per_line(faults);
    EXPECT_EQ(faults.front(), row.expected);
  }
}

}  // namespace
