// The documentation model every format writes from: which rows a reader is shown, their
// notes, the built-in options, and the `help` command exactly where the parser runs it.
#include "cmdline/doc_model.h"
#include "cmdline/render.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <quib/cmdline/parse.h>
#include <quib/cmdline/render.h>

namespace {

using quib::cmdline::Action;
using quib::cmdline::Arg;
using quib::cmdline::Command;
using quib::cmdline::ValueType;
using quib::cmdline::detail::ArgRow;
using quib::cmdline::detail::CommandDoc;
using quib::cmdline::detail::CommandSlot;
using quib::cmdline::detail::document;

constexpr std::array<std::string_view, 3> model_fast_conflicts{"secret", "slow", "nowhere"};
constexpr std::array<std::string_view, 1> model_help_alias{"help"};

/// A small tree with one of each thing the rows record, a hidden argument among them.
Command model_tree() {
  Command c("c");
  c.arg(Arg("place").value_type(ValueType::Path).help("Where"))
      .arg(Arg("name").long_name("name").short_name('n').value_name("WHO").required().help("Who"))
      .arg(Arg("fast").long_name("fast").value_type(ValueType::Flag).conflicts_with(model_fast_conflicts))
      .arg(Arg("slow").long_name("slow").value_type(ValueType::Flag))
      .arg(Arg("secret").long_name("secret").value_type(ValueType::Flag).hidden().long_help("More"))
      .arg(Arg("count").short_name('c').value_type(ValueType::U32).default_value("3").action(Action::Append))
      .arg(Arg("rest").multiple_values().trailing());
  return c;
}

/// Notes as plain text: values in backquotes, arguments by their labels.
class PlainNotes final : public quib::cmdline::detail::NoteMarkup {
 public:
  [[nodiscard]] std::string value(std::string_view text) const override { return '`' + std::string(text) + '`'; }
  [[nodiscard]] std::string arg(const ArgRow& row) const override {
    std::string out;
    quib::cmdline::detail::append_label({out, false}, row);
    return out;
  }
};

std::string notes_of(const CommandDoc& doc, const ArgRow& row) {
  std::string out;
  for (const quib::cmdline::detail::Note& note : row.notes) {
    if (!out.empty()) out += " | ";
    out += quib::cmdline::detail::note_text(doc, note, PlainNotes{});
  }
  return out;
}

TEST(DocModel, GroupsShowWhatTheyRequireAndForbid) {
  static constexpr std::array<std::string_view, 3> members{"json", "csv", "secret"};
  const auto tree = [](bool multiple, bool required) {
    Command c("export");
    c.group(quib::cmdline::ArgGroup("Format").members(members).multiple(multiple).required(required))
        .arg(Arg("json").long_name("json").value_type(ValueType::Flag))
        .arg(Arg("csv").long_name("csv").value_type(ValueType::Flag))
        .arg(Arg("secret").long_name("secret").value_type(ValueType::Flag).hidden())
        .arg(Arg("out").long_name("out"))
        .arg(Arg("file"));
    return c;
  };
  struct Row {
    std::string_view name;
    Command command;
    std::vector<std::size_t> choice;
    std::string_view json_notes;
    std::string_view usage;
  };
  const std::vector<Row> rows = {
      // The hidden member is never named.
      {"required, one only",
       tree(false, true),
       {0, 1},
       "Cannot be used with --csv.",
       "Usage: export [OPTIONS] <--json|--csv> [FILE]"},
      {"required, several together", tree(true, true), {0, 1}, "", "Usage: export [OPTIONS] <--json|--csv> [FILE]"},
      {"one only, none required",
       tree(false, false),
       {},
       "Cannot be used with --csv.",
       "Usage: export [OPTIONS] [FILE]"},
      {"constraining nothing", tree(true, false), {}, "", "Usage: export [OPTIONS] [FILE]"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CommandDoc doc = document(row.command);
    EXPECT_EQ(doc.required_choice, row.choice);
    EXPECT_EQ(notes_of(doc, doc.args[0]), row.json_notes);
    EXPECT_EQ(quib::cmdline::render_usage(row.command), row.usage);
  }
  // A member required on its own makes the choice: none is shown.
  static constexpr std::array<std::string_view, 2> with_required{"json", "out_required"};
  Command made = Command("export")
                     .group(quib::cmdline::ArgGroup("Format").members(with_required).required())
                     .arg(Arg("json").long_name("json").value_type(ValueType::Flag))
                     .arg(Arg("out_required").long_name("out").required());
  EXPECT_TRUE(document(made).required_choice.empty());
  EXPECT_EQ(quib::cmdline::render_usage(made), "Usage: export [OPTIONS] --out <OUT_REQUIRED>");
}

TEST(DocModel, RowsAreTheVisibleArgumentsWithTheirNotes) {
  const Command c = model_tree();
  const CommandDoc doc = document(c);
  struct Row {
    std::string_view id;
    std::string_view label;
    std::string_view notes;
  };
  const std::vector<Row> rows = {
      {"place", "[PLACE]", "Optional. | A file path; it may not be empty."},
      {"name", "--name <WHO>", "Required."},
      // The hidden argument and an id no argument has are never named.
      {"fast", "--fast", "Cannot be used with --slow."},
      {"slow", "--slow", "Cannot be used with --fast."},
      {"count", "-c <COUNT>", "A whole number from 0 to 4294967295. | Default: `3`. | May be given more than once."},
      {"rest", "[REST]...",
       "Optional. | Every word after the first value belongs to this list, also a word that begins with a hyphen."},
  };
  ASSERT_EQ(doc.args.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].id);
    const ArgRow& row = doc.args[i];
    EXPECT_EQ(row.arg->id(), rows[i].id);
    std::string label;
    quib::cmdline::detail::append_label({label, false}, row);
    EXPECT_EQ(label, rows[i].label);
    EXPECT_EQ(label, quib::cmdline::detail::arg_label(*row.arg));  // as the parser's messages name it
    EXPECT_EQ(notes_of(doc, row), rows[i].notes);
  }
  // The options in declaration order, then the positionals.
  EXPECT_EQ(doc.synopsis, (std::vector<std::size_t>{1, 2, 3, 4, 0, 5}));
  EXPECT_EQ(doc.command_slot, CommandSlot::None);
  EXPECT_TRUE(doc.commands.empty());
  // Only a hidden argument has a long help: `--help` would show nothing more.
  EXPECT_FALSE(doc.long_texts);
  EXPECT_TRUE(doc.args[4].shows_default);
  EXPECT_EQ(doc.args[4].default_value, "3");
  EXPECT_TRUE(doc.args[4].repeatable);
  EXPECT_TRUE(doc.args[5].list);
}

TEST(DocModel, NotesSayWhatIsAllowedNeededAndWhatStandsAlone) {
  static constexpr std::array<std::string_view, 3> sizes{"s", "m", "l"};
  static constexpr std::array<std::string_view, 1> needs_size{"size"};
  static constexpr std::array<std::string_view, 2> needs_both{"way", "Ways"};
  static constexpr std::array<std::string_view, 2> ways{"size", "quiet"};
  static constexpr std::array<std::string_view, 1> needs_secret{"secret"};
  Command c("c");
  c.group(quib::cmdline::ArgGroup("Ways").members(ways).multiple())
      .arg(Arg("size").long_name("size").allowed_values(sizes).default_value("m"))
      .arg(Arg("quiet").long_name("quiet").value_type(ValueType::Flag).needs(needs_size))
      .arg(Arg("way").long_name("way").needs(needs_both))
      .arg(Arg("hush").long_name("hush").value_type(ValueType::Flag).needs(needs_secret))
      .arg(Arg("secret").long_name("secret").hidden())
      .arg(Arg("alone").long_name("alone").value_type(ValueType::Flag).exclusive());
  const CommandDoc doc = document(c);
  const std::vector<std::string_view> notes = {
      "One of `s`, `m` or `l`. | Default: `m`.",
      "Needs --size <SIZE>.",
      // a need of the group names its members
      "Needs --way <WAY>. | Needs one of --size <SIZE> or --quiet.",
      // a hidden argument is never named, not even as a need
      "",
      // that one stands alone is said on its own row only
      "Cannot be used with any other argument.",
  };
  ASSERT_EQ(doc.args.size(), notes.size());
  for (std::size_t i = 0; i < notes.size(); ++i) {
    SCOPED_TRACE(doc.args[i].arg->id());
    EXPECT_EQ(notes_of(doc, doc.args[i]), notes[i]);
  }
  // Help lists the allowed values after the default, each kept whole.
  const std::string help = quib::cmdline::render_help(c, {}, false, {});
  EXPECT_NE(help.find("--size <SIZE>  [default: m] [possible values: s, m, l]\n"), std::string::npos) << help;
}

TEST(DocModel, BuiltinRowsKeepTheNamesNoArgumentTook) {
  Command c("c");
  c.version("1.0");
  c.arg(Arg("host").short_name('h').value_name("HOST")).arg(Arg("version").long_name("version"));
  const CommandDoc doc = document(c);
  ASSERT_EQ(doc.builtins.size(), 2U);
  EXPECT_EQ(doc.builtins[0].builtin, quib::cmdline::detail::Builtin::Help);
  EXPECT_EQ(doc.builtins[0].short_name, '\0');
  EXPECT_EQ(doc.builtins[0].long_name, "help");
  EXPECT_EQ(doc.builtins[0].help, "Print help");
  EXPECT_EQ(doc.builtins[1].builtin, quib::cmdline::detail::Builtin::Version);
  EXPECT_EQ(doc.builtins[1].short_name, 'V');
  EXPECT_EQ(doc.builtins[1].long_name, "");
  EXPECT_TRUE(doc.builtins[1].notes.empty());
  EXPECT_TRUE(document(Command("bare")).builtins.size() == 1U);  // no version, no version row
}

// The model lists the built-in `help` command exactly where `tool help` runs it, and the
// tree's own command (visible, hidden, or by an alias) where the parser prefers that.
TEST(DocModel, TheHelpCommandRowIsWhereTheParserRunsIt) {
  struct Row {
    std::string_view what;
    Command tree;
    std::vector<std::string_view> words;  // the command rows, "*help" for the built-in one
  };
  std::vector<Row> rows;
  rows.push_back({"no commands", Command("t"), {}});
  rows.push_back(
      {"commands", Command("t").subcommand(Command("go")).subcommand(Command("stop")), {"go", "stop", "*help"}});
  rows.push_back({"hidden commands only", Command("t").subcommand(Command("old").hidden()), {"*help"}});
  rows.push_back(
      {"an own help command", Command("t").subcommand(Command("help")).subcommand(Command("go")), {"help", "go"}});
  rows.push_back({"a hidden own help command",
                  Command("t").subcommand(Command("help").hidden()).subcommand(Command("go")),
                  {"go"}});
  rows.push_back({"a help alias", Command("t").subcommand(Command("assist").aliases(model_help_alias)), {"assist"}});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const CommandDoc doc = document(row.tree);
    std::vector<std::string_view> words;
    bool builtin_help = false;
    for (const quib::cmdline::detail::CommandRow& c : doc.commands) {
      words.push_back(c.command == nullptr ? "*help" : c.word);
      builtin_help = builtin_help || c.command == nullptr;
    }
    EXPECT_EQ(words, row.words);
    EXPECT_EQ(doc.command_slot, row.tree.get_subcommands().empty() ? CommandSlot::None : CommandSlot::Optional);
    // The parser agrees: the built-in help answers "help" with the tree's own help.
    auto parsed = quib::cmdline::parse(row.tree, std::vector<std::string>{"t", "help"});
    const bool builtin_ran = !parsed.has_value() && parsed.error().kind() == quib::cmdline::ErrorKind::DisplayHelp &&
                             parsed.error().message() == quib::cmdline::render_help(row.tree, "t", true);
    EXPECT_EQ(builtin_ran, builtin_help);
  }
}

TEST(DocModel, ABlankLongAboutIsNone) {
  Command c("c");
  c.about("Short").long_about(" \n ");
  EXPECT_EQ(document(c).about(true), "Short");
  EXPECT_FALSE(document(c).long_texts);
  c.long_about("Long");
  EXPECT_EQ(document(c).about(true), "Long");
  EXPECT_EQ(document(c).about(false), "Short");
  EXPECT_TRUE(document(c).long_texts);
}

}  // namespace
