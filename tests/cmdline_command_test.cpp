// Declaring commands: argument tables borrowed whole, arguments appended one by one,
// and look-ups by id and by word.
#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

#include <quib/cmdline/command.h>

namespace {

using quib::cmdline::Arg;
using quib::cmdline::Command;

constexpr std::array<Arg, 2> table{Arg("first").required(), Arg("second").long_name("second")};

std::vector<std::string_view> ids_of(const Command& command) {
  std::vector<std::string_view> ids;
  for (const Arg& a : command.get_args()) ids.push_back(a.id());
  return ids;
}

TEST(Command, ABorrowedTableIsUsedInPlace) {
  Command command("tool");
  command.args(table);
  EXPECT_EQ(command.get_args().data(), table.data());
  EXPECT_EQ(ids_of(command), (std::vector<std::string_view>{"first", "second"}));
}

// Appending after a borrowed table, or a table after appended arguments, keeps the
// declaration order and never writes into the borrowed table.
TEST(Command, MixingTablesAndSingleArgumentsKeepsDeclarationOrder) {
  Command table_then_arg("tool");
  table_then_arg.args(table).arg(Arg("third"));
  EXPECT_EQ(ids_of(table_then_arg), (std::vector<std::string_view>{"first", "second", "third"}));
  EXPECT_NE(table_then_arg.get_args().data(), table.data());

  Command arg_then_table("tool");
  arg_then_table.arg(Arg("zeroth")).args(table);
  EXPECT_EQ(ids_of(arg_then_table), (std::vector<std::string_view>{"zeroth", "first", "second"}));
  EXPECT_EQ(table[0].id(), "first");
}

// A command moved into its parent keeps its arguments, borrowed or owned.
TEST(Command, MovingIntoAParentKeepsArguments) {
  Command parent("tool");
  parent.subcommand(Command("borrowed").args(table));
  parent.subcommand(Command("owned").arg(Arg("only")));
  Command copy = parent;
  for (const Command* root : {&parent, &copy}) {
    ASSERT_NE(root->find_subcommand("borrowed"), nullptr);
    EXPECT_EQ(ids_of(*root->find_subcommand("borrowed")), (std::vector<std::string_view>{"first", "second"}));
    ASSERT_NE(root->find_subcommand("owned"), nullptr);
    EXPECT_NE(root->find_subcommand("owned")->find_arg("only"), nullptr);
  }
}

// Declaring a command in place inside its parent gives the same command as building it
// apart and moving it in.
TEST(Command, ACommandDeclaredInPlaceIsFoundLikeOneMovedIn) {
  Command parent("tool");
  parent.reserve(0, 2);
  parent.subcommand(Command("moved").args(table).about("built apart"));
  parent.add_subcommand("in-place").args(table).about("built in place");
  ASSERT_EQ(parent.get_subcommands().size(), 2U);
  const Command* in_place = parent.find_subcommand("in-place");
  ASSERT_NE(in_place, nullptr);
  EXPECT_EQ(in_place->get_about(), "built in place");
  EXPECT_EQ(ids_of(*in_place), ids_of(*parent.find_subcommand("moved")));
}

TEST(Command, FindsSubcommandsByWordOrAliasExactly) {
  constexpr std::array<std::string_view, 1> aliases{"deliver"};
  Command parent("tool");
  parent.subcommand(Command("send").aliases(aliases));
  EXPECT_EQ(parent.find_subcommand("deliver"), parent.find_subcommand("send"));
  EXPECT_NE(parent.find_subcommand("send"), nullptr);
  EXPECT_EQ(parent.find_subcommand("Send"), nullptr);
  EXPECT_EQ(parent.find_subcommand("sen"), nullptr);
  EXPECT_EQ(parent.find_arg("anything"), nullptr);
}

}  // namespace
