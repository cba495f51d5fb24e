// The two tools as a person meets them: run in a real pseudo-terminal of a set width, or
// into a pipe, with the environment a table row gives. Styles appear only where they
// should, help fits the terminal, and with the escapes removed the text is the plain
// one. Then the tools' own manual pages, as mandoc's lint and man see them, installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <quib/cli/grammar.h>
#include "cmdline/utf8.h"
#include "terminal_text.h"
#include "test_process.h"

namespace {

using terminal_text::widest_line;
using terminal_text::without_escapes;
using terminal_text::words_of;

namespace fs = std::filesystem;
using Words = std::vector<std::string>;
using Env = std::map<std::string, std::string>;

/// What a program wrote on standard output and standard error together, and its status.
struct Seen {
  std::string output;
  int status = -1;
};

/// A program's environment as `env` gives it, `NAME=value` each. In the sanitizer build
/// each program run here would also pay LeakSanitizer's scan at exit, which makes up half
/// of its run time; the tables below run the tools some two hundred times for their
/// streams and styles, and the tools' own tests run them with leak checking on.
std::vector<std::string> environment_of(const Env& env) {
  std::vector<std::string> out;
  for (const auto& [name, value] : env) out.push_back(name + "=" + value);
  if (!env.contains("ASAN_OPTIONS")) out.emplace_back("ASAN_OPTIONS=detect_leaks=0");
  return out;
}

/// Runs `argv` with exactly `env`, its standard output and error into a pseudo-terminal
/// `columns` wide, or into one pipe when `columns` is 0. Standard input is /dev/null in a
/// pipe and the terminal otherwise.
Seen run(const Words& argv, const Env& env, unsigned short columns) {
  test_process::Command command{.argv = argv, .env = environment_of(env)};
  if (columns == 0) {
    command.err = test_process::Out::WithOut;
  } else {
    command.in = test_process::In::Terminal;
    command.out = test_process::Out::Terminal;
    command.err = test_process::Out::Terminal;
    command.columns = columns;
  }
  const test_process::Finished finished = test_process::run(command);
  Seen seen{finished.out, finished.status};
  // The terminal writes each line break as CR LF.
  std::erase(seen.output, '\r');
  return seen;
}

/// `args` without a `--color WHEN` or `--color=WHEN`: the same request, left to decide.
Words without_color(const Words& args) {
  Words out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--color") {
      ++i;
    } else if (!args[i].starts_with("--color=")) {
      out.push_back(args[i]);
    }
  }
  return out;
}

constexpr std::string_view quib_parse = QUIB_PARSE_PATH;
constexpr std::string_view quib_gen = QUIB_GEN_PATH;
constexpr std::string_view quib_example = QUIB_EXAMPLE_PATH;

TEST(ToolTerminal, StylesAndWidthByTerminalEnvironmentAndColor) {
  constexpr unsigned short pipe = 0;
  // The JSON answer is one line of any length.
  constexpr auto any = static_cast<std::size_t>(-1);
  struct Row {
    const char* name;
    std::string_view program;
    Words args;
    Env env;
    unsigned short columns;
    bool styled;
    std::size_t width;
  };
  const Words live_help{"live", "--help"};
  const Words force_live_help{"--color", "always", "live", "--help"};
  const std::vector<Row> rows{
      {"terminal of 100 columns", quib_parse, live_help, {}, 100, true, 100},
      {"terminal of 60 columns", quib_parse, live_help, {}, 60, true, 60},
      {"terminal of 80 columns", quib_parse, live_help, {}, 80, true, 80},
      {"terminal of 120 columns: never wider than 100", quib_parse, live_help, {}, 120, true, 100},
      {"COLUMNS before the terminal's size", quib_parse, live_help, {{"COLUMNS", "50"}}, 80, true, 50},
      {"NO_COLOR", quib_parse, live_help, {{"NO_COLOR", "1"}}, 100, false, 100},
      {"NO_COLOR set but empty", quib_parse, live_help, {{"NO_COLOR", ""}}, 100, true, 100},
      {"TERM=dumb", quib_parse, live_help, {{"TERM", "dumb"}}, 100, false, 100},
      {"a pipe", quib_parse, live_help, {}, pipe, false, 100},
      {"a pipe ignores COLUMNS", quib_parse, live_help, {{"COLUMNS", "40"}}, pipe, false, 100},
      {"CLICOLOR_FORCE into a pipe", quib_parse, live_help, {{"CLICOLOR_FORCE", "1"}}, pipe, true, 100},
      {"FORCE_COLOR into a pipe", quib_parse, live_help, {{"FORCE_COLOR", "1"}}, pipe, true, 100},
      {"--color always into a pipe", quib_parse, force_live_help, {}, pipe, true, 100},
      {"--color always over NO_COLOR", quib_parse, force_live_help, {{"NO_COLOR", "1"}}, 60, true, 60},
      {"--color=never on a terminal", quib_parse, {"--color=never", "live", "--help"}, {}, 60, false, 60},
      {"--color never over CLICOLOR_FORCE",
       quib_parse,
       {"--color", "never", "live", "--help"},
       {{"CLICOLOR_FORCE", "1"}},
       pipe,
       false,
       100},
      {"--color auto on a terminal", quib_parse, {"--color", "auto", "live", "--help"}, {}, 60, true, 60},
      {"--color auto into a pipe", quib_parse, {"--color", "auto", "live", "--help"}, {}, pipe, false, 100},
      {"quib's error on a terminal", quib_parse, {"lve"}, {}, 60, true, 60},
      {"quib's version on a terminal", quib_parse, {"--", "--version"}, {}, 60, true, 60},
      {"the inspector's own help", quib_parse, {"--help"}, {}, 60, true, 60},
      {"the inspector's own error", quib_parse, {"--json", "--json"}, {}, 60, true, 60},
      {"--json answers are never styled", quib_parse, {"--json", "live", "--help"}, {}, 60, false, any},
      {"--json with --color always", quib_parse, {"--color", "always", "--json", "lve"}, {}, 60, false, any},
      {"quib-gen's help at 60", quib_gen, {"--help"}, {}, 60, true, 60},
      {"quib-gen's help at 100", quib_gen, {"help", "man"}, {}, 100, true, 100},
      {"quib-gen --color never", quib_gen, {"--color", "never", "--help"}, {}, 60, false, 60},
      {"quib-gen's error forced into a pipe",
       quib_gen,
       {"man", "--program", "quib-x", "never-made"},
       {{"FORCE_COLOR", "1"}},
       pipe,
       true,
       100},
      {"quib-gen's bare help on NO_COLOR", quib_gen, {}, {{"NO_COLOR", "1"}}, 60, false, 60},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Env env{{"TERM", "xterm-256color"}, {"PATH", "/usr/bin:/bin"}};
    for (const auto& [name, value] : row.env) env[name] = value;
    Words argv{std::string(row.program)};
    argv.insert(argv.end(), row.args.begin(), row.args.end());
    const Seen seen = run(argv, env, row.columns);

    Words plain_argv{std::string(row.program)};
    const Words rest = without_color(row.args);
    plain_argv.insert(plain_argv.end(), rest.begin(), rest.end());
    const Seen plain = run(plain_argv, {{"PATH", "/usr/bin:/bin"}}, pipe);

    EXPECT_EQ(seen.status, plain.status);
    EXPECT_EQ(seen.output.find('\x1b') != std::string::npos, row.styled) << seen.output;
    const std::string text = without_escapes(seen.output);
    EXPECT_LE(widest_line(text), row.width) << text;
    if (row.width == 100 || row.width == any) {
      EXPECT_EQ(text, plain.output);
    } else {
      EXPECT_EQ(words_of(text), words_of(plain.output));
    }
  }
}

/// Where a program's standard output goes: a pipe, a pseudo-terminal, or a full device.
enum class Out : std::uint8_t { Pipe, Terminal, Full };

/// What a program wrote on each stream, and its status.
struct Streams {
  std::string out;
  std::string err;
  int status = -1;
};

/// Runs `argv` with exactly `env`, standard output as `where` says (a terminal 80 columns
/// wide, a pipe, or /dev/full) and standard error always a pipe of its own.
Streams run_streams(const Words& argv, const Env& env, Out where) {
  test_process::Command command{.argv = argv, .env = environment_of(env), .columns = 80};
  switch (where) {
    case Out::Pipe:
      command.out = test_process::Out::Capture;
      break;
    case Out::Terminal:
      command.out = test_process::Out::Terminal;
      break;
    case Out::Full:
      command.out = test_process::Out::DevFull;
      break;
  }
  const test_process::Finished finished = test_process::run(command);
  Streams seen{finished.out, finished.err, finished.status};
  std::erase(seen.out, '\r');
  return seen;
}

/// The one-line reason a program gives when standard output cannot be written.
std::string cannot_write(std::string_view program) {
  return std::string(program) + ": cannot write standard output: No space left on device\n";
}

TEST(ToolStreams, EachRequestGoesToItsStreamWithItsStatusAndStyling) {
  // What each line asks of the program: a report (help, version) on standard output with
  // status 0, an error on standard error with status 2, or a command that runs.
  enum class Is : std::uint8_t { Report, Error, Runs };
  struct Row {
    std::string_view program;
    std::string_view name;  // the program's name in its messages
    Words args;
    Is is;
    std::string says;   // a text the stream it goes to holds
    std::string warns;  // standard error's warning for a run; empty for none
  };
  const std::string warning = "warning: 'quib signoff' is deprecated; use 'quib live signoff' instead\n";
  const std::vector<Row> rows{
      {quib_example, "quib", {"--help"}, Is::Report, "Usage: quib [COMMAND]", ""},
      {quib_example, "quib", {"-h"}, Is::Report, "Usage: quib [COMMAND]", ""},
      {quib_example, "quib", {"help", "setup"}, Is::Report, "Usage: quib setup <ID> [MODE]", ""},
      {quib_example, "quib", {"--version"}, Is::Report, "quib 0.1.0-example\n", ""},
      {quib_example, "quib", {}, Is::Error, "Usage: quib [COMMAND]", ""},
      {quib_example, "quib", {"nosuch"}, Is::Error, "unrecognized subcommand 'nosuch'", ""},
      {quib_example, "quib", {"poll", "A", "--timeout", "soon"}, Is::Error, "invalid value 'soon'", ""},
      {quib_example, "quib", {"list", "--all", "--offline"}, Is::Error, "cannot be used with", ""},
      {quib_example, "quib", {"signoff", "waffle"}, Is::Runs, "live signoff: would sign off waffle\n", warning},
      {quib_example, "quib", {"setup", "bad/id"}, Is::Error, "invalid perch id 'bad/id'", ""},
      {quib_example,
       "quib",
       {"live", "start", "waffle"},
       Is::Runs,
       "live start: would start quib _psyche-wrapper waffle 600 0 quib-waffle\n",
       ""},
      {quib_parse, "quib-parse", {"--help"}, Is::Report, "Usage: quib-parse [OPTIONS] [WORD]...", ""},
      {quib_parse, "quib-parse", {"-h"}, Is::Report, "Usage: quib-parse [OPTIONS] [WORD]...", ""},
      {quib_parse, "quib-parse", {"help"}, Is::Report, "Usage: quib [COMMAND]", ""},
      {quib_parse, "quib-parse", {"--version"}, Is::Report, "quib-parse ", ""},
      {quib_parse, "quib-parse", {}, Is::Error, "Usage: quib [COMMAND]", ""},
      {quib_parse, "quib-parse", {"nosuch"}, Is::Error, "unrecognized subcommand 'nosuch'", ""},
      {quib_parse, "quib-parse", {"poll", "A", "--timeout", "soon"}, Is::Error, "invalid value 'soon'", ""},
      {quib_parse, "quib-parse", {"list", "--all", "--offline"}, Is::Error, "cannot be used with", ""},
      {quib_parse,
       "quib-parse",
       {"signoff", "waffle"},
       Is::Runs,
       "Signoff { id: \"waffle\", has_psyche: None }\n",
       warning},
      {quib_parse, "quib-parse", {"--color", "sometimes"}, Is::Error, "invalid value 'sometimes'", ""},
      {quib_gen, "quib-gen", {"--help"}, Is::Report, "Usage: quib-gen [OPTIONS] <COMMAND>", ""},
      {quib_gen, "quib-gen", {"-h"}, Is::Report, "Usage: quib-gen [OPTIONS] <COMMAND>", ""},
      {quib_gen, "quib-gen", {"help", "man"}, Is::Report, "Usage: quib-gen man", ""},
      {quib_gen, "quib-gen", {"--version"}, Is::Report, "quib-gen ", ""},
      {quib_gen, "quib-gen", {}, Is::Error, "Usage: quib-gen [OPTIONS] <COMMAND>", ""},
      {quib_gen, "quib-gen", {"nosuch"}, Is::Error, "unrecognized subcommand 'nosuch'", ""},
      {quib_gen, "quib-gen", {"man", ""}, Is::Error, "for '<DIR>'", ""},
      {quib_gen, "quib-gen", {"--color", "never", "--color", "never", "zsh"}, Is::Error, "cannot be used multiple", ""},
      {quib_gen, "quib-gen", {"man", "--program", "quib-x", "never-made"}, Is::Error, "invalid value 'quib-x'", ""},
  };
  struct Surrounding {
    const char* name;
    Out out;
    Env env;
  };
  const std::vector<Surrounding> surroundings{
      {"a pipe", Out::Pipe, {{"TERM", "xterm-256color"}}},
      {"a terminal", Out::Terminal, {{"TERM", "xterm-256color"}}},
      {"a terminal with NO_COLOR", Out::Terminal, {{"TERM", "xterm-256color"}, {"NO_COLOR", "1"}}},
      {"a full device", Out::Full, {{"TERM", "xterm-256color"}}},
  };
  for (const Row& row : rows) {
    std::string line(row.name);
    for (const std::string& a : row.args) line += " '" + a + "'";
    for (const Surrounding& where : surroundings) {
      SCOPED_TRACE(line + " into " + where.name);
      Words argv{std::string(row.program)};
      argv.insert(argv.end(), row.args.begin(), row.args.end());
      const Streams seen = run_streams(argv, where.env, where.out);
      const bool to_out = row.is != Is::Error;
      if (where.out == Out::Full && to_out) {
        // Standard output cannot be written: status 1, and one line saying so.
        EXPECT_EQ(seen.status, 1);
        EXPECT_EQ(seen.err, row.warns + cannot_write(row.name));
        continue;
      }
      EXPECT_EQ(seen.status, row.is == Is::Error ? 2 : 0);
      const std::string& shown = to_out ? seen.out : seen.err;
      EXPECT_NE(without_escapes(shown).find(row.says), std::string::npos) << shown;
      if (where.out != Out::Full) {
        EXPECT_EQ(to_out ? seen.err : seen.out, to_out ? row.warns : "");
      }
      // Styles only where a terminal reads them: a report on the terminal, unless NO_COLOR.
      const bool styled = where.out == Out::Terminal && where.env.size() == 1 && row.is == Is::Report;
      EXPECT_EQ(seen.out.find('\x1b') != std::string::npos, styled) << seen.out;
      EXPECT_EQ(seen.err.find('\x1b'), std::string::npos) << seen.err;
    }
  }
}

TEST(ToolTerminal, NarrowHelpIsTheEnginesHelpAtTheTerminalsWidth) {
  for (const unsigned short columns : {45, 60, 80}) {
    SCOPED_TRACE(columns);
    const Seen seen = run({std::string(quib_parse), "live", "start", "--help"}, {{"TERM", "xterm"}}, columns);
    const Words quib{"quib", "live", "start", "--help"};
    const auto help = quib::cli::parse_args(quib);
    ASSERT_FALSE(help.has_value());
    EXPECT_EQ(without_escapes(seen.output), help.error().render({.width = columns}));
  }
}

TEST(ToolTerminal, GeneratedFilesHoldNoEscapesEvenWithStylesForced) {
  const fs::path dir = fs::temp_directory_path() / ("tool_terminal_pages_" + std::to_string(getpid()));
  fs::remove_all(dir);
  const Env forced{{"TERM", "xterm-256color"}, {"CLICOLOR_FORCE", "1"}, {"FORCE_COLOR", "1"}};
  const std::string gen(quib_gen);
  const std::vector<Words> runs{
      {gen, "--color", "always", "bash", "--program", "quib-gen"},
      {gen, "--color", "always", "zsh"},
      {gen, "--color", "always", "fish", "--program", "quib-parse"},
      {gen, "--color", "always", "markdown"},
      {gen, "--color", "always", "snapshot"},
      {gen, "--color", "always", "man", "--program", "quib-parse", dir.string()},
  };
  for (const Words& argv : runs) {
    SCOPED_TRACE(argv[3]);
    const Seen seen = run(argv, forced, 60);
    EXPECT_EQ(seen.status, 0) << seen.output;
    EXPECT_EQ(seen.output.find('\x1b'), std::string::npos);
    if (argv[3] != "man") {
      EXPECT_GT(seen.output.size(), 100U);
    }
  }
  ASSERT_TRUE(fs::exists(dir / "quib-parse.1"));
  for (const fs::directory_entry& page : fs::directory_iterator(dir)) {
    std::ifstream file(page.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << page.path();
  }
  fs::remove_all(dir);
}

/// Runs a shell command; its output and status.
Seen shell(const std::string& command) {
  const test_process::Finished finished = test_process::shell(command);
  return {finished.out, finished.status};
}

TEST(ToolErrors, QuibGenSaysWhatItCouldNotDoAndFails) {
  const fs::path scratch = fs::temp_directory_path() / ("quib_gen_errors_" + std::to_string(getpid()));
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  std::ofstream(scratch / "file") << "a file, not a folder\n";
  const std::string pages = (scratch / "file" / "man").string();
  struct Row {
    std::string_view name;
    Words args;
    int status;
    std::string says;       // the first line of what it writes begins so
    std::size_t lines = 1;  // how many lines it writes
  };
  const std::vector<Row> rows{
      {"a folder for the pages that cannot be made",
       {std::string(quib_gen), "man", pages},
       1,
       "quib-gen: cannot create " + pages + ": "},
      {"an unknown command", {std::string(quib_gen), "manual"}, 2, "error: unrecognized subcommand 'manual'", 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Seen seen = run(row.args, {}, 0);
    EXPECT_EQ(seen.status, row.status) << seen.output;
    EXPECT_TRUE(seen.output.starts_with(row.says)) << seen.output;
    EXPECT_EQ(static_cast<std::size_t>(std::count(seen.output.begin(), seen.output.end(), '\n')), row.lines)
        << seen.output;
  }
  fs::remove_all(scratch);
}

/// `roff` as a reader sees it in a block of code: the escapes the page writer uses undone.
std::string unescaped(std::string_view roff) {
  if (roff.starts_with("\\&")) roff.remove_prefix(2);
  static const std::vector<std::pair<std::string_view, std::string_view>> escapes{
      {"\\-", "-"}, {"\\(dq", "\""}, {"\\(aq", "'"}, {"\\(ga", "`"}, {"\\(ti", "~"}, {"\\(ha", "^"}, {"\\e", "\\"}};
  std::string out;
  for (std::size_t i = 0; i < roff.size();) {
    const auto it = std::find_if(escapes.begin(), escapes.end(),
                                 [&](const auto& e) { return roff.substr(i).starts_with(e.first); });
    if (it == escapes.end()) {
      out += roff[i++];
    } else {
      out += it->second;
      i += it->first.size();
    }
  }
  return out;
}

/// One example of a page: the command line after its prompt, and what the page shows it writing.
struct Example {
  std::string command;
  std::string output;
};

/// The examples of the page `text`: each block of code whose first line is "$ COMMAND".
std::vector<Example> examples_of(const std::string& text) {
  std::vector<Example> out;
  std::istringstream lines(text);
  std::string line;
  bool in_block = false;
  while (std::getline(lines, line)) {
    if (line == ".EX") {
      in_block = true;
    } else if (line == ".EE") {
      in_block = false;
    } else if (in_block) {
      const std::string shown = unescaped(line);
      if (shown.starts_with("$ ")) {
        out.push_back({shown.substr(2), ""});
      } else if (!out.empty()) {
        out.back().output += shown + '\n';
      }
    }
  }
  return out;
}

TEST(ToolPages, EveryExampleOnTheToolsPagesDoesWhatThePageShows) {
  const fs::path scratch = fs::temp_directory_path() / ("tool_page_examples_" + std::to_string(getpid()));
  const std::string path = fs::path(QUIB_PARSE_PATH).parent_path().string() + ':' +
                           fs::path(QUIB_GEN_PATH).parent_path().string() + ":/usr/bin:/bin";
  for (const std::string_view page : {"quib-parse.1", "quib-gen.1"}) {
    SCOPED_TRACE(page);
    std::ifstream file(fs::path(QUIB_GEN_OUT) / "man" / page);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(".SH EXAMPLES\n"), std::string::npos);
    EXPECT_NE(text.find(".SH EXIT STATUS\n"), std::string::npos);
    EXPECT_NE(text.find(".SH ENVIRONMENT\n"), std::string::npos);
    const std::vector<Example> examples = examples_of(text);
    EXPECT_GE(examples.size(), 4U);
    // In order, in one empty folder, as a reader would try them: a later one may use what
    // an earlier one wrote.
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    for (const Example& example : examples) {
      SCOPED_TRACE(example.command);
      const Seen seen =
          run({"/bin/sh", "-c", "cd '" + scratch.string() + "' && " + example.command}, {{"PATH", path}}, 0);
      EXPECT_EQ(seen.status, 0) << seen.output;
      EXPECT_EQ(seen.output, example.output);
    }
  }
  fs::remove_all(scratch);
}

TEST(ToolPages, TheToolsPagesAreLintCleanAndOpenOnceInstalled) {
  std::vector<fs::path> pages;
  for (const fs::directory_entry& e : fs::directory_iterator(fs::path(QUIB_GEN_OUT) / "man")) {
    const std::string name = e.path().filename().string();
    if ((name.starts_with("quib-parse") || name.starts_with("quib-gen")) && name.ends_with(".1")) {
      pages.push_back(e.path());
    }
  }
  // quib-parse; quib-gen and one page for each of its commands.
  for (const std::string_view page : {"quib-parse.1", "quib-gen.1", "quib-gen-man.1", "quib-gen-bash.1"}) {
    EXPECT_NE(std::find(pages.begin(), pages.end(), fs::path(QUIB_GEN_OUT) / "man" / page), pages.end()) << page;
  }
  for (const fs::path& page : pages) {
    SCOPED_TRACE(page.filename().string());
    const Seen lint = shell("mandoc -Tlint '" + page.string() + "' 2>&1");
    EXPECT_EQ(lint.status, 0);
    EXPECT_EQ(lint.output, "");
  }

  const fs::path prefix = fs::temp_directory_path() / ("tool_pages_" + std::to_string(getpid()));
  fs::remove_all(prefix);
  const Seen install = shell(std::string("'") + QUIB_CMAKE_COMMAND + "' --install '" + QUIB_BINARY_DIR +
                             "' --prefix '" + prefix.string() + "' 2>&1");
  ASSERT_EQ(install.status, 0) << install.output;
  for (const std::string_view page : {"quib-parse", "quib-gen", "quib-gen-man"}) {
    SCOPED_TRACE(page);
    const Seen man = shell("env -u MANPATH -u MAN_KEEP_FORMATTING MANWIDTH=80 LANG=C.UTF-8 man -M '" +
                           (prefix / "share" / "man").string() + "' " + std::string(page) + " 2>&1");
    EXPECT_EQ(man.status, 0) << man.output;
    EXPECT_NE(man.output.find("SYNOPSIS"), std::string::npos) << man.output;
    EXPECT_NE(man.output.find(page == "quib-gen-man" ? "--program" : "--color"), std::string::npos) << man.output;
    if (page != "quib-gen-man") {
      for (const std::string_view heading : {"\nEXIT STATUS\n", "\nENVIRONMENT\n", "\nEXAMPLES\n", "\nSEE ALSO\n"}) {
        EXPECT_NE(man.output.find(heading), std::string::npos) << heading << man.output;
      }
    }
    EXPECT_EQ(man.output.find('\x1b'), std::string::npos) << man.output;
  }
  for (const std::string_view file :
       {"share/bash-completion/completions/quib-parse", "share/bash-completion/completions/quib-gen",
        "share/zsh/site-functions/_quib-parse", "share/zsh/site-functions/_quib-gen",
        "share/fish/vendor_completions.d/quib-parse.fish", "share/fish/vendor_completions.d/quib-gen.fish"}) {
    EXPECT_TRUE(fs::exists(prefix / file)) << file;
  }
  fs::remove_all(prefix);
}

}  // namespace
