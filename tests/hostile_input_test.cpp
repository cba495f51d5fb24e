// Input that is not friendly, through every writer that shows it: each control character
// a caller can slip into a word, a line, a script, a file name or a snapshot comes out as
// visible text, never raw, from quib, every mode of quib-parse and quib-gen's reports and
// messages; JSON stays JSON and gives the input back.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "test_process.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Words = std::vector<std::string>;

/// The controls a caller can hand over: ESC, BEL, CR, BS, DEL, U+009B (the one-character
/// CSI), and NUL where one can arrive (a line, a file: never in an argument).
struct Control {
  std::string_view name;
  std::string bytes;
  bool in_arguments = true;
};
const std::vector<Control> controls = {
    {"ESC", "\x1b]0;PWNED\a\x1b[2J"},
    {"BEL", "\a"},
    {"CR", "\rforged"},
    {"BS", "\b\b\b"},
    {"DEL", "\x7f"},
    {"CSI",
     "\xc2\x9b"
     "2J"},
    {"NUL", std::string(1, '\0'), false},
};

struct Ran {
  std::string out;
  std::string err;
  int status = -1;
};

/// Runs `argv` with `input` on standard input (in a file), standard output and error each
/// read back, and `env` added to this process's environment.
Ran run(const Words& argv, std::string_view input = {}, const Words& env = {}) {
  static int serial = 0;
  const fs::path dir = fs::temp_directory_path() / ("quib-hostile-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string stem = (dir / std::to_string(++serial)).string();
  std::ofstream(stem + ".in", std::ios::binary) << input;
  std::vector<std::string> vars(env);
  for (std::string& v : test_process::this_environment()) vars.push_back(std::move(v));
  vars.emplace_back("ASAN_OPTIONS=detect_leaks=0");  // the tools' own tests check leaks
  const test_process::Finished finished =
      test_process::run({.argv = argv, .env = vars, .in = test_process::In::File, .input_file = stem + ".in"});
  return {finished.out, finished.err, finished.status};
}

/// The first raw control in `text` but the line feeds that end its lines and, where
/// `styled`, the styles the program writes itself (`ESC [ digits ; m`); empty for none.
std::string raw_control(std::string_view text, bool styled = false) {
  std::string plain(text);
  if (styled) plain = std::regex_replace(plain, std::regex("\x1b\\[[0-9;]*m"), "");
  for (std::size_t i = 0; i < plain.size(); ++i) {
    const auto byte = static_cast<unsigned char>(plain[i]);
    const bool c0 = byte < 0x20 && byte != '\n';
    const bool c1 = byte == 0xC2 && i + 1 < plain.size() && static_cast<unsigned char>(plain[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(plain[i + 1]) < 0xA0;
    if (c0 || byte == 0x7F || c1) {
      return "byte " + std::to_string(byte) + " at " + std::to_string(i) + " of: " + plain.substr(0, 300);
    }
  }
  return {};
}

void expect_no_raw_control(const Ran& ran, bool styled = false) {
  EXPECT_EQ(raw_control(ran.out, styled), "") << "standard output";
  EXPECT_EQ(raw_control(ran.err, styled), "") << "standard error";
}

/// `text` as a JSON string, with its controls escaped as JSON escapes them.
std::string json_string(std::string_view text) { return Json(std::string(text)).dump(); }

const fs::path work = fs::temp_directory_path() / ("quib-hostile-work-" + std::to_string(::getpid()));

// quib's refusals, and quib-parse in single mode, with --json, as a stand-in (its log a
// batch reads back) and in --color's error: words given as arguments.
TEST(HostileInput, ArgumentsComeOutAsTextFromEveryWriter) {
  fs::create_directories(work);
  for (const Control& control : controls) {
    if (!control.in_arguments) continue;
    SCOPED_TRACE(control.name);
    const std::string word = "x" + control.bytes + "y";
    const std::vector<Words> plain_runs = {
        {QUIB_EXAMPLE_PATH, word},
        {QUIB_EXAMPLE_PATH, "--" + word},
        {QUIB_EXAMPLE_PATH, "send", "a", "b", word},
        {QUIB_EXAMPLE_PATH, "live", "start", "w", "--period", word},
        {QUIB_PARSE_PATH, word},
        {QUIB_PARSE_PATH, "send", word},
        {QUIB_PARSE_PATH, "--color", word, "send", "x"},
        {QUIB_PARSE_PATH, "--stand-in", word},
        {QUIB_PARSE_PATH, "--stand-in", "send", word},
        {QUIB_GEN_PATH, "--color", word, "bash"},
        {QUIB_GEN_PATH, "man", "--program", word, work.string()},
        {QUIB_GEN_PATH, "compat", word, word},
        {QUIB_GEN_PATH, "release-check", work.string(), "--release", word},
    };
    for (const Words& argv : plain_runs) {
      SCOPED_TRACE(argv[1]);
      const Ran ran = run(argv);
      expect_no_raw_control(ran);
      // Styled, only the program's own styles are escape sequences.
      expect_no_raw_control(run(argv, {}, {"CLICOLOR_FORCE=1"}), true);
    }
    // JSON answers parse, and give the word back.
    const Ran refused = run({QUIB_PARSE_PATH, "--json", word});
    expect_no_raw_control(refused);
    EXPECT_EQ(Json::parse(refused.out).at("word"), word);
    const Ran record = run({QUIB_PARSE_PATH, "--json", "send", word});
    expect_no_raw_control(record);
    EXPECT_EQ(Json::parse(record.out).at("record").at("target"), word);
    const fs::path log = work / "calls.log";
    fs::remove(log);
    expect_no_raw_control(run({QUIB_PARSE_PATH, "--stand-in", "send", word}, {}, {"QUIB_PARSE_LOG=" + log.string()}));
    std::ifstream in(log, std::ios::binary);
    const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(raw_control(line), "");
    EXPECT_EQ(Json::parse(line).at("call"), Json::array({"send", word}));
  }
}

// A batch's lines (JSON arrays, shell lines), a script's calls and its file's name.
TEST(HostileInput, LinesAndScriptsComeOutAsTextFromEveryWriter) {
  fs::create_directories(work);
  for (const Control& control : controls) {
    SCOPED_TRACE(control.name);
    const std::string word = "x" + control.bytes + "y";
    const std::string json_line = "[\"nosuch\"," + json_string(word) + "]\n[\"send\"," + json_string(word) + "]\n";
    const std::string raw_line = "[\"send\",\"" + word + "\"]\n";  // the control raw in the line
    for (const Words& options : {Words{"--batch"}, Words{"--batch", "--json"}}) {
      SCOPED_TRACE(options.back());
      Words argv{QUIB_PARSE_PATH};
      argv.insert(argv.end(), options.begin(), options.end());
      const Ran ran = run(argv, json_line + raw_line);
      expect_no_raw_control(ran);
      if (options.back() == "--json") {
        std::istringstream lines(ran.out);
        std::string line;
        std::getline(lines, line);
        EXPECT_EQ(Json::parse(line).at("word"), "nosuch");
        std::getline(lines, line);
        EXPECT_EQ(Json::parse(line).at("record").at("target"), word);
        // JSON takes DEL and C1 raw in a string, but no C0 character.
        std::getline(lines, line);
        const Json raw = Json::parse(line);
        if (raw.at("ok") == true) {
          EXPECT_EQ(raw.at("record").at("target"), word);
        } else {
          EXPECT_EQ(raw.at("kind"), "BadInput");
        }
      }
    }
    expect_no_raw_control(run({QUIB_PARSE_PATH, "--batch", "--shell"},
                              "quib nosuch" + word + "\nquib send '" + word + "'\nquib send $X" + word + "\n"));

    // A script whose calls hold the control, under a name that holds it too (a name
    // cannot hold NUL).
    const std::string name = control.in_arguments ? "hook" + control.bytes + ".sh" : "hook.sh";
    const fs::path script = work / name;
    std::ofstream(script, std::ios::binary)
        << "quib 'nosuch" << word << "'\nquib send \"" << word << "\"\nquib send --reply-to \"$R" << word << "\" x\n";
    for (const std::string_view format : {"gcc", "json", "sarif", "checkstyle", "github"}) {
      SCOPED_TRACE(format);
      const Ran ran = run({QUIB_PARSE_PATH, "--script", "--format", std::string(format), script.string()});
      expect_no_raw_control(ran);
      if (format == "json") {
        std::istringstream lines(ran.out);
        for (std::string line; std::getline(lines, line);) EXPECT_TRUE(Json::accept(line)) << line;
      } else if (format == "sarif") {
        EXPECT_TRUE(Json::accept(ran.out)) << ran.out;
      }
    }
    expect_no_raw_control(run({QUIB_PARSE_PATH, "--script", (work / ("absent" + name)).string()}));
    fs::remove(script);
  }
}

// quib-gen's reports and messages of snapshots whose words hold the control.
TEST(HostileInput, SnapshotsComeOutAsTextFromQuibGen) {
  fs::create_directories(work);
  const Ran written = run({QUIB_GEN_PATH, "snapshot"});
  ASSERT_EQ(written.status, 0);
  const fs::path before = work / "before.json";
  std::ofstream(before, std::ios::binary) << written.out;
  for (const Control& control : controls) {
    SCOPED_TRACE(control.name);
    Json changed = Json::parse(written.out);
    // A command's word must stand as a tool's name: the texts and the version are free.
    changed.at("root").at("version") = "9.9.9" + control.bytes;
    Json& first = changed.at("root").at("subcommands").at(0);
    first.at("about") = "about " + control.bytes;
    first.at("args").at(0).at("help") = "help " + control.bytes;
    const fs::path after = work / "after.json";
    std::ofstream(after, std::ios::binary) << changed.dump();
    for (const Words& argv :
         std::vector<Words>{{QUIB_GEN_PATH, "compat", before.string(), after.string()},
                            {QUIB_GEN_PATH, "compat", after.string(), before.string()},
                            {QUIB_GEN_PATH, "changelog", before.string(), after.string()},
                            {QUIB_GEN_PATH, "changelog", before.string(), after.string(), "--debian"}}) {
      SCOPED_TRACE(argv[1]);
      const Ran ran = run(argv);
      EXPECT_NE(ran.out, "");
      expect_no_raw_control(ran);
    }
    // A snapshot that is refused says so without the control, wherever it stands.
    Json refused = Json::parse(written.out);
    refused.at("root")["unknown" + control.bytes] = 1;
    std::ofstream(after, std::ios::binary) << refused.dump();
    const Ran ran = run({QUIB_GEN_PATH, "compat", before.string(), after.string()});
    EXPECT_EQ(ran.status, 1);
    expect_no_raw_control(ran);
  }
  fs::remove_all(work);
}

}  // namespace
