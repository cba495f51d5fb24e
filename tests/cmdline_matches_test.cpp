// Matches: taking values and commands, and the logic errors of a grammar that asks for
// what it did not declare.
#include <quib/cmdline/matches.h>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <quib/cmdline/parse.h>
#include "cmdline/matches_builder.h"
#include "cmdline_test_grammar.h"

namespace {

using quib::cmdline::Matches;
using Builder = quib::cmdline::MatchesBuilder;
using quib::cmdline::ValueType;

std::string logic_error_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::logic_error& e) {
    return e.what();
  }
  return "(no logic_error)";
}

// Outside the engine matches are only read: nothing there can declare an id, add a value
// or choose a command.
template <class M>
concept Pushable = requires(M& m, quib::cmdline::Value v) {
  m.push("id", v);
};
template <class M>
concept Declarable = requires(M& m) {
  m.declare("id", ValueType::Text);
};
template <class M>
concept Choosable = requires(M& m, M sub) {
  m.set_subcommand("go", std::move(sub));
};
template <class M>
concept Reservable = requires(M& m) {
  m.reserve(1, 1);
};
static_assert(!Pushable<Matches> && !Declarable<Matches> && !Choosable<Matches> && !Reservable<Matches>);

TEST(Matches, TakeOneTakesTheFirstAndDiscardsTheRest) {
  Matches m;
  Builder::declare(m, "name", ValueType::Text);
  Builder::push(m, "name", std::string("first"));
  Builder::push(m, "name", std::string("second"));
  EXPECT_EQ(m.take_one<std::string>("name"), "first");
  EXPECT_EQ(m.take_one<std::string>("name"), std::nullopt);
}

TEST(Matches, TakeAllKeepsOrderAndEmptiesTheId) {
  Matches m;
  Builder::declare(m, "n", ValueType::U64);
  Builder::declare(m, "other", ValueType::U32);
  Builder::push(m, "n", std::uint64_t{3});
  Builder::push(m, "other", std::uint32_t{9});
  Builder::push(m, "n", std::uint64_t{1});
  Builder::push(m, "n", std::uint64_t{2});
  EXPECT_EQ(m.take_all<std::uint64_t>("n"), (std::vector<std::uint64_t>{3, 1, 2}));
  EXPECT_EQ(m.take_all<std::uint64_t>("n"), std::nullopt);
  EXPECT_EQ(m.take_one<std::uint32_t>("other"), 9U);
}

TEST(Matches, DeclaredButAbsentIsNullopt) {
  Matches m;
  Builder::declare(m, "p", ValueType::Path);
  EXPECT_EQ(m.take_one<std::filesystem::path>("p"), std::nullopt);
  EXPECT_EQ(m.take_all<std::filesystem::path>("p"), std::nullopt);
}

TEST(Matches, SubcommandIsPeekedThenTakenOnce) {
  Matches inner;
  Builder::declare(inner, "x", ValueType::Flag);
  Builder::push(inner, "x", true);
  Matches m;
  EXPECT_EQ(m.subcommand_name(), std::nullopt);
  EXPECT_FALSE(m.take_subcommand().has_value());
  Builder::set_subcommand(m, "go", std::move(inner));
  EXPECT_EQ(m.subcommand_name(), "go");
  EXPECT_EQ(m.subcommand_name(), "go");
  auto taken = m.take_subcommand();
  ASSERT_TRUE(taken.has_value());
  EXPECT_EQ(taken->first, "go");
  EXPECT_EQ(taken->second.take_one<bool>("x"), true);
  EXPECT_EQ(m.subcommand_name(), std::nullopt);
  EXPECT_FALSE(m.take_subcommand().has_value());
}

TEST(Matches, MisuseThrowsLogicErrorNamingIdAndTypes) {
  struct Row {
    std::string_view what;
    std::function<void(Matches&)> misuse;
    std::vector<std::string_view> named;  ///< pieces the message must hold
  };
  const std::vector<Row> rows = {
      {"undeclared id", [](Matches& m) { (void)m.take_one<std::string>("nope"); }, {"'nope'", "text"}},
      {"undeclared id, all", [](Matches& m) { (void)m.take_all<bool>("nope"); }, {"'nope'", "flag"}},
      {"wrong type", [](Matches& m) { (void)m.take_one<std::string>("count"); }, {"'count'", "text", "u64"}},
      {"wrong width", [](Matches& m) { (void)m.take_all<std::uint32_t>("count"); }, {"'count'", "u32", "u64"}},
      {"path as text", [](Matches& m) { (void)m.take_one<std::string>("file"); }, {"'file'", "text", "path"}},
      {"push wrong type", [](Matches& m) { Builder::push(m, "count", std::string("7")); }, {"'count'", "text", "u64"}},
      {"push undeclared", [](Matches& m) { Builder::push(m, "nope", true); }, {"'nope'"}},
      {"redeclare", [](Matches& m) { Builder::declare(m, "count", ValueType::Text); }, {"'count'", "text", "u64"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Matches m;
    Builder::declare(m, "count", ValueType::U64);
    Builder::declare(m, "file", ValueType::Path);
    const std::string message = logic_error_of([&] { row.misuse(m); });
    for (const std::string_view piece : row.named) EXPECT_NE(message.find(piece), std::string::npos) << message;
  }
}

TEST(Matches, ParsedMatchesDeclareEveryArgumentAndFillDefaults) {
  const auto tree = cmdline_test::make_tool();
  auto result = quib::cmdline::parse(tree, std::vector<std::string>{"tool", "pull"});
  ASSERT_TRUE(result.has_value()) << result.error().text_form();
  EXPECT_EQ(result->subcommand_name(), "sync");
  auto sync = result->take_subcommand();
  ASSERT_TRUE(sync.has_value());
  EXPECT_EQ(sync->first, "sync");
  EXPECT_EQ(sync->second.take_one<std::filesystem::path>("file"), std::nullopt);

  auto fetch = quib::cmdline::parse(tree, std::vector<std::string>{"tool", "fetch", "u"});
  ASSERT_TRUE(fetch.has_value());
  auto level = fetch->take_subcommand();
  ASSERT_TRUE(level.has_value());
  Matches& m = level->second;
  EXPECT_EQ(m.take_one<bool>("quiet"), false);
  EXPECT_EQ(m.take_one<std::uint32_t>("retries"), 3U);
  EXPECT_EQ(m.take_one<std::uint64_t>("limit"), std::nullopt);
  EXPECT_EQ(m.take_one<std::filesystem::path>("dest"), std::nullopt);
  const std::string message = logic_error_of([&] { (void)m.take_one<std::uint64_t>("retries"); });
  EXPECT_NE(message.find("'retries'"), std::string::npos) << message;
  EXPECT_NE(message.find("u32"), std::string::npos) << message;
  EXPECT_NE(logic_error_of([&] { (void)m.take_one<std::string>("id"); }).find("'id'"), std::string::npos);
}

TEST(Matches, ADefaultItsTypeRefusesIsAGrammarBug) {
  quib::cmdline::Command bad("bad");
  bad.arg(quib::cmdline::Arg("n").long_name("n").value_type(ValueType::U32).default_value("many"));
  const std::string message = logic_error_of([&] { (void)quib::cmdline::parse(bad, std::vector<std::string>{"bad"}); });
  EXPECT_NE(message.find("'n'"), std::string::npos) << message;
  EXPECT_NE(message.find("many"), std::string::npos) << message;
  // given on the command line, the default is never converted
  auto given = quib::cmdline::parse(bad, std::vector<std::string>{"bad", "--n", "4"});
  ASSERT_TRUE(given.has_value());
  EXPECT_EQ(given->take_one<std::uint32_t>("n"), 4U);
}

}  // namespace
