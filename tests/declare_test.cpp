// The grammar's compile-time check of a command's arguments, held to the engine's run-time
// declaration checks by one table of argument lists: each is sound to both or to neither.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>

#include <quib/cmdline/command.h>
#include <quib/cmdline/declaration_checks.h>
#include "cli/declare.h"

// A namespace of its own: the grammar's tests are compiled as one unit.
namespace declare_test {

using quib::cmdline::Action;
using quib::cmdline::Arg;
using quib::cmdline::ValueType;

constexpr Arg flag(std::string_view id) { return Arg(id).long_name(id).value_type(ValueType::Flag); }

constexpr std::array<std::string_view, 1> names_b{"b"};
constexpr std::array<std::string_view, 1> names_a{"a"};
constexpr std::array<std::string_view, 1> names_z{"z"};

constexpr std::array<Arg, 3> sound{Arg("a").required(), Arg("b").default_value("x"),
                                   flag("c").short_name('c').conflicts_with(names_a)};
constexpr std::array<Arg, 2> list_last{Arg("a"), Arg("b").action(Action::Append).multiple_values().trailing()};
constexpr std::array<Arg, 1> no_id{Arg("")};
constexpr std::array<Arg, 2> one_id{Arg("a"), flag("a")};
constexpr std::array<Arg, 2> one_long{flag("a").long_name("x"), flag("b").long_name("x")};
constexpr std::array<Arg, 2> one_short{flag("a").short_name('x'), flag("b").short_name('x')};
constexpr std::array<Arg, 1> help_long{flag("help")};
constexpr std::array<Arg, 1> help_short{flag("a").short_name('h')};
constexpr std::array<Arg, 1> unknown_conflict{flag("a").conflicts_with(names_z)};
constexpr std::array<Arg, 1> own_conflict{flag("a").conflicts_with(names_a)};
constexpr std::array<Arg, 2> after_list{Arg("a").action(Action::Append).multiple_values(), Arg("b")};
constexpr std::array<Arg, 2> required_after_optional{Arg("a"), Arg("b").required()};
constexpr std::array<Arg, 1> positional_flag{Arg("a").value_type(ValueType::Flag)};
constexpr std::array<Arg, 1> option_list{Arg("a").long_name("a").multiple_values()};
constexpr std::array<Arg, 1> flag_default{flag("a").default_value("true")};
constexpr std::array<Arg, 2> required_default{Arg("a").required().default_value("x"),
                                              flag("b").conflicts_with(names_b)};

struct Row {
  std::string_view name;
  std::span<const Arg> args;
  bool sound;
};
constexpr std::array<Row, 16> rows{{
    {"sound", sound, true},
    {"a list last", list_last, true},
    {"an argument without an id", no_id, false},
    {"two with one id", one_id, false},
    {"two with one long name", one_long, false},
    {"two with one short name", one_short, false},
    {"--help taken", help_long, false},
    {"-h taken", help_short, false},
    {"a conflict with an unknown id", unknown_conflict, false},
    {"a conflict with itself", own_conflict, false},
    {"a positional after a list", after_list, false},
    {"a required positional after an optional one", required_after_optional, false},
    {"a positional flag", positional_flag, false},
    {"an option declared as a list", option_list, false},
    {"a default on a flag", flag_default, false},
    {"a default on a required argument, and a conflict with itself", required_default, false},
}};

constexpr bool compile_time_agrees() {
  return std::ranges::all_of(rows,
                             [](const Row& row) { return quib::cli::detail::sound_arguments(row.args) == row.sound; });
}
static_assert(compile_time_agrees());

TEST(CompileTimeChecks, JudgeArgumentsAsTheRunTimeChecksDo) {
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.name));
    quib::cmdline::Command command("t");
    command.args(row.args);
    const auto faults = quib::cmdline::declaration_faults(command);
    EXPECT_EQ(faults.empty(), row.sound) << (faults.empty() ? "" : faults.front().text());
    EXPECT_EQ(quib::cli::detail::sound_arguments(row.args), row.sound);
  }
}

}  // namespace declare_test
