// What the completion scripts are written from: the levels of a tree, the menu texts,
// and the quoting and templating every script relies on.
#include "cmdline/gen/completion_model.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using cmdline::Action;
using cmdline::Arg;
using cmdline::ArgGroup;
using cmdline::Command;
using cmdline::ValueType;
using cmdline::gen::CompletionLevel;
using cmdline::gen::CompletionOption;
using cmdline::gen::PositionalSpan;
using cmdline::gen::ValueCompletion;

constexpr std::array<std::string_view, 1> conflicts_with_all{"all"};
constexpr std::array<std::string_view, 1> old_words{"old"};
constexpr std::array<std::string_view, 2> exclusive_members{"red", "blue"};

/// A small tree holding one of each thing the levels record.
Command make_tree() {
  Command root("tool");
  root.version("1.0").reserve(0, 3);
  Command& show = root.add_subcommand("show").about("Show entries. Only the first sentence is kept");
  show.arg(Arg("all").long_name("all").value_type(ValueType::Flag).help("Every entry"))
      .arg(Arg("none").long_name("none").value_type(ValueType::Flag).conflicts_with(conflicts_with_all))
      .arg(Arg("tag").long_name("tag").short_name('t').action(Action::Append).help("Repeatable"))
      .arg(Arg("file").long_name("file").value_type(ValueType::Path))
      .arg(Arg("secret").long_name("secret").hidden())
      .arg(Arg("id"))
      .arg(Arg("paths").value_type(ValueType::Path).multiple_values())
      .arg(Arg("rest").trailing().multiple_values());
  root.add_subcommand("vault").hidden().aliases(old_words).about("Hidden");
  Command& paint = root.add_subcommand("paint");
  paint.group(ArgGroup("colour").members(exclusive_members))
      .arg(Arg("red").long_name("red").value_type(ValueType::Flag))
      .arg(Arg("blue").long_name("blue").value_type(ValueType::Flag))
      .arg(Arg("help").long_name("help").help("Declared, so it takes the place of the built-in one"));
  return root;
}

const CompletionOption& option_named(const CompletionLevel& level, std::string_view long_name) {
  for (const CompletionOption& o : level.options) {
    if (o.long_name == long_name) return o;
  }
  throw std::logic_error("no option " + std::string(long_name));
}

TEST(CompletionLevels, KnowHiddenCommandsAndAliasesWithoutOfferingThem) {
  const auto levels = cmdline::gen::completion_levels(make_tree());
  ASSERT_EQ(levels.size(), 4U);
  const CompletionLevel& root = levels[0];
  EXPECT_EQ(root.path, "tool");
  EXPECT_TRUE(root.has_commands);
  EXPECT_TRUE(root.help_command);
  ASSERT_EQ(root.words.size(), 4U);
  struct Row {
    std::string_view word;
    std::string_view path;
    bool offered;
  };
  const std::array rows{Row{"show", "tool show", true}, Row{"vault", "tool vault", false},
                        Row{"old", "tool vault", false}, Row{"paint", "tool paint", true}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].word);
    EXPECT_EQ(root.words[i].word, rows[i].word);
    EXPECT_EQ(levels[root.words[i].level].path, rows[i].path);
    EXPECT_EQ(root.words[i].offered, rows[i].offered);
  }
  EXPECT_EQ(root.words[0].description, "Show entries");
}

TEST(CompletionLevels, OptionsPutThemselvesAndTheirConflictsOutOfReach) {
  const auto levels = cmdline::gen::completion_levels(make_tree());
  const CompletionLevel& show = levels[1];
  ASSERT_EQ(show.options.size(), 6U);  // five declared and the built-in help
  const auto index_of = [&](std::string_view name) {
    return static_cast<std::size_t>(&option_named(show, name) - show.options.data());
  };
  using Indexes = std::vector<std::size_t>;
  // A conflict declared on one side hides both sides; a repeatable option stays offered.
  EXPECT_EQ(option_named(show, "--all").excludes, (Indexes{index_of("--all"), index_of("--none")}));
  EXPECT_EQ(option_named(show, "--none").excludes, (Indexes{index_of("--all"), index_of("--none")}));
  EXPECT_EQ(option_named(show, "--tag").excludes, Indexes{});
  EXPECT_EQ(option_named(show, "--tag").short_name, "-t");
  EXPECT_TRUE(option_named(show, "--tag").takes_value);
  EXPECT_EQ(option_named(show, "--tag").value, ValueCompletion::Nothing);
  EXPECT_EQ(option_named(show, "--file").value, ValueCompletion::Files);
  EXPECT_FALSE(option_named(show, "--secret").offered);
  EXPECT_FALSE(option_named(show, "--all").takes_value);
  EXPECT_EQ(option_named(show, "--help").short_name, "-h");
  EXPECT_EQ(option_named(show, "--help").description, "Print help");

  ASSERT_EQ(show.positionals.size(), 3U);
  EXPECT_EQ(show.positionals[0].span, PositionalSpan::One);
  EXPECT_EQ(show.positionals[0].value, ValueCompletion::Nothing);
  EXPECT_EQ(show.positionals[1].span, PositionalSpan::Many);
  EXPECT_EQ(show.positionals[1].value, ValueCompletion::Files);
  EXPECT_EQ(show.positionals[2].span, PositionalSpan::Trailing);

  // Version flags only where a version is declared.
  EXPECT_EQ(option_named(levels[0], "--version").short_name, "-V");
  EXPECT_FALSE(show.has_commands);
  EXPECT_FALSE(show.help_command);
}

TEST(CompletionLevels, ExclusiveGroupMembersHideEachOtherAndADeclaredHelpWins) {
  const auto levels = cmdline::gen::completion_levels(make_tree());
  const CompletionLevel& paint = levels[3];
  ASSERT_EQ(paint.options.size(), 4U);
  EXPECT_EQ(paint.options[0].excludes, (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(paint.options[1].excludes, (std::vector<std::size_t>{0, 1}));
  // The declared --help is an ordinary option; the built-in keeps only its free short name.
  EXPECT_EQ(paint.options[2].long_name, "--help");
  EXPECT_EQ(paint.options[2].short_name, "");
  EXPECT_TRUE(paint.options[2].takes_value);
  EXPECT_EQ(paint.options[3].long_name, "");
  EXPECT_EQ(paint.options[3].short_name, "-h");
}

TEST(LevelColumns, WriteEachOptionAndPositionalAsScriptWords) {
  const auto levels = cmdline::gen::completion_levels(make_tree());
  using Words = std::vector<std::string>;
  // Exclusions count from the script's first index: 0 for bash, 1 for zsh and fish.
  const auto from0 = cmdline::gen::level_columns(levels[3], 0);
  const auto from1 = cmdline::gen::level_columns(levels[3], 1);
  EXPECT_EQ(from0.excludes, (Words{"0 1", "0 1", "2", "3"}));
  EXPECT_EQ(from1.excludes, (Words{"1 2", "1 2", "3", "4"}));
  EXPECT_EQ(from0.long_names, (Words{"--red", "--blue", "--help", ""}));
  EXPECT_EQ(from0.short_names, (Words{"", "", "", "-h"}));
  EXPECT_EQ(from0.takes, (Words{"0", "0", "1", "0"}));

  const auto show = cmdline::gen::level_columns(levels[1], 0);
  ASSERT_EQ(show.files.size(), levels[1].options.size());
  for (std::size_t i = 0; i < show.files.size(); ++i) {
    SCOPED_TRACE(levels[1].options[i].long_name);
    EXPECT_EQ(show.files[i], levels[1].options[i].value == ValueCompletion::Files ? "1" : "0");
    EXPECT_EQ(show.offered[i], levels[1].options[i].offered ? "1" : "0");
  }
  EXPECT_EQ(show.pfiles, (Words{"0", "1", "0"}));
  EXPECT_EQ(show.pspan, (Words{"0", "1", "2"}));
}

TEST(MenuDescription, KeepsOneShortLine) {
  struct Row {
    std::string_view text;
    std::string_view menu;
  };
  const auto rows = std::to_array<Row>({
      {"Start a live agent", "Start a live agent"},
      {"List live agents. Default emits one terse line", "List live agents"},
      {"Ends with a stop.", "Ends with a stop"},
      {"Version v1.2 stays whole", "Version v1.2 stays whole"},
      // A letter abbreviation's stop ends no sentence; a one-letter word's does.
      {"Roll back (e.g. `1.10.9`). MUST match", "Roll back (e.g. `1.10.9`)"},
      {"Plain, i.e. unquoted. Then more", "Plain, i.e. unquoted"},
      {"Ends at plan B. Then more", "Ends at plan B"},
      {"Line\nbreaks\tand  runs of   blanks", "Line breaks and runs of blanks"},
      {"", ""},
      // 60 columns at most, cut at a word boundary.
      {"This about text runs on well past the width of a menu line, so it is cut",
       "This about text runs on well past the width of a menu..."},
      {"Schedule a one-shot timed reminder (formerly the live-scoped timed-pulse subcommand)",
       "Schedule a one-shot timed reminder..."},
      {"Write a per-(self_id, project) drift suppression marker so future runs skip it",
       "Write a per-(self_id, project) drift suppression marker..."},
      {std::string_view("Wörter ünd Ümlaute zählen als eine Spalte je Zeichen, nicht als zwei Bytes"),
       "Wörter ünd Ümlaute zählen als eine Spalte je Zeichen..."},
      {"Averyveryveryveryveryveryveryveryveryveryveryveryveryveryverylongword",
       "Averyveryveryveryveryveryveryveryveryveryveryveryveryvery..."},
      // Bytes that are not UTF-8 stand as the engine's decoder reads them: one U+FFFD
      // per maximal ill-formed subpart, each one column wide.
      {"Bad \xE2\x82 bytes \xFF\xC3.", "Bad \uFFFD bytes \uFFFD\uFFFD"},
      {"Bad\xF0\x9F\x98 end", "Bad\uFFFD end"},
      {"Overlong \xE0\x80\xAF: three columns wide, so this one line gets a cut",
       "Overlong \uFFFD\uFFFD\uFFFD: three columns wide, so this one line gets a..."},
  });
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(cmdline::gen::menu_description(row.text), row.menu);
  }
}

TEST(ScriptText, QuotingAndTemplates) {
  EXPECT_EQ(cmdline::gen::single_quoted("it's $(x) `y` \\"), "'it'\\''s $(x) `y` \\'");
  EXPECT_EQ(cmdline::gen::function_name("quib-gen.v2"), "quib_gen_v2");
  EXPECT_EQ(cmdline::gen::comment_text("a\nb\tc"), "a?b?c");
  // A replacement that holds a placeholder is not read again; unknown @...@ stay as they are.
  EXPECT_EQ(cmdline::gen::fill_template("f @A@ @B@ ${x[@]} @C@", {{"A", "@B@"}, {"B", "b"}}), "f @B@ b ${x[@]} @C@");
}

}  // namespace
