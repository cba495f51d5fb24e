// The built quib-parse, run as a subprocess: what goes to standard output and standard
// error, and the exit status, in single mode, with --json and with --batch.
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "scripts/script_reader.h"
#include "test_process.h"

namespace {

using nlohmann::ordered_json;

/// Where the inspector's standard output goes.
enum class Sink : std::uint8_t {
  Pipe,        ///< read back by the test
  DevFull,     ///< every write fails with ENOSPC
  ClosedPipe,  ///< a pipe nobody reads: every write fails with EPIPE
};

/// What one run of the inspector gave.
struct Outcome {
  std::string out;
  std::string err;
  int status = -1;  ///< the exit status, or 128 + the signal that ended it
};

/// Runs `program` with `args`, feeding `input` on standard input (or opening
/// `stdin_path` instead) and sending standard output to `sink`.
Outcome run_program(const char* program, const std::vector<std::string>& args, std::string_view input = {},
                    Sink sink = Sink::Pipe, const char* stdin_path = nullptr) {
  test_process::Command command{.argv = {program}};
  command.argv.insert(command.argv.end(), args.begin(), args.end());
  if (stdin_path != nullptr) {
    command.in = test_process::In::File;
    command.input_file = stdin_path;
  } else {
    command.in = test_process::In::Text;
    command.input = input;
  }
  switch (sink) {
    case Sink::Pipe:
      command.out = test_process::Out::Capture;
      break;
    case Sink::DevFull:
      command.out = test_process::Out::DevFull;
      break;
    case Sink::ClosedPipe:
      command.out = test_process::Out::ClosedPipe;
      break;
  }
  test_process::Finished finished = test_process::run(command);
  return {std::move(finished.out), std::move(finished.err), finished.status};
}

/// Runs quib-parse with `args`; see run_program.
Outcome run_inspector(const std::vector<std::string>& args, std::string_view input = {}, Sink sink = Sink::Pipe,
                      const char* stdin_path = nullptr) {
  return run_program(QUIB_PARSE_PATH, args, input, sink, stdin_path);
}

/// The lines of `text`, each without its line feed; the text must end with one.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) {
      ADD_FAILURE() << "last line has no line feed: " << text.substr(begin);
      lines.push_back(text.substr(begin));
      break;
    }
    lines.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  return lines;
}

/// The keys of a JSON object, in order.
std::vector<std::string> keys_of(const ordered_json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

/// The keys of an answer holding a record, in order.
std::vector<std::string> record_keys() {
  return {"ok", "text", "record", "args", "outcome", "status", "hidden", "deprecated"};
}
/// The keys of an answer holding a refusal, in order.
std::vector<std::string> refusal_keys() {
  return {"ok", "kind", "message", "outcome", "status", "command", "word", "word_index", "arguments", "suggestion"};
}
/// The keys of a batch answer: its line number first.
std::vector<std::string> batch_keys(std::vector<std::string> keys) {
  keys.insert(keys.begin(), "line");
  return keys;
}

/// The words bash makes of `line` (after the commands in `setup`), with pathname and
/// brace expansion off and `~` standing for itself; nullopt when bash cannot read it.
std::optional<std::vector<std::string>> bash_words(const std::string& setup, const std::string& line) {
  const std::string script = "set -f +B; HOME='~'\n" + setup + "\nprintf '%s\\0' W " + line + "\n";
  const Outcome run = run_program("/bin/bash", {"-c", script});
  if (run.status != 0) return std::nullopt;
  std::vector<std::string> words;
  std::size_t begin = 0;
  while (begin < run.out.size()) {
    const std::size_t end = run.out.find('\0', begin);
    words.push_back(run.out.substr(begin, end - begin));
    begin = end + 1;
  }
  if (words.empty() || words.front() != "W") {
    ADD_FAILURE() << "bash printed " << run.out << run.err;
    return std::nullopt;
  }
  words.erase(words.begin());
  return words;
}

TEST(ShellWordsTest, SplitsAsBashDoes) {
  using quib::scripts::ShellProblem;
  struct Row {
    std::string_view name;
    std::string line;
    std::string setup;  // makes bash's expansion give back what was written
    std::vector<std::size_t> expanding;
    ShellProblem problem = ShellProblem::None;
    std::size_t at = 0;
  };
  const std::vector<Row> rows = {
      {"plain words, runs of blanks and tabs", "send  waffle\t\tfrom \t", "", {}},
      {"nothing", "", "", {}},
      {"only blanks", " \t ", "", {}},
      {"single quotes keep everything", R"(send 'a b' 'x\y' '$HOME' '"' '')", "", {}},
      {"double quotes", R"(send "a b" "x\y" "\$\`\"\\" "it's" "")", "", {}},
      {"quotes joined to a word", R"(send --reply-to='a b'"c d"e)", "", {}},
      {"backslashes outside quotes", R"(send a\ b \'q\' \\ \$x \* \#c)", "", {}},
      {"# mid-word is no comment", "send a#b c# # the rest is a comment 'unclosed", "", {}},
      {"a comment line", "# quib send x", "", {}},
      {"an indented comment", "  \t# quib send 'x", "", {}},
      {"a quoted # starts no comment", R"(send '#x' "#y" \#z)", "", {}},
      {"non-ASCII and a tab inside quotes", "send \"é\tü\" 'ж' ☃", "", {}},
      {"a dollar sign that names nothing", R"(send a$ "$" $/x)", "", {}},
      {"a parameter in double quotes",
       R"(send "$TARGET" --from "${SELF}x")",
       "TARGET='$TARGET'; SELF='${SELF}'",
       {1, 3}},
      {"a parameter unquoted", "send $TARGET", "TARGET='$TARGET'", {1}},
      {"command substitution",
       "send `hostname` \"$(id -un) x\"",
       "hostname() { printf %s '`hostname`'; }; id() { printf %s '$(id -un)'; }",
       {1, 2}},
      {"substitution with quotes inside", R"sh(send "$(f ")")" x)sh", R"sh(f() { printf %s '$(f ")")'; })sh", {1}},
      {"globs", "send a* ? [ab] x]", "", {1, 2, 3}},
      {"quoted globs are plain", R"(send 'a*' "?" \[)", "", {}},
      {"a leading tilde", "send ~ ~/x a~ '~'", "", {1, 2}},
      // One reader with the script check's: bash's own strings are read as bash reads them.
      {"bash's $'...' strings", R"(send $'a\tb\x41' $'it\'s')", "", {}},
      {"unclosed single quote", "send 'abc", "", {}, ShellProblem::UnclosedQuote, 5},
      {"unclosed double quote", R"(send "a\")", "", {}, ShellProblem::UnclosedQuote, 5},
      {"unclosed backquote", "send `id", "", {}, ShellProblem::UnclosedQuote, 5},
      {"unclosed substitution", "send \"$(id\"", "", {}, ShellProblem::UnclosedQuote, 5},
  };
  std::vector<std::string> words;
  quib::scripts::ShellLine read;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    quib::scripts::split_shell_line(row.line, words, read);
    EXPECT_EQ(read.problem, row.problem);
    const auto expected = bash_words(row.setup, row.line);
    if (row.problem == ShellProblem::None) {
      ASSERT_TRUE(expected.has_value()) << row.line;
      EXPECT_EQ(words, *expected);
      EXPECT_EQ(read.expanding, row.expanding);
      EXPECT_EQ(quib::scripts::shell_problem_text(row.line, read), "");
    } else {
      EXPECT_FALSE(expected.has_value()) << "bash read " << row.line;
      EXPECT_EQ(read.at, row.at);
      EXPECT_NE(quib::scripts::shell_problem_text(row.line, read).find("unclosed"), std::string::npos);
    }
  }
}

TEST(ShellWordsTest, RefusesWhatIsMoreThanOneSimpleCommand) {
  struct Row {
    std::string_view line;
    quib::scripts::ShellProblem problem;
    std::size_t at;
    std::string_view text_has;
  };
  const std::vector<Row> rows = {
      {"quib send x || true", quib::scripts::ShellProblem::Operator, 12, "'||' at column 13"},
      {"quib send x>/dev/null", quib::scripts::ShellProblem::Operator, 11, "'>'"},
      {"quib send x; quib ring", quib::scripts::ShellProblem::Operator, 11, "';'"},
      {"quib send x &", quib::scripts::ShellProblem::Operator, 12, "'&'"},
      {"quib send x \\", quib::scripts::ShellProblem::Continued, 12, "continued"},
  };
  std::vector<std::string> words;
  quib::scripts::ShellLine read;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    quib::scripts::split_shell_line(row.line, words, read);
    EXPECT_EQ(read.problem, row.problem);
    EXPECT_EQ(read.at, row.at);
    EXPECT_NE(quib::scripts::shell_problem_text(row.line, read).find(row.text_has), std::string::npos)
        << quib::scripts::shell_problem_text(row.line, read);
  }
  // Inside quotes and substitutions the same characters are plain.
  quib::scripts::split_shell_line(R"(send 'a|b' "c;d" $(e && f) \>)", words, read);
  EXPECT_EQ(read.problem, quib::scripts::ShellProblem::None);
  EXPECT_EQ(words, (std::vector<std::string>{"send", "a|b", "c;d", "$(e && f)", ">"}));
}

TEST(InspectorTest, SingleModeShowsRecordOrRefusal) {
  struct Row {
    std::string_view name;
    std::vector<std::string> args;
    std::string out;  // expected standard output; empty means nothing
    std::string err;  // a text standard error holds; empty means nothing at all
    int status;
    bool whole_out = true;  // `out` is all of standard output, not just part of it
  };
  const std::vector<Row> rows = {
      {"record", {"setup", "A"}, "Setup { id: \"A\", mode: \"listen\" }\n", "", 0},
      {"nested live record",
       {"live", "start", "waffle", "--period", "600"},
       "Live { command: Start { id: \"waffle\", period: Some(600) } }\n",
       "",
       0},
      {"hidden alias",
       {"deliver", "t"},
       "Send { target: \"t\", from: None, reply_to: None, deferred: false }\n",
       "",
       0},
      {"empty word", {"setup", ""}, "Setup { id: \"\", mode: \"listen\" }\n", "", 0},
      {"a command kept for older callers: the record, and quib's warning on standard error",
       {"reply", "bob"},
       "Reply { sender: \"bob\", my_id: None }\n",
       "warning: 'quib reply' is deprecated; use 'quib send --reply-to' instead\n",
       0},
      {"bytes that are not UTF-8 reach a path unchanged",
       {"new-alarm", "s", "1", "--message-file", "a\377b"},
       "NewAlarm { self_id: \"s\", time_spec: \"1\", message_file: Some(\"a\\xFFb\"), message: [] }\n",
       "",
       0},
      {"help command", {"help"}, "Usage: quib", "", 0, false},
      {"--help after the first word belongs to quib", {"setup", "--help"}, "Register a perch", "", 0, false},
      {"quib's version after --", {"--", "--version"}, "quib " QUIB_PROJECT_VERSION "\n", "", 0},
      {"quib's short version flag after --", {"--", "-V"}, "quib " QUIB_PROJECT_VERSION "\n", "", 0},
      {"bare", {}, "", "Usage: quib", 2},
      {"only --", {"--"}, "", "Usage: quib", 2},
      {"unknown command", {"foobar"}, "", "foobar", 2},
      {"missing argument", {"setup"}, "", "Usage: quib setup", 2},
      {"--json after the first word belongs to quib", {"setup", "A", "--json"}, "", "--json", 2},
      {"-- ends the inspector's options", {"--", "--json"}, "", "--json", 2},
      {"a second -- belongs to quib", {"--", "--", "setup"}, "", "Usage: quib", 2},
      {"the inspector's own help", {"--help"}, "Usage: quib-parse [OPTIONS] [WORD]...", "", 0, false},
      {"the inspector's own version", {"-V"}, "quib-parse " QUIB_PROJECT_VERSION "\n", "", 0},
      {"an own option twice", {"--json", "--json"}, "", "--json", 2},
      {"--batch with words", {"--batch", "setup", "A"}, "", "--batch", 2},
      {"--shell without --batch", {"--shell", "setup", "A"}, "", "not provided:\n  --batch\n", 2},
      {"--check without --batch", {"--check"}, "", "not provided:\n  <--batch|--script>\n", 2},
      // The inspector's own options are the ones its tree declares, read as the engine reads them.
      {"an own flag given a value is the inspector's to refuse",
       {"--json=yes", "setup", "A"},
       "",
       "Usage: quib-parse",
       2},
      {"own short flags grouped", {"-hV"}, "Usage: quib-parse [OPTIONS] [WORD]...", "", 0, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Outcome run = run_inspector(row.args);
    EXPECT_EQ(run.status, row.status);
    if (row.whole_out || row.out.empty()) {
      EXPECT_EQ(run.out, row.out);
    } else {
      EXPECT_NE(run.out.find(row.out), std::string::npos) << run.out;
    }
    if (row.err.empty()) {
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_NE(run.err.find(row.err), std::string::npos) << run.err;
    }
  }
}

TEST(InspectorTest, JsonRecordIsOneObjectWithTextRecordAndArgs) {
  struct Row {
    std::string_view name;
    std::vector<std::string> args;
    std::string record;      // the expected "record" value, as JSON
    std::string canonical;   // the expected "args" value, as JSON
    bool args_exact = true;  // false: JSON cannot carry the words' bytes as they are
  };
  const std::vector<Row> rows = {
      {"live command nested",
       {"live", "start", "waffle", "--period", "600"},
       R"({"variant":"Live","command":{"variant":"Start","id":"waffle","period":600}})",
       R"(["live","start","waffle","--period","600"])"},
      {"largest 64-bit integer exact, defaults, null and booleans",
       {"poll", "x", "--pulse-interval", "18446744073709551615", "--live"},
       R"({"variant":"Poll","id":"x","mode":"listen","setup":false,"live":true,"psyche":false,"timeout":500,)"
       R"("session_id":null,"pulse_interval":18446744073709551615,"once":false})",
       R"(["poll","x","--live","--pulse-interval","18446744073709551615"])"},
      {"largest 32-bit integer",
       {"_psyche-wrapper", "s", "0", "4294967295", "n"},
       R"({"variant":"PsycheWrapper","self_id":"s","period":0,"gen":4294967295,"session_name":"n"})",
       R"(["_psyche-wrapper","s","0","4294967295","n"])"},
      {"list and absent path",
       {"new-alarm", "s", "600", "extra", "work", "done"},
       R"({"variant":"NewAlarm","self_id":"s","time_spec":"600","message_file":null,"message":["extra","work","done"]})",
       R"(["new-alarm","s","600","extra","work","done"])"},
      {"empty list",
       {"live", "context-save", "s"},
       R"({"variant":"Live","command":{"variant":"ContextSave","self_id":"s","summary":[]}})",
       R"(["live","context-save","s"])"},
      {"path that is not UTF-8: one U+FFFD per bad byte",
       {"new-alarm", "s", "1", "--message-file", "a\377\376b"},
       R"({"variant":"NewAlarm","self_id":"s","time_spec":"1","message_file":"a\ufffd\ufffdb","message":[]})",
       R"(["new-alarm","s","1","--message-file","a\ufffd\ufffdb"])",
       false},
      {"text with escapes",
       {"send", "t\"\\\t\n\x01", "é"},
       R"({"variant":"Send","target":"t\"\\\t\n\u0001","from":"é","reply_to":null,"deferred":false})",
       R"(["send","t\"\\\t\n\u0001","é"])"},
      {"no fields", {"whoami"}, R"({"variant":"Whoami"})", R"(["whoami"])"},
      {"alias written as the command's own word",
       {"deliver", "t", "--deferred"},
       R"({"variant":"Send","target":"t","from":null,"reply_to":null,"deferred":true})",
       R"(["send","t","--deferred"])"},
      {"hyphen values: joined to the option, after -- as positionals",
       {"send", "--reply-to=-r", "--", "-t"},
       R"({"variant":"Send","target":"-t","from":null,"reply_to":"-r","deferred":false})",
       R"(["send","--reply-to=-r","--","-t"])"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> args{"--json"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    const Outcome run = run_inspector(args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const auto lines = lines_of(run.out);
    ASSERT_EQ(lines.size(), 1U) << run.out;
    const auto answer = ordered_json::parse(lines[0]);
    EXPECT_EQ(keys_of(answer), record_keys());
    EXPECT_EQ(answer.at("ok"), true);
    // Comparing ordered values compares key order too; integers compare exactly.
    EXPECT_EQ(answer.at("record"), ordered_json::parse(row.record)) << lines[0];
    EXPECT_EQ(answer.at("args"), ordered_json::parse(row.canonical)) << lines[0];
    // The canonical words give the same answer again.
    if (row.args_exact) {
      std::vector<std::string> again{"--json", "--"};
      for (const auto& word : answer.at("args")) again.push_back(word.get<std::string>());
      EXPECT_EQ(run_inspector(again).out, run.out);
    }
    // The text is the one single mode prints.
    EXPECT_EQ(answer.at("text").get<std::string>() + "\n", run_inspector(row.args).out);
  }
}

TEST(InspectorTest, JsonRefusalNamesKindAndMessage) {
  struct Row {
    std::string_view name;
    std::vector<std::string> args;
    std::string_view kind;
    std::string_view message_has;
    int status;
  };
  const std::vector<Row> rows = {
      {"bare", {}, "DisplayHelpOnMissingArgumentOrSubcommand", "Usage: quib", 2},
      {"help", {"--", "--help"}, "DisplayHelp", "Usage: quib", 0},
      {"help command", {"help", "live"}, "DisplayHelp", "Usage: quib live", 0},
      {"version", {"--", "--version"}, "DisplayVersion", QUIB_PROJECT_VERSION, 0},
      {"unknown command", {"foobar"}, "InvalidSubcommand", "foobar", 2},
      {"missing argument", {"setup"}, "MissingRequiredArgument", "<ID>", 2},
      {"bare live", {"live"}, "DisplayHelpOnMissingArgumentOrSubcommand", "Usage: quib live", 2},
      {"value of the wrong type", {"live", "pulse-wait", "soon"}, "ValueValidation", "soon", 2},
      {"own options end at --", {"--", "--json"}, "UnknownArgument", "--json", 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> args{"--json"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    const Outcome run = run_inspector(args);
    EXPECT_EQ(run.status, row.status);
    EXPECT_EQ(run.err, "");
    const auto lines = lines_of(run.out);
    ASSERT_EQ(lines.size(), 1U) << run.out;
    const auto answer = ordered_json::parse(lines[0]);
    EXPECT_EQ(keys_of(answer), refusal_keys());
    EXPECT_EQ(answer.at("ok"), false);
    EXPECT_EQ(answer.at("kind"), row.kind);
    EXPECT_NE(answer.at("message").get<std::string>().find(row.message_has), std::string::npos) << lines[0];
    // What the answer says it was agrees with the status of the run.
    EXPECT_EQ(answer.at("status"), run.status);
    EXPECT_EQ(answer.at("outcome"), row.status == 0 ? "report" : "refusal");
  }
}

TEST(InspectorTest, JsonRefusalCarriesTheParsersFacts) {
  struct Row {
    std::string_view name;
    std::vector<std::string> args;
    std::string facts;  // the expected command, word, word_index, arguments and suggestion, as JSON
  };
  const std::vector<Row> rows = {
      {"a mistyped command and the one meant",
       {"sned", "x"},
       R"({"command":"quib","word":"sned","word_index":1,"arguments":[],"suggestion":"send"})"},
      {"a mistyped option in a live command",
       {"live", "start", "w", "--perod", "6"},
       R"({"command":"quib live start","word":"--perod","word_index":4,"arguments":[],"suggestion":"--period"})"},
      {"a value its argument refuses, joined to its option",
       {"live", "start", "w", "--period=soon"},
       R"({"command":"quib live start","word":"--period=soon","word_index":4,"arguments":["--period <PERIOD>"],)"
       R"("suggestion":null})"},
      {"an option without its value",
       {"send", "t", "--reply-to"},
       R"({"command":"quib send","word":"--reply-to","word_index":3,"arguments":["--reply-to <REPLY_TO>"],)"
       R"("suggestion":null})"},
      {"a missing argument names no word",
       {"setup"},
       R"({"command":"quib setup","word":null,"word_index":null,"arguments":["<ID>"],"suggestion":null})"},
      {"a conflict points at the later word and names both",
       {"list", "--all", "--here", "--offline"},
       R"({"command":"quib list","word":"--offline","word_index":4,"arguments":["--offline","--all"],)"
       R"("suggestion":null})"},
      {"a word after the last positional",
       {"whoami", "extra"},
       R"({"command":"quib whoami","word":"extra","word_index":2,"arguments":[],"suggestion":null})"},
      {"a word after -- where a command should be",
       {"live", "--", "x"},
       R"({"command":"quib live","word":"x","word_index":3,"arguments":[],"suggestion":null})"},
      {"help for a command is a report about it",
       {"help", "live", "start"},
       R"({"command":"quib live start","word":null,"word_index":null,"arguments":[],"suggestion":null})"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> args{"--json", "--"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    const Outcome run = run_inspector(args);
    const auto answer = ordered_json::parse(run.out);
    ordered_json facts = ordered_json::object();
    for (const char* key : {"command", "word", "word_index", "arguments", "suggestion"}) facts[key] = answer.at(key);
    EXPECT_EQ(facts, ordered_json::parse(row.facts)) << run.out;
  }
}

TEST(InspectorTest, BatchAnswersEveryLineInOrder) {
  const std::string input =
      "[\"setup\",\"A\"]\n"
      "\n"
      "  \t \r\n"
      "not json\n"
      "{\"words\":[\"setup\"]}\n"
      "[\"setup\", 1]\n"
      "[\"live\",\"list-psyches\"]\n"
      "[\"foobar\"]\n"
      "[\"--version\"]\n"
      "[]";  // the last line has no line feed
  struct Expected {
    int line;
    bool ok;
    std::string_view kind_or_variant;
  };
  const std::vector<Expected> expected = {
      {1, true, "Setup"},
      {4, false, "BadInput"},
      {5, false, "BadInput"},
      {6, false, "BadInput"},
      {7, true, "Live"},
      {8, false, "InvalidSubcommand"},
      {9, false, "DisplayVersion"},
      {10, false, "DisplayHelpOnMissingArgumentOrSubcommand"},
  };
  const Outcome run = run_inspector({"--batch", "--json"}, input);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  const auto lines = lines_of(run.out);
  ASSERT_EQ(lines.size(), expected.size()) << run.out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    const auto answer = ordered_json::parse(lines[i]);
    EXPECT_EQ(answer.at("line"), expected[i].line);
    EXPECT_EQ(answer.at("ok"), expected[i].ok);
    if (expected[i].ok) {
      EXPECT_EQ(keys_of(answer), batch_keys(record_keys()));
      EXPECT_EQ(answer.at("record").at("variant"), expected[i].kind_or_variant);
    } else if (expected[i].kind_or_variant == "BadInput") {
      EXPECT_EQ(keys_of(answer), batch_keys({"ok", "kind", "message", "outcome"}));
      EXPECT_EQ(answer.at("outcome"), "unreadable");
    } else {
      EXPECT_EQ(keys_of(answer), batch_keys(refusal_keys()));
      EXPECT_EQ(answer.at("kind"), expected[i].kind_or_variant);
      EXPECT_FALSE(answer.at("message").get<std::string>().empty());
    }
  }
}

TEST(InspectorTest, BatchAnswerIsTheSingleModeAnswerWithItsLine) {
  const std::vector<std::vector<std::string>> command_lines = {
      {"send", "--deferred", "t", "f"}, {"live", "signoff", "id", "--message", "done"}, {"ring"}, {"help"}};
  std::string input;
  for (const auto& words : command_lines) input += ordered_json(words).dump() + "\n";
  const Outcome batch = run_inspector({"--json", "--batch"}, input);
  EXPECT_EQ(batch.status, 0);
  const auto lines = lines_of(batch.out);
  ASSERT_EQ(lines.size(), command_lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    std::vector<std::string> args{"--json"};
    args.insert(args.end(), command_lines[i].begin(), command_lines[i].end());
    auto answer = ordered_json::parse(lines[i]);
    EXPECT_EQ(answer.at("line"), i + 1);
    answer.erase("line");
    EXPECT_EQ(answer.dump(), ordered_json::parse(run_inspector(args).out).dump());
  }
}

TEST(InspectorTest, BatchWithoutJsonWritesOneTextLineEach) {
  const Outcome run = run_inspector({"--batch"}, "[\"setup\",\"A\"]\nnope\n\n[\"foobar\"]\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  const auto lines = lines_of(run.out);
  ASSERT_EQ(lines.size(), 3U) << run.out;
  EXPECT_EQ(lines[0], R"(1: Setup { id: "A", mode: "listen" })");
  EXPECT_TRUE(lines[1].starts_with("2: BadInput: not JSON")) << lines[1];
  EXPECT_TRUE(lines[2].starts_with("4: InvalidSubcommand: ")) << lines[2];
}

TEST(InspectorTest, BatchHandlesManyLinesAndLongLines) {
  // More output than one write and lines that straddle the reader's buffer.
  constexpr std::size_t count = 20000;
  const std::string long_id(200000, 'x');  // longer than the reader's first buffer
  std::string input;
  for (std::size_t i = 0; i < count; ++i) input += R"(["setup","id)" + std::to_string(i) + "\"]\n";
  input += R"(["setup",")" + long_id + "\"]\n";
  const Outcome run = run_inspector({"--batch"}, input);
  EXPECT_EQ(run.status, 0);
  const auto lines = lines_of(run.out);
  ASSERT_EQ(lines.size(), count + 1);
  for (const std::size_t i : {std::size_t{0}, std::size_t{4321}, count - 1}) {
    EXPECT_EQ(lines[i], std::to_string(i + 1) + ": Setup { id: \"id" + std::to_string(i) + "\", mode: \"listen\" }");
  }
  EXPECT_EQ(lines[count], std::to_string(count + 1) + ": Setup { id: \"" + long_id + "\", mode: \"listen\" }");
}

// A batch line is one JSON document and nothing more, of at most 1 MiB: anything else is
// BadInput, and the lines after it are answered as ever.
TEST(InspectorTest, BatchLineIsExactlyOneDocumentOfBoundedLength) {
  constexpr std::size_t max_line = std::size_t{1} << 20;
  const auto line_of = [](std::size_t bytes) {
    const std::string frame = R"(["setup",""])";
    return R"(["setup",")" + std::string(bytes - frame.size(), 'x') + "\"]";
  };
  struct Row {
    std::string line;
    std::string_view starts;
  };
  const std::vector<Row> rows = {
      {std::string("[\"send\",\"x\"]\0 junk", 17), "BadInput: not JSON: a NUL byte at byte 13"},
      {R"(["send","x"] junk)", "BadInput: not JSON"},
      {R"({"call":["send","x"],"ok":true} tail)", "BadInput: not JSON"},
      {R"({"call":["send","x"],"ok":true,"record":{"a":[1,{"b":null}]}})", "Send { target: \"x\""},
      {line_of(max_line), "Setup { id: \"xxx"},
      {line_of(max_line + 1), "BadInput: the line is longer than 1048576 bytes"},
      {line_of(3 * max_line), "BadInput: the line is longer than 1048576 bytes"},
      {R"(["send","after"])", "Send { target: \"after\""},
  };
  std::string input;
  for (const Row& row : rows) input += row.line + "\n";
  const Outcome run = run_inspector({"--batch"}, input);
  EXPECT_EQ(run.status, 0);
  const auto lines = lines_of(run.out);
  ASSERT_EQ(lines.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const std::string want = std::to_string(i + 1) + ": " + std::string(rows[i].starts);
    EXPECT_EQ(lines[i].substr(0, want.size()), want);
  }
}

/// A hook script as its author wrote it: comments, blank lines, good lines and mistakes.
constexpr std::string_view hook_script =
    "#!/bin/sh\n"
    "# Stop hook: tell the lead, then look at the inbox.\n"
    "\n"
    "quib send lead \"build done\" --deferred\n"
    "quib sned lead 'typo'                  # a typo\n"
    "quib list --all --offline              # a conflict\n"
    "quib setup                             # a missing argument\n"
    "\n"
    "# kept for older callers, and an internal handler\n"
    "quib signoff me\n"
    "quib hook-check\n"
    "quib send \"$TARGET\" --reply-to lead\n"
    "live start waffle --period 600         # quib left out\n"
    "\tquib poll me --timeout 5\t# indented\n"
    "quib ring 'it'\\''s me' \"\xc3\xa9\"\n"
    "quib send \"unclosed\n"
    "quib send lead || true\n"
    "quib --version\n";

TEST(InspectorTest, HookScriptCheckedAsItStands) {
  struct Expected {
    int line;
    std::string_view outcome;
    std::string_view kind_or_variant;
    std::string fields;  // further fields of the answer, as a JSON object
  };
  const std::vector<Expected> expected = {
      {4, "record", "Send",
       R"({"args":["send","lead","build done","--deferred"],"hidden":false,"deprecated":false,"expansion":[]})"},
      {5, "refusal", "InvalidSubcommand",
       R"({"status":2,"command":"quib","word":"sned","word_index":1,"arguments":[],"suggestion":"send"})"},
      {6, "refusal", "ArgumentConflict",
       R"({"command":"quib list","word":"--offline","word_index":3,"arguments":["--offline","--all"]})"},
      {7, "refusal", "MissingRequiredArgument",
       R"({"command":"quib setup","word":null,"word_index":null,"arguments":["<ID>"],"suggestion":null})"},
      {10, "record", "Signoff",
       R"({"warning":"'quib signoff' is deprecated; use 'quib live signoff' instead","hidden":true,"deprecated":true})"},
      {11, "record", "HookCheck", R"({"hidden":true,"deprecated":false})"},
      {12, "record", "Send", R"({"args":["send","$TARGET","--reply-to","lead"],"expansion":["$TARGET"]})"},
      {13, "record", "Live", R"({"args":["live","start","waffle","--period","600"]})"},
      {14, "record", "Poll", R"({"args":["poll","me","--timeout","5"]})"},
      {15, "record", "Ring", R"({"args":["ring","it's me","\u00e9"]})"},
      {16, "unreadable", "BadInput",
       R"({"message":"unclosed double quote at column 11: a shell could not read this line"})"},
      {17, "unreadable", "BadInput", R"({})"},
      {18, "report", "DisplayVersion", R"({"status":0,"command":"quib"})"},
  };
  const std::string summary =
      "quib-parse: 18 lines read, 13 answered: 3 refused, 2 unreadable, 1 depending on the shell's expansion, "
      "1 deprecated, 2 hidden\n";

  const Outcome run = run_inspector({"--batch", "--shell", "--check", "--json"}, hook_script);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, summary);
  const auto lines = lines_of(run.out);
  ASSERT_EQ(lines.size(), expected.size()) << run.out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    const auto answer = ordered_json::parse(lines[i]);
    EXPECT_EQ(answer.at("line"), expected[i].line);
    EXPECT_EQ(answer.at("outcome"), expected[i].outcome);
    EXPECT_EQ(answer.at("ok"), expected[i].outcome == "record");
    if (answer.contains("kind")) {
      EXPECT_EQ(answer.at("kind"), expected[i].kind_or_variant);
    } else {
      EXPECT_EQ(answer.at("record").at("variant"), expected[i].kind_or_variant);
    }
    const auto fields = ordered_json::parse(expected[i].fields);
    for (const auto& [key, value] : fields.items()) EXPECT_EQ(answer.at(key), value) << key;
  }

  // The text answers: the same lines, and one note for the hidden, deprecated and
  // expanded ones.
  const Outcome text = run_inspector({"--batch", "--shell", "--check"}, hook_script);
  EXPECT_EQ(text.status, 1);
  EXPECT_EQ(text.err, summary);
  const auto text_lines = lines_of(text.out);
  std::vector<std::string> numbers;
  numbers.reserve(text_lines.size());
  for (const auto& line : text_lines) numbers.push_back(line.substr(0, line.find(": ")));
  EXPECT_EQ(numbers, (std::vector<std::string>{"4", "5", "6", "7", "10", "10", "11", "11", "12", "12", "13", "14", "15",
                                               "16", "17", "18"}));
  EXPECT_EQ(text_lines.at(5),
            "10: note: 'quib signoff' is a hidden command, left out of help; 'quib signoff' is deprecated; use "
            "'quib live signoff' instead");
  EXPECT_EQ(text_lines.at(7), "11: note: 'quib hook-check' is a hidden command, left out of help");
  EXPECT_EQ(text_lines.at(9), "12: note: depends on the shell's expansion of '$TARGET', read as written");

  // Without --check the batch is answered the same and exits as it always did.
  const Outcome unchecked = run_inspector({"--batch", "--shell", "--json"}, hook_script);
  EXPECT_EQ(unchecked.status, 0);
  EXPECT_EQ(unchecked.err, "");
  EXPECT_EQ(unchecked.out, run.out);
}

TEST(InspectorTest, CheckedBatchPassesWhenEveryLineIsAccepted) {
  const Outcome shell = run_inspector({"--batch", "--shell", "--check"}, "# ok\nquib whoami\n\nsend a --help\n");
  EXPECT_EQ(shell.status, 0);
  EXPECT_EQ(shell.err,
            "quib-parse: 4 lines read, 2 answered: 0 refused, 0 unreadable, 0 depending on the shell's expansion, "
            "0 deprecated, 0 hidden\n");
  // A JSON-array batch is checked the same way; a line that is no array is unreadable.
  const Outcome arrays = run_inspector({"--batch", "--check"}, "[\"whoami\"]\nquib whoami\n");
  EXPECT_EQ(arrays.status, 1);
  EXPECT_EQ(arrays.err,
            "quib-parse: 2 lines read, 2 answered: 0 refused, 1 unreadable, 0 depending on the shell's expansion, "
            "0 deprecated, 0 hidden\n");
}

TEST(InspectorTest, EmptyBatchAnswersNothing) {
  const Outcome run = run_inspector({"--batch", "--json"}, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
}

TEST(InspectorTest, ReadAndWriteFailuresExitWithOne) {
  struct Row {
    std::string_view name;
    std::vector<std::string> args;
    std::string input;
    Sink sink;
    const char* stdin_path;
    std::string_view err_has;
  };
  std::string many_lines;
  for (int i = 0; i < 50000; ++i) many_lines += "[\"whoami\"]\n";
  const std::vector<Row> rows = {
      {"record to a full disk", {"setup", "A"}, "", Sink::DevFull, nullptr, "cannot write standard output"},
      {"JSON to a full disk", {"--json", "foobar"}, "", Sink::DevFull, nullptr, "cannot write standard output"},
      {"help to a full disk", {"help"}, "", Sink::DevFull, nullptr, "cannot write standard output"},
      {"own help to a full disk", {"--help"}, "", Sink::DevFull, nullptr, "cannot write standard output"},
      {"batch to a full disk",
       {"--batch", "--json"},
       "[\"whoami\"]\n",
       Sink::DevFull,
       nullptr,
       "cannot write standard output"},
      {"batch to a closed pipe",
       {"--batch", "--json"},
       many_lines,
       Sink::ClosedPipe,
       nullptr,
       "cannot write standard output"},
      {"batch reading a directory", {"--batch", "--json"}, "", Sink::Pipe, "/", "cannot read standard input"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Outcome run = run_inspector(row.args, row.input, row.sink, row.stdin_path);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(row.err_has), std::string::npos) << run.err;
  }
}

/// A scratch folder for script files, removed with the test.
class ScratchFolder {
 public:
  explicit ScratchFolder(std::string_view name)
      : dir_(std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() { std::filesystem::remove_all(dir_); }

  /// Writes `text` to the file `name` in the folder; returns its path.
  [[nodiscard]] std::string write(std::string_view name, std::string_view text) const {
    const std::filesystem::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  [[nodiscard]] std::string path(std::string_view name) const { return (dir_ / name).string(); }

 private:
  std::filesystem::path dir_;
};

TEST(InspectorScriptTest, EveryCallOfAHookAnsweredWhereItStands) {
  // A session hook written the way real hooks call quib: every form a shell runs a
  // command in, values from the shell, a typo, a conflict, a deprecated and a hidden
  // command, an option swallowed by a list, a here-document that mentions quib.
  const std::string file = QUIB_SESSION_HOOK;
  const Outcome run = run_inspector({"--script", "--check", file});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "quib-parse: 1 file, 17 calls found: 2 refused, 1 not checkable, 0 unreadable, 1 warned, 1 deprecated, "
            "2 hidden\n");
  // Each answer line: its place, and how it begins.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"5:24", "Whoami"},
      {"9:1", "Setup { id: \"$SELF_ID\", mode: \"listen\" }"},
      {"9:1", "note: depends on the shell: '$SELF_ID' as <ID>; values from the shell are not judged"},
      {"10:14", "Live { command: Start { id: \"$SELF_ID\", period: Some(0) } }"},
      {"10:14",
       "note: depends on the shell: '$SELF_ID' as <ID>, '$PERIOD' as --period <PERIOD> (shown as 0); values from the "
       "shell are not judged"},
      {"11:1", "Send { target: \"lead\", from: Some(\"session up\"), reply_to: None, deferred: true }"},
      {"12:20", "ArgumentConflict: error: the argument '--offline' cannot be used with '--all'"},
      {"15:21", "Send { target: \"lead\", from: None, reply_to: None, deferred: false }"},
      {"16:6", "InvalidSubcommand: error: unrecognized subcommand 'sned'"},
      {"17:6", "Poll { id: \"$SELF_ID\", mode: \"listen\", setup: false, live: false, psyche: false, timeout: 0,"},
      {"17:6", "note: depends on the shell: '$SELF_ID' as <ID>, '${T:-500}' as --timeout <TIMEOUT> (shown as 0)"},
      {"18:1",
       "NewAlarm { self_id: \"$SELF_ID\", time_spec: \"10m\", message_file: None, message: [\"check the build\", "
       "\"--message-file\", \"/tmp/alarm.txt\"] }"},
      {"18:1", "note: depends on the shell: '$SELF_ID' as <SELF_ID>; values from the shell are not judged"},
      // A refusal or a warning stands at the word at fault, here on the continued line.
      {"19:3",
       "warning: '--message-file' is taken as a word of [MESSAGE]..., not as the option '--message-file "
       "<MESSAGE_FILE>': put the options before [MESSAGE]..., or write -- before [MESSAGE]... to mean it as a word"},
      {"20:1", "Live { command: PulseWait { seconds: 0 } }"},
      {"20:1", "note: depends on the shell: '$SECS' as <SECONDS> (shown as 0)"},
      {"22:3", "Ring { target: \"$1\", from: Some(\"$SELF_ID\") }"},
      {"22:3", "note: depends on the shell: '$1' as <TARGET>, '$SELF_ID' as [FROM]"},
      {"25:26", "Send { target: \"$peer\", from: None, reply_to: Some(\"$SELF_ID\"), deferred: false }"},
      {"25:26", "note: depends on the shell: '$peer' as <TARGET>, '$SELF_ID' as --reply-to <REPLY_TO>"},
      {"28:9", "Live { command: Stop { id: Some(\"$SELF_ID\"), all: false } }"},
      {"28:9", "note: depends on the shell: '$SELF_ID' as [ID]"},
      {"29:6", "Reply { sender: \"lead\", my_id: None }"},
      {"29:6",
       "note: 'quib reply' is a hidden command, left out of help; 'quib reply' is deprecated; use 'quib send "
       "--reply-to' instead"},
      {"34:49", "HookCheck"},
      {"34:49", "note: 'quib hook-check' is a hidden command, left out of help"},
      {"35:13", "ListWorking { self_id: Some(\"$SELF_ID\") }"},
      {"35:13", "note: depends on the shell: '$SELF_ID' as [SELF_ID]"},
      {"36:6",
       "NotCheckable: the command word '$SUBCOMMAND' comes from the shell: which command it names is known only "
       "when the script runs"},
  };
  const auto lines = lines_of(run.out);
  ASSERT_EQ(lines.size(), expected.size()) << run.out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string begins = file + ":" + expected[i].first + ": " + expected[i].second;
    EXPECT_TRUE(lines[i].starts_with(begins)) << lines[i] << "\nshould begin\n" << begins;
  }

  // The same facts as JSON, and a summary object last.
  const Outcome json = run_inspector({"--script", "--check", "--json", file});
  EXPECT_EQ(json.status, 1);
  const auto objects = lines_of(json.out);
  ASSERT_EQ(objects.size(), 18U) << json.out;
  for (std::size_t i = 0; i + 1 < objects.size(); ++i) {
    SCOPED_TRACE(objects[i]);
    const auto answer = ordered_json::parse(objects[i]);
    const auto keys = keys_of(answer);
    ASSERT_GE(keys.size(), 3U);
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 3),
              (std::vector<std::string>{"file", "line", "column"}));
    EXPECT_EQ(answer.at("file"), file);
  }
  const auto live_start = ordered_json::parse(objects[2]);
  EXPECT_EQ(live_start.at("from_shell"),
            ordered_json::parse(R"([{"word":"$SELF_ID","argument":"<ID>","shown_as":null},)"
                                R"({"word":"$PERIOD","argument":"--period <PERIOD>",)"
                                R"("shown_as":"0"}])"));
  const auto alarm = ordered_json::parse(objects[8]);
  EXPECT_EQ(alarm.at("warnings").size(), 1U);
  const auto not_checkable = ordered_json::parse(objects[16]);
  EXPECT_EQ(not_checkable.at("outcome"), "not_checkable");
  EXPECT_EQ(not_checkable.at("word"), "$SUBCOMMAND");
  EXPECT_EQ(ordered_json::parse(objects.back()),
            ordered_json::parse(
                R"({"summary":{"files":1,"unreadable_files":0,"calls":17,"refused":2,)"
                R"("not_checkable":1,"unreadable":0,"warned":1,"deprecated":1,"hidden":2,"unseen":0,"misread":0,)"
                R"("silenced":0},"status":1})"));

  // A call with nothing from the shell is answered as the single run answers its words.
  for (const auto& [index, words] : std::vector<std::pair<std::size_t, std::vector<std::string>>>{
           {3, {"send", "lead", "session up", "--deferred"}}, {4, {"list", "--all", "--offline"}}}) {
    auto answer = ordered_json::parse(objects[index]);
    for (const char* key :
         {"file", "line", "column", "expansion", "from_shell", "warnings", "word_line", "word_column", "via", "rule"}) {
      answer.erase(key);
    }
    std::vector<std::string> args{"--json", "--"};
    args.insert(args.end(), words.begin(), words.end());
    EXPECT_EQ(answer.dump(), ordered_json::parse(run_inspector(args).out).dump());
  }
}

TEST(InspectorScriptTest, ValuesFromTheShellAreUnknownNotWrong) {
  struct Row {
    std::string_view name;
    std::string call;
    std::string begins;  // the first answer line after its place
  };
  const std::vector<Row> rows = {
      {"a number from the shell", "quib live pulse-wait \"$SECS\"", "Live { command: PulseWait { seconds: 0 } }"},
      {"joined to its option", "quib live start w --period=${P:-5}",
       "Live { command: Start { id: \"w\", period: Some(0) } }"},
      {"text from the shell is taken as written", "quib send \"$(whoami)\" `id -un`",
       "Send { target: \"$(whoami)\", from: Some(\"`id -un`\")"},
      {"no value could make it a number", "quib live pulse-wait \"x$SECS\"", "NotCheckable: whether 'x$SECS' fits"},
      {"the command word from the shell", "quib live \"$SUB\" w", "NotCheckable: the command word '$SUB'"},
      {"an unquoted word the shell may drop", "quib whoami $DEBUG", "NotCheckable: no word is expected where"},
      {"a quoted word too many is still one word", "quib whoami \"$DEBUG\"", "UnknownArgument: "},
      {"an unknown option written out", "quib live start \"$ID\" --perod 5", "UnknownArgument: "},
      {"a missing argument no quoted word supplies", "quib new-alarm \"$ID\"", "MissingRequiredArgument: "},
      {"a typo beside a value from the shell", "quib sned \"$TARGET\"", "InvalidSubcommand: "},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Outcome run = run_inspector({"--script", "-"}, row.call + "\n");
    // At the call, or at the word a refusal blames.
    EXPECT_TRUE(run.out.starts_with("-:1:")) << run.out;
    EXPECT_EQ(run.out.find(": " + row.begins), run.out.find(": ")) << run.out;
  }
}

TEST(InspectorScriptTest, StatusesTellRefusedFromUnreadable) {
  const ScratchFolder folder("quib-parse-statuses");
  const std::string good = folder.write("good.sh", "quib whoami && quib setup \"$ME\"\n");
  const std::string refused = folder.write("refused.sh", "quib whoami\nquib stup me\n");
  const std::string broken = folder.write("broken.sh", "quib send \"lead\nquib whoami\n");
  const std::string swallowed = folder.write("swallowed.sh", "quib new-alarm me 10m hello --message-file f\n");
  const std::string meant = folder.write("meant.sh", "quib new-alarm me 10m -- hello --message-file f\n");
  const std::string split = folder.write("split.sh", "quib new-alarm \"$@\"\nquib whoami $DEBUG\nquib ring\n");
  const std::string missing = folder.path("missing.sh");
  struct Row {
    std::string_view name;
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string err_has;
  };
  const std::vector<Row> rows = {
      {"every call parses", {"--check", good}, "", 0, "1 file, 2 calls found: 0 refused"},
      {"a refused call", {"--check", good, refused}, "", 1, "2 files, 4 calls found: 1 refused"},
      {"a part no shell reads outranks a refused call", {"--check", refused, broken}, "", 3, "1 unreadable"},
      {"a missing file, and the others still checked", {"--check", missing, good}, "", 3, "2 files (1 unreadable), 2"},
      {"a warning alone passes", {"--check", swallowed}, "", 0, "1 warned"},
      {"--strict fails on it", {"--strict", swallowed}, "", 1, "1 warned"},
      {"-- before the list means it", {"--strict", meant}, "", 0, "0 warned"},
      {"standard input", {"--check", "-"}, "quib ring\n", 1, "1 refused"},
      {"words the shell may split or drop are not judged; a call without them is",
       {"--check", split},
       "",
       1,
       "3 calls found: 1 refused, 2 not checkable"},
      {"unchecked, answers only", {refused}, "", 0, ""},
      {"a file that cannot be read never passes, unchecked too", {refused, missing}, "", 3, ""},
      {"options after the files are the check's", {good, refused, "--check"}, "", 1, "2 files, 4 calls found"},
      {"-- ends them: what follows is a file", {"--check", "--", "--check"}, "", 3, "1 file (1 unreadable)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> args{"--script"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    const Outcome run = run_inspector(args, row.input);
    EXPECT_EQ(run.status, row.status) << run.out << run.err;
    if (row.err_has.empty()) {
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_NE(run.err.find(row.err_has), std::string::npos) << run.err;
    }
  }
  const Outcome broken_run = run_inspector({"--script", broken});
  EXPECT_EQ(broken_run.out, broken + ":1:11: BadInput: this double quote is not closed\n" + broken + ":2:1: Whoami\n");
  const Outcome missing_run = run_inspector({"--script", missing});
  EXPECT_EQ(missing_run.out, missing + ": BadInput: cannot read the file: No such file or directory\n");
}

TEST(InspectorScriptTest, ReportsWhereCiAndEditorsLook) {
  const std::string file = QUIB_SESSION_HOOK;
  // gcc is the default's answers, word for word.
  const Outcome plain = run_inspector({"--script", "--check", file});
  const Outcome gcc = run_inspector({"--script", "--check", "--format", "gcc", file});
  EXPECT_EQ(gcc.out, plain.out);
  EXPECT_EQ(gcc.status, 1);

  // SARIF: one run, a rule per kind of finding, a result per finding at the word at fault.
  const Outcome sarif = run_inspector({"--script", "--check", "--format=sarif", file});
  EXPECT_EQ(sarif.status, 1);
  EXPECT_EQ(sarif.err, "");
  const auto log = ordered_json::parse(sarif.out);
  EXPECT_EQ(log.at("version"), "2.1.0");
  ASSERT_EQ(log.at("runs").size(), 1U);
  const auto& run = log.at("runs")[0];
  const auto& rules = run.at("tool").at("driver").at("rules");
  std::vector<std::string> ids;
  for (const auto& rule : rules) ids.push_back(rule.at("id"));
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
  std::vector<std::string> found;
  for (const auto& result : run.at("results")) {
    const std::string id = result.at("ruleId");
    EXPECT_EQ(rules.at(result.at("ruleIndex").get<std::size_t>()).at("id"), id);
    const auto& region = result.at("locations")[0].at("physicalLocation").at("region");
    found.push_back(id + "@" + std::to_string(region.at("startLine").get<int>()) + ":" +
                    std::to_string(region.at("startColumn").get<int>()));
  }
  EXPECT_EQ(found, (std::vector<std::string>{"QP001@12:20", "QP001@16:6", "QP004@19:3", "QP002@36:6"}));
  // An absolute path is a file URI (a relative reference may not begin with a slash).
  EXPECT_EQ(run.at("results")[0].at("locations")[0].at("physicalLocation").at("artifactLocation").at("uri"),
            "file://" + file);

  // Fingerprints stay when lines are inserted above the findings.
  const ScratchFolder folder("quib-parse-formats");
  std::ifstream in(file, std::ios::binary);
  const std::string hook((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string moved = folder.write("hook.sh", "# a comment\n\n" + hook);
  const std::string same = folder.write("same.sh", hook);
  const auto prints = [](const std::string& report) {
    std::vector<std::string> out;
    const auto doc = ordered_json::parse(report);
    for (const auto& result : doc.at("runs")[0].at("results")) {
      out.push_back(result.at("partialFingerprints").at("quibParse/v1"));
    }
    return out;
  };
  const auto before = prints(run_inspector({"--script", "--format", "sarif", same}).out);
  EXPECT_EQ(prints(run_inspector({"--script", "--format", "sarif", moved}).out), before);
  EXPECT_EQ(std::set<std::string>(before.begin(), before.end()).size(), before.size());

  // Checkstyle and GitHub's workflow commands: the same findings, errors first for GitHub.
  const Outcome checkstyle = run_inspector({"--script", "--check", "--format", "checkstyle", file});
  EXPECT_TRUE(checkstyle.out.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<checkstyle")) << checkstyle.out;
  EXPECT_NE(checkstyle.out.find("<error line=\"12\" column=\"20\" severity=\"error\" message=\"error: the argument "
                                "&apos;--offline&apos; cannot be used with &apos;--all&apos;&#10;&#10;Usage: "),
            std::string::npos)
      << checkstyle.out;
  EXPECT_TRUE(checkstyle.out.ends_with("</file>\n</checkstyle>\n"));
  const Outcome github = run_inspector({"--script", "--check", "--format", "github", file});
  const auto lines = lines_of(github.out);
  ASSERT_EQ(lines.size(), 4U) << github.out;
  EXPECT_TRUE(
      lines[0].starts_with("::error file=" + file +
                           ",line=12,col=20,title=QP001 refused-call::error: the argument '--offline' cannot be "
                           "used with '--all'%0A%0AUsage: quib list [OPTIONS]%0A"))
      << lines[0];
  EXPECT_TRUE(lines[1].starts_with("::error ")) << lines[1];
  EXPECT_TRUE(lines[2].starts_with("::warning ")) << lines[2];
  EXPECT_TRUE(lines[3].starts_with("::notice ")) << lines[3];
  EXPECT_EQ(github.err, "");  // standard error holds nothing but with gcc's summary
}

TEST(InspectorScriptTest, CommentsSilenceAndMisreadScriptsFail) {
  struct Row {
    std::string_view name;
    std::string script;
    std::vector<std::string> args;
    int status;
    std::string err_has;
  };
  const std::vector<Row> rows = {
      {"a refused call, silenced on its line",
       "quib sned lead  # quib-parse disable=QP001\n",
       {"--check"},
       0,
       "0 refused, 0 not checkable, 0 unreadable, 0 warned, 0 deprecated, 0 hidden, 1 silenced"},
      {"silenced by name on the line before",
       "# quib-parse disable=swallowed-option,refused-call\nquib new-alarm "
       "me 10m hi --message-file f\n",
       {"--strict"},
       0,
       "0 warned, 0 deprecated, 0 hidden, 1 silenced"},
      {"on a continued line of the call",
       "quib new-alarm me 10m hi \\\n  --message-file f  # quib-parse disable=QP004\n\nquib new-alarm me 10m hi "
       "--message-file f\n",
       {"--check"},
       0,
       "1 warned, 0 deprecated, 0 hidden, 1 silenced"},
      {"another rule silences nothing", "quib sned lead # quib-parse disable=QP004\n", {"--check"}, 1, "1 refused"},
      {"two lines above is too far", "# quib-parse disable=QP001\n\nquib sned lead\n", {"--check"}, 1, "1 refused"},
      {"CR LF line ends fail", "quib whoami\r\n", {"--check"}, 1, "1 misread by a shell"},
      {"a NUL byte fails", std::string("quib whoami \0\n", 14), {"--check"}, 1, "1 misread by a shell"},
      {"a call the check cannot see passes --check", "$CMD send lead\n", {"--check"}, 0, "0 hidden, 1 not seen"},
      {"and fails --strict", "$CMD send lead\n", {"--strict"}, 1, "1 not seen"},
      {"a call through a variable is checked", "Q=quib\n$Q sned lead\n", {"--check"}, 1, "1 call found: 1 refused"},
      {"braces make the words bash runs", "quib send {lead,waffle} ci-bot\n", {"--check"}, 1, "1 refused"},
      {"xargs' words are not judged", "printf 'a\\n' | xargs quib send lead\n", {"--check"}, 0, "0 refused"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> args{"--script"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    args.emplace_back("-");
    const Outcome run = run_inspector(args, row.script);
    EXPECT_EQ(run.status, row.status) << run.out << run.err;
    EXPECT_NE(run.err.find(row.err_has), std::string::npos) << run.err;
  }
}

TEST(InspectorScriptTest, AnswersKeepTheScriptsOrderPastManyFindings) {
  // Calls, parts no shell reads and calls the check cannot see, interleaved over more
  // findings than the check judges at once: every line answered once, in order.
  constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kinds{{
      {"quib send lead", "record"},
      {")", "unreadable"},
      {"$TOOL run", "unseen"},
      {"quib sned lead", "refusal"},
  }};
  constexpr std::size_t lines = 150;
  std::string script;
  for (std::size_t i = 0; i < lines; ++i) {
    script += kinds[i % kinds.size()].first;
    script += '\n';
  }
  const Outcome json = run_inspector({"--script", "--format", "json", "-"}, script);
  const auto objects = lines_of(json.out);
  ASSERT_EQ(objects.size(), lines + 1) << json.err;  // and the summary
  for (std::size_t i = 0; i < lines; ++i) {
    SCOPED_TRACE(i + 1);
    const auto answer = ordered_json::parse(objects[i]);
    EXPECT_EQ(answer.at("line"), i + 1);
    EXPECT_EQ(answer.at("outcome"), kinds[i % kinds.size()].second);
  }
  const Outcome gcc = run_inspector({"--script", "-"}, script);
  std::size_t line = 0;
  for (const std::string& answer : lines_of(gcc.out)) {
    if (answer.starts_with("  ") || answer.empty() || !answer.starts_with("-:")) continue;  // a refusal's own lines
    const std::size_t number = std::stoul(answer.substr(2));
    EXPECT_GE(number, line) << answer;
    line = number;
  }
  EXPECT_EQ(line, lines);
}

TEST(InspectorScriptTest, EndlessInputEndsWithOneAnswer) {
  const Outcome zero = run_inspector({"--script", "--check", "/dev/zero"});
  EXPECT_EQ(zero.status, 3);
  EXPECT_EQ(zero.out,
            "/dev/zero: BadInput: cannot read the file: it holds more than 16 MiB, the most a script may hold "
            "to be checked\n");
  std::string big;
  while (big.size() <= (std::size_t{16} << 20)) big += "quib send lead\n";
  const Outcome piped = run_inspector({"--script", "--format", "json", "-"}, big);
  EXPECT_EQ(piped.status, 3);
  const auto objects = lines_of(piped.out);
  ASSERT_EQ(objects.size(), 2U);
  EXPECT_EQ(ordered_json::parse(objects[0]).at("rule"), "QP009");
  EXPECT_EQ(ordered_json::parse(objects[1]).at("status"), 3);
  // The same bytes as a file: a few bytes past the limit, read in the file's last chunk.
  const ScratchFolder folder("quib-parse-past-the-limit");
  const Outcome file = run_inspector({"--script", "--check", folder.write("big.sh", big)});
  EXPECT_EQ(file.status, 3) << file.err;
  EXPECT_NE(file.out.find("it holds more than 16 MiB"), std::string::npos) << file.out;
}

TEST(InspectorScriptTest, StandInTakesStandardInputAsQuibWould) {
  // A hook's own test, as its author writes it: bash runs the hook with the stand-in first
  // on PATH, under `set -euo pipefail`.
  const ScratchFolder folder("quib-parse-stand-in-input");
  const std::string bin = folder.path("bin");
  std::filesystem::create_directories(bin);
  const std::string quib =
      folder.write("bin/quib", "#!/bin/sh\nexec '" + std::string(QUIB_PARSE_PATH) + "' --stand-in -- \"$@\"\n");
  std::filesystem::permissions(quib, std::filesystem::perms::owner_all);
  const std::string log = folder.path("calls.log");
  const std::string hook =
      "set -euo pipefail\n"
      "{ sleep 0.3; echo body; } | quib live commune w\n"  // a slow writer: read to its end
      "seq 1 200000 | quib live commune w\n"               // more than a pipe holds
      "seq 1 200000 | quib hook-check\n"                   // a hook's payload
      "seq 1 200000 | quib new-alarm me 10m\n"             // an alarm's message from input
      "n=0; while read -r line; do quib send lead \"$line\"; n=$((n + 1)); done < <(seq 1 50); echo \"$n\"\n"
      "seq 1 200000 | quib send lead x || echo \"send: $?\"\n"  // quib reads nothing for it
      "quib new-alarm me 10m check --message-file f\n"
      "echo done\n";
  const std::string script = folder.write("hook.sh", hook);
  const Outcome run =
      run_program("/usr/bin/env", {"PATH=" + bin + ":/usr/bin:/bin", "QUIB_PARSE_LOG=" + log, "/bin/bash", script});
  EXPECT_EQ(run.status, 0) << run.err;
  // Every line of the loop reached a call; seq, whose reader never read, got SIGPIPE.
  EXPECT_EQ(run.out, "50\nsend: 141\ndone\n") << run.err;

  // The log read back says what --script says of the same calls: the swallowed option.
  std::ifstream in(log, std::ios::binary);
  const std::string logged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const Outcome batch = run_inspector({"--batch", "--check"}, logged);
  EXPECT_EQ(batch.status, 0) << batch.out;
  const auto answers = lines_of(batch.out);
  ASSERT_FALSE(answers.empty());
  EXPECT_TRUE(answers.back().starts_with("56: warning: '--message-file' is taken as a word of [MESSAGE]..."))
      << batch.out;
  const Outcome script_check = run_inspector({"--script", script});
  EXPECT_NE(script_check.out.find(":8:29: warning: '--message-file' is taken as a word of [MESSAGE]..."),
            std::string::npos)
      << script_check.out;
  const Outcome json = run_inspector({"--batch", "--json"}, logged);
  const auto last = ordered_json::parse(lines_of(json.out).back());
  EXPECT_EQ(last.at("warnings").size(), 1U);
}

TEST(InspectorScriptTest, MisusedOptionsAreTheInspectorsToRefuse) {
  struct Row {
    std::vector<std::string> args;
    std::string_view err_has;
  };
  const std::vector<Row> rows = {
      {{"--script"}, "needs a FILE"},
      {{"--script", "--shell", "x.sh"}, "not provided:\n  --batch\n"},
      {{"--script", "--batch"}, "cannot be used with"},
      {{"--strict", "setup", "A"}, "required arguments were not provided:\n  --script"},
      {{"--stand-in", "--json", "setup", "A"}, "cannot be used with '--stand-in'"},
      {{"--script", "--format", "html", "x.sh"},
       "invalid value 'html' for '--format <FORMAT>': expected gcc, json, sarif, checkstyle or github"},
      {{"--format", "sarif", "setup", "A"}, "not provided:\n  --script"},
      {{"--script", "--json", "--format", "sarif", "x.sh"}, "cannot be used with '--json'"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.args.front());
    const Outcome run = run_inspector(row.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(row.err_has), std::string::npos) << run.err;
  }
}

TEST(InspectorScriptTest, StandInAnswersAsQuibAndLogsWhatABatchReadsBack) {
  const ScratchFolder folder("quib-parse-stand-in");
  const std::string log = folder.path("calls.log");
  ASSERT_EQ(::setenv("QUIB_PARSE_LOG", log.c_str(), 1), 0);  // NOLINT(concurrency-mt-unsafe): one thread
  const Outcome record = run_inspector({"--stand-in", "--", "live", "start", "w 1", "--period", "60"});
  const Outcome refused = run_inspector({"--stand-in", "--", "live", "start", "w", "--period", "soon"});
  const Outcome deprecated = run_inspector({"--stand-in", "--", "reply", "bob"});
  const Outcome help = run_inspector({"--stand-in", "--", "setup", "--help"});
  ASSERT_EQ(::unsetenv("QUIB_PARSE_LOG"), 0);  // NOLINT(concurrency-mt-unsafe): one thread
  EXPECT_EQ(record.status, 0);
  EXPECT_EQ(record.out, "");  // nothing carried out, nothing said
  EXPECT_EQ(record.err, "");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_TRUE(refused.err.starts_with("error: invalid value 'soon' for '--period <PERIOD>'")) << refused.err;
  EXPECT_EQ(deprecated.status, 0);
  EXPECT_EQ(deprecated.err, "warning: 'quib reply' is deprecated; use 'quib send --reply-to' instead\n");
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Register a perch")) << help.out;

  std::ifstream in(log, std::ios::binary);
  const std::string logged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto lines = lines_of(logged);
  ASSERT_EQ(lines.size(), 4U) << logged;
  const auto first = ordered_json::parse(lines[0]);
  EXPECT_EQ(first.at("call"), ordered_json::parse(R"(["live","start","w 1","--period","60"])"));
  EXPECT_EQ(first.at("record").at("command").at("period"), 60);
  EXPECT_EQ(ordered_json::parse(lines[1]).at("kind"), "ValueValidation");
  // The log is a batch: each line answered as the call's words.
  const Outcome batch = run_inspector({"--batch", "--check"}, logged);
  EXPECT_EQ(batch.status, 1);
  const auto answers = lines_of(batch.out);
  ASSERT_EQ(answers.size(), 5U) << batch.out;  // the deprecated call adds its note line
  EXPECT_EQ(answers[0], R"(1: Live { command: Start { id: "w 1", period: Some(60) } })");
  EXPECT_TRUE(answers[1].starts_with("2: ValueValidation: ")) << answers[1];
  EXPECT_EQ(batch.err,
            "quib-parse: 4 lines read, 4 answered: 1 refused, 0 unreadable, 0 depending on the shell's expansion, 1 "
            "deprecated, 1 hidden\n");
}

}  // namespace
