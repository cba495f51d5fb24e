// How the tools choose styles and width for an output stream, from plain inputs: the
// environment's values, whether the stream is a terminal and its size, and --color.
#include <quib/cmdline/terminal.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quib::cmdline::ColorChoice;
using quib::cmdline::Surroundings;

Surroundings terminal(std::size_t columns) {
  Surroundings s;
  s.is_terminal = true;
  s.terminal_columns = columns;
  s.term = "xterm-256color";
  return s;
}

Surroundings a_pipe() {
  Surroundings s;
  s.term = "xterm-256color";
  return s;
}

TEST(ToolOutput, StylesAndWidthFollowTheStreamTheEnvironmentAndColor) {
  struct Row {
    const char* name;
    Surroundings s;
    bool styled;
    std::size_t width;
  };
  const auto with = [](Surroundings s, auto change) {
    change(s);
    return s;
  };
  const std::vector<Row> rows{
      {"a wide terminal", terminal(120), true, 100},
      {"a terminal of 100 columns", terminal(100), true, 100},
      {"a narrow terminal", terminal(60), true, 60},
      {"a terminal of unknown size", terminal(0), true, 100},
      {"COLUMNS before the terminal's size", with(terminal(120), [](auto& s) { s.columns = "72"; }), true, 72},
      {"COLUMNS above 100", with(terminal(60), [](auto& s) { s.columns = "300"; }), true, 100},
      {"COLUMNS not a number", with(terminal(60), [](auto& s) { s.columns = "wide"; }), true, 60},
      {"COLUMNS zero", with(terminal(60), [](auto& s) { s.columns = "0"; }), true, 60},
      {"a pipe", a_pipe(), false, 100},
      {"a pipe ignores COLUMNS", with(a_pipe(), [](auto& s) { s.columns = "40"; }), false, 100},
      {"NO_COLOR on a terminal", with(terminal(80), [](auto& s) { s.no_color = "1"; }), false, 80},
      {"NO_COLOR over CLICOLOR_FORCE",
       with(terminal(80),
            [](auto& s) {
              s.no_color = "1";
              s.clicolor_force = "1";
            }),
       false, 80},
      {"TERM=dumb", with(terminal(80), [](auto& s) { s.term = "dumb"; }), false, 80},
      {"no TERM at all", with(terminal(80), [](auto& s) { s.term = ""; }), true, 80},
      {"CLICOLOR_FORCE into a pipe", with(a_pipe(), [](auto& s) { s.clicolor_force = "1"; }), true, 100},
      {"FORCE_COLOR into a pipe", with(a_pipe(), [](auto& s) { s.force_color = "1"; }), true, 100},
      {"CLICOLOR_FORCE over TERM=dumb",
       with(terminal(80),
            [](auto& s) {
              s.term = "dumb";
              s.clicolor_force = "1";
            }),
       true, 80},
      {"--color always into a pipe", with(a_pipe(), [](auto& s) { s.choice = ColorChoice::Always; }), true, 100},
      {"--color always over NO_COLOR",
       with(terminal(80),
            [](auto& s) {
              s.no_color = "1";
              s.choice = ColorChoice::Always;
            }),
       true, 80},
      {"--color never on a terminal", with(terminal(80), [](auto& s) { s.choice = ColorChoice::Never; }), false, 80},
      {"--color never over CLICOLOR_FORCE",
       with(a_pipe(),
            [](auto& s) {
              s.force_color = "1";
              s.choice = ColorChoice::Never;
            }),
       false, 100},
      {"--color auto in a pipe", with(a_pipe(), [](auto& s) { s.choice = ColorChoice::Auto; }), false, 100},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const quib::cmdline::RenderOptions options = quib::cmdline::render_options(row.s);
    EXPECT_EQ(options.styled, row.styled);
    EXPECT_EQ(options.width, row.width);
  }
}

TEST(ToolOutput, ColorWordsAndTheLeadingColorOption) {
  EXPECT_EQ(quib::cmdline::color_choice("auto"), ColorChoice::Auto);
  EXPECT_EQ(quib::cmdline::color_choice("always"), ColorChoice::Always);
  EXPECT_EQ(quib::cmdline::color_choice("never"), ColorChoice::Never);
  EXPECT_EQ(quib::cmdline::color_choice("Always"), std::nullopt);
  EXPECT_EQ(quib::cmdline::color_choice(""), std::nullopt);

  struct Row {
    std::vector<std::string> args;
    std::optional<std::string> word;
  };
  const std::vector<Row> rows{
      {{"tool"}, std::nullopt},
      {{"tool", "--color", "never"}, "never"},
      {{"tool", "--color=always", "bash"}, "always"},
      {{"tool", "--json", "--color", "never", "live"}, "never"},
      {{"tool", "--color"}, std::nullopt},
      {{"tool", "--color", "--json"}, std::nullopt},  // a hyphen word is never a value
      {{"tool", "--color", "-"}, "-"},
      {{"tool", "--color="}, ""},
      {{"tool", "--colors", "never"}, std::nullopt},
      {{"tool", "live", "--color", "never"}, std::nullopt},  // after the first word: not the tool's
      {{"tool", "--", "--color", "never"}, std::nullopt},
      {{"tool", "--color", "always", "--color", "never"}, "always"},
  };
  for (const Row& row : rows) {
    std::string line;
    for (const std::string& a : row.args) line += a + " ";
    SCOPED_TRACE(line);
    const auto word = quib::cmdline::leading_color_word(row.args);
    EXPECT_EQ(word ? std::optional<std::string>(*word) : std::nullopt, row.word);
  }
}

}  // namespace
