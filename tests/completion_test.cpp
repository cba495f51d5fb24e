// The completion scripts in the real shells, each asking the program itself (the worked
// example `quib`, the project's tools, and the test's own `odd`). One table of command
// lines, each completed with the cursor at its end, and the exact set of words offered,
// checked in bash (the function called as bash calls it, and loaded by bash-completion
// from the installed place), in fish (`complete -C`, found through XDG_DATA_DIRS) and in
// an interactive zsh driven through a pseudo-terminal with Tab pressed. The odd tree's
// texts and its source's values show that nothing breaks a script or runs; a program
// that fails or answers in another format offers nothing. A second table is typed into
// each real shell with one Tab (tab_driver.zsh): what then stands on the line, for values
// holding bash's word-break characters and for programs of odd names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <quib/cli/grammar.h>
#include <quib/cmdline/command.h>
#include <quib/cmdline/complete.h>
#include <quib/cmdline/completion_script.h>
#include "completion/odd_tree.h"
#include "test_process.h"
#include "value_sources.h"

namespace {

namespace fs = std::filesystem;

using odd::awkward_about;
constexpr std::string_view awkward_help_shown = R"(Into $HOME; rm -rf "x" `touch pwned` 'q' \ {1..3})";

using Words = std::vector<std::string>;

Words joined(Words a, const Words& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Words quib_words() {
  return {"setup",     "poll",      "send",           "ring",
          "list",      "whoami",    "stop",           "cleanup-session",
          "gsd-setup", "reboot",    "session-resume", "plugin-session-start",
          "live",      "new-alarm", "list-working",   "doctor"};
}
Words live_words() {
  return {"start",        "stop",           "list",         "commune",
          "pulse-wait",   "list-psyches",   "context-save", "psyche-download",
          "clear-psyche", "suppress-drift", "revive",       "boot-spine",
          "signoff",      "amend-signoff",  "fork",         "pick-spec"};
}
Words cwd_files() { return {"My Doc.txt", "My Docs.txt", "alarm.md", "notes.txt"}; }
Words perch_ids() { return {"alpha", "bravo"}; }
/// The awkward source's values, without those the parser reads as an option when they stand alone.
Words awkward_words() {
  Words words = odd::awkward_values();
  words.erase(std::remove(words.begin(), words.end(), "-lead"), words.end());
  return words;
}

/// One command line, completed with the cursor at its end, and what every shell offers.
struct Case {
  std::string line;
  Words offered;
};

const std::vector<Case>& cases() {
  static const std::vector<Case> table{
      // Command words at each level, and `help`.
      {"quib ", joined(quib_words(), {"help"})},
      {"quib li", {"list", "list-working", "live"}},
      {"quib live ", joined(live_words(), {"help"})},
      {"quib live st", {"start", "stop"}},
      {"quib nosuch ", {}},
      // After `help`: the command words of the level named so far.
      {"quib help ", quib_words()},
      {"quib help li", {"list", "list-working", "live"}},
      {"quib help live st", {"start", "stop"}},
      // Options: not again once given, nor when in conflict with one given (either way).
      {"quib list --all --", {"--here", "--verbose", "--help"}},
      {"quib list --offline --", {"--here", "--verbose", "--help"}},
      {"quib live list --all -", {"--here", "--verbose", "--help", "-h"}},
      {"quib poll A --once --timeout 5 --",
       {"--setup", "--live", "--psyche", "--session-id", "--pulse-interval", "--help"}},
      {"quib live signoff -", {"--message", "-m", "--help", "-h"}},
      {"quib live signoff -m hi -", {"--help", "-h"}},
      // The version flags only where a version is declared: the root.
      {"quib -", {"-h", "--help", "-V", "--version"}},
      {"quib live -", {"-h", "--help"}},
      {"quib list --v", {"--verbose"}},
      // After a finished `--`, no options; the word typed may itself be `--`.
      {"quib list -- ", {}},
      {"quib list -- --", {}},
      // A trailing list takes every word after its first one, hyphen words too.
      {"quib new-alarm A B msg --", {}},
      // Hidden commands and aliases: never offered, but typed in full they complete.
      {"quib hook", {}},
      {"quib as", {}},
      {"quib _echo-commune --", {"--force", "--forward-to-self", "--help"}},
      {"quib deliver T --", {"--reply-to", "--deferred", "--help"}},
      {"quib ask T --", {"--help"}},
      // Values: a path completes file names, a text or a number nothing at all.
      {"quib new-alarm A B --message-file ", cwd_files()},
      {"quib new-alarm A B --message-file n", {"notes.txt"}},
      // A value joined to its option by "=" (fish offers the whole word, "--name=" included).
      {"quib new-alarm A B --message-file=n", {"notes.txt"}},
      {"quib poll A --session-id=", {}},
      {"quib poll A --session-id ", {}},
      {"quib poll A --timeout ", {}},
      {"quib poll ", {}},
      {"quib new-alarm A ", {}},
      // The awkward tree: a path positional after a text one ("12:30" is one word in
      // every shell, though bash splits it at the colon), and a path option.
      {"odd ", {"copy", "long", "pick", "help"}},
      {"odd copy ", {}},
      {"odd copy 12:30 ", cwd_files()},
      {"odd copy 12:30 notes.txt ", {}},
      {"odd copy --into ", cwd_files()},
      {"odd copy --into=", cwd_files()},
      {"odd copy -", {"--into", "--note", "-n", "--dry-run", "--help", "-h"}},
      {"odd copy -n x --", {"--into", "--dry-run", "--help"}},
      // A repeatable option given: still offered, and what was given before stays out.
      {"odd long --tag x -", {"--tag", "--name", "--help", "-h"}},
      {"odd long --name n --tag x --", {"--tag", "--help"}},
      {"odd long --tag x --tag y --name n --", {"--tag", "--help"}},
      // The project's own tools, from their own trees.
      {"quib-gen m", {"man", "markdown"}},
      {"quib-gen b", {"bash"}},
      {"quib-gen -", {"--color", "-h", "--help", "-V", "--version"}},
      {"quib-gen --color never f", {"fish"}},
      {"quib-gen man --p", {"--program"}},
      {"quib-gen man --program quib-parse ", cwd_files()},
      // Their allowed values, and only those.
      {"quib-gen --color ", {"auto", "always", "never"}},
      {"quib-gen man --program quib-", {"quib-parse", "quib-gen"}},
      {"quib-gen bash --program ", {}},
      {"quib-parse -",
       {"--json", "--batch", "--shell", "--check", "--script", "--strict", "--stand-in", "--format", "--color", "-h",
        "--help", "-V", "--version"}},
      {"quib-parse --json --b", {"--batch"}},
      // Words the user quoted are read without their quotes.
      {"quib 'live' st", {"start", "stop"}},
      {"quib \"live\" stop -", {"--all", "--help", "-h"}},
      {"quib new-alarm a b --message-file My", {"My Doc.txt", "My Docs.txt"}},
      {"quib new-alarm a b --message-file My\\ Doc", {"My Doc.txt", "My Docs.txt"}},
      {"quib new-alarm a b --message-file 'My Docs", {"My Docs.txt"}},
      // Values only the program knows: the perch ids of its source.
      {"quib send ", perch_ids()},
      {"quib live stop b", {"bravo"}},
      {"quib deliver -- ", perch_ids()},
      {"quib setup ", {}},
      // Awkward values, each one word, wherever a value may stand.
      {"odd pick ", awkward_words()},
      {"odd pick -- ", odd::awkward_values()},
      {"odd pick x --as ", awkward_words()},
      {"odd pick x --as=", odd::awkward_values()},
      {"odd pick x -a ", awkward_words()},
      {"odd pick 'a b' \"c\" ", {}},
      {"odd pick 'a b' --as ", awkward_words()},
      // A program that fails, or answers in another format, offers nothing.
      {"gone ", {}},
      {"junk ", {}},
  };
  return table;
}

/// A word that zsh and fish show with a description, and a short name shown beside it.
struct Described {
  std::string_view line;
  std::string_view word;
  std::string_view description;
  std::string_view beside;
};

constexpr std::array<Described, 6> descriptions{{
    {"quib li", "list-working", "List active working perches", ""},
    {"quib live ", "list", "List live agents", ""},  // the first sentence only
    {"quib live signoff -", "--message", "Optional final commune message bundled with signoff", "-m"},
    {"odd ", "copy", awkward_about, ""},
    {"odd ", "long", "This about text runs on well past the width of a menu...", ""},
    {"odd copy -", "--into", awkward_help_shown, ""},
}};

/// A line typed into a real shell with Tab pressed once, and what then stands on the
/// line: its words as the shell reads them, and whether a space follows the last.
struct Landing {
  std::string typed;
  Words words;
  bool space = true;
  /// The program's name is typed quoted: bash-completion's loader looks for a script by
  /// the word as typed, so only a script already sourced completes such a line.
  bool quoted_name = false;
};

const std::vector<Landing>& landings() {
  static const std::vector<Landing> table{
      // Values holding a character at which bash may break the word, after a partial word
      // that ends at such a character, bare, quoted or joined to the option.
      {"odd pick --mark c@", {"odd", "pick", "--mark", "c@rol"}},
      {"odd pick --mark k=v@", {"odd", "pick", "--mark", "k=v@h"}},
      {"odd pick --mark k=", {"odd", "pick", "--mark", "k=v@h"}},
      {"odd pick --mark t12:", {"odd", "pick", "--mark", "t12:30"}},
      {"odd pick --mark a\\>", {"odd", "pick", "--mark", "a>b"}},
      {"odd pick --mark 'a>", {"odd", "pick", "--mark", "a>b"}},
      {"odd pick --mark f\\(", {"odd", "pick", "--mark", "f(x)"}},
      {"odd pick --mark \"f(", {"odd", "pick", "--mark", "f(x)"}},
      {"odd pick --mark two\\ ", {"odd", "pick", "--mark", "two words"}},
      {"odd pick --mark cos", {"odd", "pick", "--mark", "cost $HOME"}},
      {"odd pick --mark 'k=v@", {"odd", "pick", "--mark", "k=v@h"}},
      {"odd pick --mark \"t12:", {"odd", "pick", "--mark", "t12:30"}},
      {"odd pick --mark=c@", {"odd", "pick", "--mark=c@rol"}},
      {"odd pick --mark=k=v@", {"odd", "pick", "--mark=k=v@h"}},
      {"odd pick --mark=\"t12:", {"odd", "pick", "--mark=t12:30"}},
      // A value whose source asks for no space after it.
      {"odd pick --mark op", {"odd", "pick", "--mark", "open"}, false},
      // The scripts written for programs of odd names, completing through them.
      {"'my prog' pick tw", {"my prog", "pick", "two words"}, true, true},
      {"\"my prog\" pick tw", {"my prog", "pick", "two words"}, true, true},
      {"my\\ prog pick tw", {"my prog", "pick", "two words"}, true, true},
      {"\"it's\" pick tw", {"it's", "pick", "two words"}, true, true},
      {"it\\'s pick tw", {"it's", "pick", "two words"}, true, true},
      {"-prog pick tw", {"-prog", "pick", "two words"}},
      {"grüße pick tw", {"grüße", "pick", "two words"}},
      {"7zip pick tw", {"7zip", "pick", "two words"}},
  };
  return table;
}

/// A line typed into nushell, elvish or xonsh with Tab pressed once, and what then stands
/// on the line, as that shell reads it. What is typed means the same in the three shells
/// (bare words, single quotes, double quotes without escapes); `shells` names those that
/// take the row ('n' nushell, 'e' elvish, 'x' xonsh): how a program of an odd name is
/// typed differs.
struct Elsewhere {
  std::string typed;
  Words words;
  bool space = true;
  std::string_view shells = "nex";
};

const std::vector<Elsewhere>& elsewhere_landings() {
  static const std::vector<Elsewhere> table{
      // Commands, options, files: the words of the odd tree.
      {"odd co", {"odd", "copy"}},
      {"odd copy --dr", {"odd", "copy", "--dry-run"}},
      {"odd copy 12:30 no", {"odd", "copy", "12:30", "notes.txt"}},
      {"odd copy --into=no", {"odd", "copy", "--into=notes.txt"}},
      {"odd copy --into 'My Doc.", {"odd", "copy", "--into", "My Doc.txt"}},
      // Values holding what bash breaks words at, bare, quoted, or joined to the option.
      {"odd pick --mark c@", {"odd", "pick", "--mark", "c@rol"}},
      {"odd pick --mark k=v@", {"odd", "pick", "--mark", "k=v@h"}},
      {"odd pick --mark k=", {"odd", "pick", "--mark", "k=v@h"}},
      {"odd pick --mark t12:", {"odd", "pick", "--mark", "t12:30"}},
      {"odd pick --mark 'a>", {"odd", "pick", "--mark", "a>b"}},
      {"odd pick --mark 'f(", {"odd", "pick", "--mark", "f(x)"}},
      {"odd pick --mark \"f(", {"odd", "pick", "--mark", "f(x)"}},
      {"odd pick --mark tw", {"odd", "pick", "--mark", "two words"}},
      {"odd pick --mark 'k=v@", {"odd", "pick", "--mark", "k=v@h"}},
      {"odd pick --mark \"t12:", {"odd", "pick", "--mark", "t12:30"}},
      {"odd pick --mark=c@", {"odd", "pick", "--mark=c@rol"}},
      {"odd pick --mark=k=v@", {"odd", "pick", "--mark=k=v@h"}},
      // A value whose source asks for no space after it.
      {"odd pick --mark op", {"odd", "pick", "--mark", "open"}, false},
      // Values each of these shells would split, expand or run if they stood bare.
      {"odd pick it", {"odd", "pick", "it's"}},
      {"odd pick sa", {"odd", "pick", "say \"hi\""}},
      {"odd pick --mark cos", {"odd", "pick", "--mark", "cost $HOME"}},
      // xonsh reads a "$" at the cursor as the start of a variable even in quotes.
      {"odd pick '$(", {"odd", "pick", "$(touch pwned)"}, true, "ne"},
      {"odd pick '`", {"odd", "pick", "`touch pwned`"}},
      {"odd pick st", {"odd", "pick", "star*"}},
      {"odd pick Gr", {"odd", "pick", "Grüße"}},
      {"odd pick -- -", {"odd", "pick", "--", "-lead"}},
      // Programs of odd names, typed as each shell calls them.
      {"^'my prog' pick tw", {"my prog", "pick", "two words"}, true, "n"},
      {"'my prog' pick tw", {"my prog", "pick", "two words"}, true, "e"},
      {"\"it's\" pick tw", {"it's", "pick", "two words"}, true, "e"},
      {"grüße pick tw", {"grüße", "pick", "two words"}},
      {"7zip pick tw", {"7zip", "pick", "two words"}},
  };
  return table;
}

/// The words of a command line as bash, zsh and fish read those of the landing table: split
/// at blanks outside quotes, the quotes and backslashes removed.
Words shell_words(std::string_view line) {
  Words words;
  std::string word;
  bool in_word = false;
  char quote = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quote != 0) {
      if (c == quote) {
        quote = 0;
      } else if (c == '\\' && quote == '"' && i + 1 < line.size()) {
        word += line[++i];
      } else {
        word += c;
      }
    } else if (c == ' ') {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
    } else {
      in_word = true;
      if (c == '\'' || c == '"') {
        quote = c;
      } else if (c == '\\' && i + 1 < line.size()) {
        word += line[++i];
      } else {
        word += c;
      }
    }
  }
  if (in_word) words.push_back(word);
  return words;
}

/// What a shell offered for one line: the words, their descriptions where the shell
/// printed them, and (zsh) the screen after Tab.
struct Offer {
  Words words;
  std::map<std::string, std::string> described;
  Words screen;
};

/// The rows of text a terminal stream draws: a row ends at a line break, a carriage
/// return, or a control sequence that moves the cursor or erases (zsh pads a menu row and
/// then moves up to redraw the prompt); other control sequences are dropped.
Words screen_rows(std::string_view raw) {
  Words rows(1);
  const auto end_row = [&rows] {
    while (!rows.back().empty() && rows.back().back() == ' ') rows.back().pop_back();
    if (!rows.back().empty()) rows.emplace_back();
  };
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '\x1b' && i + 1 < raw.size()) {
      ++i;
      if (raw[i] == '[') {
        while (i + 1 < raw.size() && (raw[i + 1] < '@' || raw[i + 1] > '~')) ++i;
        ++i;
        if (i < raw.size() && std::string_view("ABCDEFGHJK").find(raw[i]) != std::string_view::npos) end_row();
      } else if (raw[i] == ']') {
        while (i + 1 < raw.size() && raw[i + 1] != '\a') ++i;
        ++i;
      }
    } else if (c == '\n' || c == '\r') {
      end_row();
    } else if (static_cast<unsigned char>(c) >= 0x20U) {
      rows.back() += c;
    }
  }
  end_row();
  if (rows.back().empty()) rows.pop_back();
  return rows;
}

/// The lines tab_driver.zsh printed, each as Tab left it (each ended by a 0x1e line).
std::vector<std::string> landed_lines(const std::string& output) {
  std::vector<std::string> landed;
  for (std::size_t at = 0; at < output.size();) {
    const std::size_t end = output.find("\n\x1e\n", at);
    if (end == std::string::npos) break;
    landed.push_back(output.substr(at, end - at));
    at = end + 3;
  }
  return landed;
}

/// Splits a driver's output into one Offer per case: candidate lines ("word" or
/// "word<TAB>description"), lines of the raw screen led by 0x1f, each case ended by a
/// 0x1e line.
std::vector<Offer> offers_of(const std::string& output) {
  std::vector<Offer> offers(1);
  std::string screen;
  std::size_t at = 0;
  while (at < output.size()) {
    std::size_t end = output.find('\n', at);
    if (end == std::string::npos) end = output.size();
    const std::string_view line = std::string_view(output).substr(at, end - at);
    at = end + 1;
    if (line == "\x1e") {
      offers.back().screen = screen_rows(screen);
      screen.clear();
      offers.emplace_back();
    } else if (!line.empty() && line.front() == '\x1f') {
      screen.append(line.substr(1)).append("\n");
    } else if (!line.empty()) {
      const std::size_t tab = line.find('\t');
      const std::string word(line.substr(0, tab));
      offers.back().words.push_back(word);
      if (tab != std::string_view::npos) offers.back().described[word] = std::string(line.substr(tab + 1));
    }
  }
  offers.pop_back();  // what follows the last separator
  return offers;
}

/// The exit status and standard output of a command run in `cwd` with only `env` set.
struct Finished {
  int status = -1;
  std::string output;
};

/// Runs `argv` in `cwd` with exactly `env` (its first word found on that PATH), as
/// `env -i` would; standard error is this test's own. A shell that hangs is killed after
/// the module's time, so a broken script fails the test instead of stopping the whole run.
Finished run(const fs::path& cwd, const std::vector<std::string>& env, const std::vector<std::string>& argv) {
  const test_process::Finished finished =
      test_process::run({.argv = argv, .env = env, .cwd = cwd, .err = test_process::Out::Inherit});
  return {finished.status, finished.out};
}

void write_file(const fs::path& path, std::string_view text) {
  fs::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary);
  file << text;
}

/// Folders the shells run in, made once for all the tests of this file: the install of
/// this build, the awkward tree's scripts in the same layout, stand-in programs, a home
/// without rc files, and a current folder holding two known files.
struct Sandbox {
  fs::path root;
  fs::path cwd;
  fs::path home;
  fs::path prefix;
  fs::path odd_share;
  fs::path bin;
  fs::path cases_file;
  fs::path perches;
  fs::path readback;
};

class Completion : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (skipped()) return;
    std::string pattern = (fs::temp_directory_path() / "quib-completion-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Sandbox s;
    s.root = pattern;
    s.cwd = s.root / "cwd";
    s.home = s.root / "home";
    s.prefix = s.root / "prefix";
    s.odd_share = s.root / "odd" / "share";
    s.bin = s.root / "bin";
    s.cases_file = s.root / "cases.txt";
    s.perches = s.root / "perches.txt";
    for (const std::string& f : cwd_files()) write_file(s.cwd / f, "");
    fs::create_directories(s.home);

    const Finished install = run(s.root, {"PATH=/usr/bin:/bin"},
                                 {QUIB_CMAKE_COMMAND, "--install", QUIB_BINARY_DIR, "--prefix", s.prefix.string()});
    ASSERT_EQ(install.status, 0) << install.output;
    // quib's own completions are installed only when their component is named.
    const Finished docs = run(
        s.root, {"PATH=/usr/bin:/bin"},
        {QUIB_CMAKE_COMMAND, "--install", QUIB_BINARY_DIR, "--component", "quib-docs", "--prefix", s.prefix.string()});
    ASSERT_EQ(docs.status, 0) << docs.output;

    using quib::cmdline::Shell;
    std::vector<std::string> names{"odd", "gone", "junk"};
    names.insert(names.end(), odd::odd_names.begin(), odd::odd_names.end());
    for (const std::string& name : names) {
      write_file(s.odd_share / "bash-completion" / "completions" / name,
                 quib::cmdline::completion_script(Shell::Bash, name));
      write_file(s.odd_share / "zsh" / "site-functions" / quib::cmdline::zsh_completion_file(name),
                 quib::cmdline::completion_script(Shell::Zsh, name));
      write_file(s.odd_share / "fish" / "vendor_completions.d" / (name + ".fish"),
                 quib::cmdline::completion_script(Shell::Fish, name));
      write_file(s.odd_share / "nushell" / "vendor" / "autoload" / (name + ".nu"),
                 quib::cmdline::completion_script(Shell::Nu, name));
      write_file(s.odd_share / "elvish" / "lib" / (name + ".elv"),
                 quib::cmdline::completion_script(Shell::Elvish, name));
      write_file(s.odd_share / "xonsh" / (name + ".xsh"), quib::cmdline::completion_script(Shell::Xonsh, name));
    }
    // Stand-ins of the same names that print the words a shell hands them, one a line,
    // and a line holding only 0x1e: how a shell read a line that Tab left.
    s.readback = s.root / "readback";
    for (const std::string_view name : {"odd", "my prog", "it's", "-prog", "grüße", "7zip"}) {
      write_file(s.readback / name, "#!/bin/sh\nprintf '%s\\n' \"${0##*/}\" \"$@\"\nprintf '\\036\\n'\n");
      fs::permissions(s.readback / name, fs::perms::owner_all);
    }
    // The programs answer for themselves; `gone` fails after a well-formed reply, `junk`
    // answers in a format of another release.
    fs::create_directories(s.bin);
    fs::create_symlink(QUIB_EXAMPLE_PROGRAM, s.bin / "quib");
    fs::create_symlink(QUIB_PARSE_PROGRAM, s.bin / "quib-parse");
    fs::create_symlink(QUIB_GEN_PROGRAM, s.bin / "quib-gen");
    fs::create_symlink(QUIB_ODD_PROGRAM, s.bin / "odd");
    for (const std::string_view name : odd::odd_names) fs::create_symlink(QUIB_ODD_PROGRAM, s.bin / name);
    write_file(s.bin / "gone", "#!/bin/sh\nprintf 'quib-complete 1\\nevil\\tx\\n:0\\n'\nexit 3\n");
    write_file(s.bin / "junk", "#!/bin/sh\nprintf 'quib-complete 0\\nevil\\tx\\n:0\\n'\n");
    for (const char* program : {"gone", "junk"}) fs::permissions(s.bin / program, fs::perms::owner_all);
    write_file(s.perches, "alpha\nbravo\n");
    std::string lines;
    for (const Case& c : cases()) lines += c.line + "\n";
    write_file(s.cases_file, lines);
    sandbox_ = s;
  }

  static void TearDownTestSuite() {
    if (sandbox_) fs::remove_all(sandbox_->root);
    sandbox_.reset();
  }

  // The scripts are the same bytes in every preset, and the programs' code runs under
  // the sanitizers in the engine's tests and the example's test; the shells here start an
  // instrumented program some 300 times, a minute and a half of the sanitizer run.
  static bool skipped() {
#ifdef QUIB_SANITIZE_BUILD
    return true;
#else
    return false;
#endif
  }

  void SetUp() override {
    if (skipped()) GTEST_SKIP() << "the shells run in the other presets";
    ASSERT_TRUE(sandbox_.has_value());
  }

  static const Sandbox& box() { return *sandbox_; }

  /// What every shell is given: the programs first on PATH, a home without rc files, the
  /// example's perch ids, a UTF-8 locale.
  static std::vector<std::string> base_env() {
    return {"PATH=" + box().bin.string() + ":/usr/bin:/bin", "HOME=" + box().home.string(),
            "QUIB_EXAMPLE_PERCHES=" + box().perches.string(), "LANG=C.UTF-8"};
  }

  static std::vector<std::string> with(std::vector<std::string> env, const std::vector<std::string>& more) {
    env.insert(env.end(), more.begin(), more.end());
    return env;
  }

  static std::string data_dirs() {
    return "XDG_DATA_DIRS=" + (box().prefix / "share").string() + ":" + box().odd_share.string();
  }

  static std::string driver(std::string_view name) { return (fs::path(QUIB_COMPLETION_DRIVERS) / name).string(); }

  /// Runs a driver over the cases and checks each case's offer against the table.
  /// `reads_backslash` false: the lines holding a backslash, which that shell does not
  /// read as bash does, are left out (the driver gets a cases file without them).
  static std::vector<Offer> complete_all(const std::vector<std::string>& env, std::vector<std::string> argv,
                                         bool unquote = false, bool reads_backslash = true) {
    std::vector<const Case*> rows;
    std::string lines;
    for (const Case& c : cases()) {
      if (!reads_backslash && c.line.find('\\') != std::string::npos) continue;
      rows.push_back(&c);
      lines += c.line + "\n";
    }
    if (!reads_backslash) {
      const fs::path taken = box().root / "cases-without-backslash.txt";
      write_file(taken, lines);
      std::replace(argv.begin(), argv.end(), box().cases_file.string(), taken.string());
    }
    const Finished result = run(box().cwd, env, argv);
    EXPECT_EQ(result.status, 0) << result.output;
    std::vector<Offer> offers = offers_of(result.output);
    EXPECT_EQ(offers.size(), rows.size()) << result.output;
    offers.resize(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const Case& c = *rows[i];
      SCOPED_TRACE("completing \"" + c.line + "\"");
      Words got = offers[i].words;
      // bash's candidates are quoted by the script, zsh's file names by its own file
      // completion ("My\\ Doc.txt"): what is compared is the word they stand for.
      if (unquote) {
        for (std::string& word : got) {
          std::string plain;
          for (std::size_t k = 0; k < word.size(); ++k) {
            if (word[k] == '\\' && k + 1 < word.size()) ++k;
            plain += word[k];
          }
          word = plain;
        }
      }
      // Where the value is joined to its option, what is compared is the value.
      const std::string typed = c.line.substr(c.line.rfind(' ') + 1);
      if (const std::size_t eq = typed.find('='); eq != std::string::npos) {
        for (std::string& word : got) {
          if (word.starts_with(typed.substr(0, eq + 1))) word.erase(0, eq + 1);
        }
      }
      Words want = c.offered;
      std::sort(got.begin(), got.end());
      std::sort(want.begin(), want.end());
      EXPECT_EQ(got, want);
    }
    // Nothing in any text ran: `touch pwned` would have left a file in the current folder.
    for (const fs::path& folder : {box().cwd, box().home}) {
      EXPECT_FALSE(fs::exists(folder / "pwned")) << folder;
      fs::remove(folder / "pwned");  // so that the next shell is judged on its own
    }
    // One offer per line of the table, in its order; a line left out offers nothing here.
    std::vector<Offer> aligned(cases().size());
    for (std::size_t i = 0; i < rows.size(); ++i)
      aligned[static_cast<std::size_t>(rows[i] - cases().data())] = offers[i];
    return aligned;
  }

  /// Types each landing line that holds in this shell into it, presses Tab, and checks
  /// what then stands on the line.
  static void land_all(const std::vector<std::string>& env, std::vector<std::string> argv, bool loader) {
    std::vector<const Landing*> rows;
    std::string lines;
    for (const Landing& l : landings()) {
      if (loader && l.quoted_name) continue;
      rows.push_back(&l);
      lines += l.typed + "\n";
    }
    const fs::path cases = box().root / "landing.txt";
    write_file(cases, lines);
    const fs::path workdir = box().root / ("tab-" + std::to_string(++runs_));
    fs::create_directories(workdir);
    // The driver takes the cases and its folder after the shell's name: "zsh -f DRIVER SHELL ...".
    argv.insert(argv.begin() + 4, {cases.string(), workdir.string()});
    const Finished result = run(box().cwd, env, argv);
    ASSERT_EQ(result.status, 0) << result.output;
    const std::vector<std::string> landed = landed_lines(result.output);
    ASSERT_EQ(landed.size(), rows.size()) << result.output;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE("Tab after \"" + rows[i]->typed + "\" gave \"" + landed[i] + "\"");
      EXPECT_EQ(shell_words(landed[i]), rows[i]->words);
      EXPECT_EQ(landed[i].ends_with(' '), rows[i]->space);
    }
  }

  /// Types each row of `elsewhere_landings` that `shell` takes into it (`letter` its
  /// letter there), presses Tab, and has the same shell read each line that Tab left,
  /// with stand-ins for the programs that print the words it hands them.
  static void land_elsewhere(const std::string& shell, char letter, const std::vector<std::string>& env,
                             const std::vector<std::string>& files, const std::vector<std::string>& reader) {
    std::vector<const Elsewhere*> rows;
    std::string lines;
    for (const Elsewhere& l : elsewhere_landings()) {
      if (l.shells.find(letter) == std::string_view::npos) continue;
      rows.push_back(&l);
      lines += l.typed + "\n";
    }
    const fs::path cases = box().root / ("landing-" + shell + ".txt");
    write_file(cases, lines);
    const fs::path workdir = box().root / ("tab-" + std::to_string(++runs_));
    fs::create_directories(workdir);
    std::vector<std::string> argv{"zsh", "-f", driver("tab_driver.zsh"), shell, cases.string(), workdir.string()};
    argv.insert(argv.end(), files.begin(), files.end());
    const Finished result = run(box().cwd, env, argv);
    ASSERT_EQ(result.status, 0) << result.output;
    const std::vector<std::string> landed = landed_lines(result.output);
    ASSERT_EQ(landed.size(), rows.size()) << result.output;
    // The shell reads the lines as a script of its own: the stand-ins print the words.
    std::string script;
    for (const std::string& line : landed) script += line + "\n";
    const fs::path script_file = workdir / "landed";
    write_file(script_file, script);
    std::vector<std::string> read_argv = reader;
    read_argv.push_back(script_file.string());
    const Finished read = run(box().cwd,
                              {"PATH=" + box().readback.string() + ":/usr/bin:/bin", "HOME=" + workdir.string(),
                               "LANG=C.UTF-8", "XDG_CONFIG_HOME=" + (workdir / "read-config").string()},
                              read_argv);
    std::vector<Words> words(1);
    for (std::size_t at = 0; at < read.output.size();) {
      std::size_t end = read.output.find('\n', at);
      if (end == std::string::npos) end = read.output.size();
      const std::string word = read.output.substr(at, end - at);
      at = end + 1;
      if (word == "\x1e") {
        words.emplace_back();
      } else {
        words.back().push_back(word);
      }
    }
    words.pop_back();
    EXPECT_EQ(read.status, 0) << read.output;
    ASSERT_EQ(words.size(), rows.size()) << "the lines:\n" << script << "read as:\n" << read.output;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE("Tab after \"" + rows[i]->typed + "\" gave \"" + landed[i] + "\"");
      EXPECT_EQ(words[i], rows[i]->words);
      EXPECT_EQ(landed[i].ends_with(' '), rows[i]->space);
    }
    // Neither the Tabs nor reading the lines ran anything the values hold.
    for (const fs::path& folder : {box().cwd, box().home, workdir}) {
      EXPECT_FALSE(fs::exists(folder / "pwned")) << folder;
      fs::remove(folder / "pwned");
    }
  }

  /// The odd tree's scripts of `shell` (its folder under the odd share, its file ending).
  static std::vector<std::string> odd_scripts(const fs::path& folder, std::string_view ending) {
    std::vector<std::string> files;
    for (const std::string_view name : {"odd", "my prog", "it's", "-prog", "grüße", "7zip"}) {
      files.push_back((box().odd_share / folder / (std::string(name) + std::string(ending))).string());
    }
    return files;
  }

  static std::string nu_program() { return QUIB_NU_PROGRAM; }

  /// Each of `descriptions` beside its word in `offers` (and beside its short name).
  static void expect_described(const std::vector<Offer>& offers) {
    for (const Described& d : descriptions) {
      SCOPED_TRACE("description of " + std::string(d.word) + " at \"" + std::string(d.line) + "\"");
      const Offer& offer = offer_for(offers, d.line);
      for (const std::string_view word : {d.word, d.beside}) {
        if (word.empty()) continue;
        const auto found = offer.described.find(std::string(word));
        EXPECT_EQ(found == offer.described.end() ? "<none>" : found->second, d.description) << word;
      }
    }
  }

  static const Offer& offer_for(const std::vector<Offer>& offers, std::string_view line) {
    for (std::size_t i = 0; i < cases().size(); ++i) {
      if (cases()[i].line == line) return offers[i];
    }
    throw std::logic_error("no case for the line " + std::string(line));
  }

  static inline std::optional<Sandbox> sandbox_;
  static inline int runs_ = 0;
};

// Real Tabs in bash, zsh and fish: what lands on the line. bash replaces only the text
// after the last of its COMP_WORDBREAKS (as they stand) before the cursor, so each row
// runs with bash's own breaks, with ":" and "@" taken out (the common advice for values
// holding colons), and with bash-completion loaded as well.
TEST_F(Completion, WhatATabPutsOnTheLineInEachShell) {
  const fs::path bash_scripts = box().odd_share / "bash-completion" / "completions";
  std::vector<std::string> sourced;
  for (const std::string_view name : {"odd", "my prog", "it's", "-prog", "grüße", "7zip"}) {
    sourced.push_back((bash_scripts / name).string());
  }
  const std::string tab_driver = driver("tab_driver.zsh");
  for (const char* removed : {"", ":@"}) {
    SCOPED_TRACE("bash, the scripts sourced, breaks without \"" + std::string(removed) + "\"");
    std::vector<std::string> argv{"zsh", "-f", tab_driver, "bash", removed};
    argv.insert(argv.end(), sourced.begin(), sourced.end());
    land_all(base_env(), argv, false);
  }
  {
    SCOPED_TRACE("bash, bash-completion loading the scripts, breaks without \":@\"");
    land_all(with(base_env(), {data_dirs(), "BASH_COMPLETION_USER_DIR=" + (box().root / "none").string()}),
             {"zsh", "-f", tab_driver, "bash", ":@", QUIB_BASH_COMPLETION}, true);
  }
  {
    SCOPED_TRACE("zsh");
    land_all(base_env(),
             {"zsh", "-f", tab_driver, "zsh", (box().prefix / "share" / "zsh" / "site-functions").string(),
              (box().odd_share / "zsh" / "site-functions").string()},
             false);
  }
  {
    SCOPED_TRACE("fish");
    land_all(with(base_env(), {data_dirs()}), {"zsh", "-f", tab_driver, "fish"}, false);
  }
}

// Real Tabs in nushell, elvish and xonsh: what lands on the line, read back by the same
// shell, and nothing run.
TEST_F(Completion, WhatATabPutsOnTheLineInNushellElvishAndXonsh) {
  {
    SCOPED_TRACE("nushell");
    land_elsewhere("nu", 'n', with(base_env(), {"NU=" + nu_program()}),
                   odd_scripts(fs::path("nushell") / "vendor" / "autoload", ".nu"),
                   {nu_program(), "--no-std-lib", "-n"});
  }
  {
    SCOPED_TRACE("elvish");
    land_elsewhere("elvish", 'e', base_env(), odd_scripts("elvish/lib", ".elv"), {"elvish", "-norc"});
  }
  {
    SCOPED_TRACE("xonsh");
    land_elsewhere("xonsh", 'x', base_env(), odd_scripts("xonsh", ".xsh"), {"xonsh", "--no-rc"});
  }
}

// The table of lines through nushell's and xonsh's own completion of a line, which asks
// the script as a Tab does, and through elvish's arg-completer as its Tab calls it: the
// same words as in bash, zsh and fish, none added, none dropped, whatever the script
// quotes. (These shells read no backslash escape as bash does: its line is left out.)
TEST_F(Completion, NushellElvishAndXonshOfferWhatTheParserTakes) {
  {
    SCOPED_TRACE("nushell");
    const fs::path config = box().root / "nu-config.nu";
    std::string sources;
    for (const fs::path& file :
         {box().prefix / "share/nushell/vendor/autoload/quib.nu",
          box().prefix / "share/nushell/vendor/autoload/quib-parse.nu",
          box().prefix / "share/nushell/vendor/autoload/quib-gen.nu",
          box().odd_share / "nushell/vendor/autoload/odd.nu", box().odd_share / "nushell/vendor/autoload/gone.nu",
          box().odd_share / "nushell/vendor/autoload/junk.nu"}) {
      sources += "source '" + file.string() + "'\n";
    }
    write_file(config, sources);
    const std::vector<Offer> offers = complete_all(
        with(base_env(), {"XDG_CONFIG_HOME=" + (box().home / ".config").string()}),
        {nu_program(), "--no-std-lib", "--config", config.string(), driver("nu_driver.nu"), box().cases_file.string()},
        false, false);
    // nushell shows the candidates in the order given: a source's, kept.
    EXPECT_EQ(offer_for(offers, "odd pick -- ").words, odd::awkward_values());
    expect_described(offers);
  }
  {
    SCOPED_TRACE("xonsh");
    std::vector<std::string> argv{"xonsh", "--no-rc", driver("xonsh_driver.xsh"), box().cases_file.string()};
    for (const char* name : {"quib", "quib-parse", "quib-gen"}) {
      argv.push_back((fs::path(QUIB_GEN_OUT) / "xonsh" / (std::string(name) + ".xsh")).string());
    }
    for (const char* name : {"odd", "gone", "junk"}) {
      argv.push_back((box().odd_share / "xonsh" / (std::string(name) + ".xsh")).string());
    }
    expect_described(complete_all(base_env(), argv, false, false));
  }
  {
    // elvish completes only at its own line editor: the driver hands each line's words
    // to the script there, as elvish's Tab does.
    SCOPED_TRACE("elvish");
    const fs::path workdir = box().root / ("tab-" + std::to_string(++runs_));
    fs::create_directories(workdir);
    std::vector<std::string> argv{"zsh",           "-f", driver("tab_driver.zsh"), "elvish", box().cases_file.string(),
                                  workdir.string()};
    for (const char* name : {"quib", "quib-parse", "quib-gen"}) {
      argv.push_back((fs::path(QUIB_GEN_OUT) / "elvish" / (std::string(name) + ".elv")).string());
    }
    for (const char* name : {"odd", "gone", "junk"}) {
      argv.push_back((box().odd_share / "elvish" / "lib" / (std::string(name) + ".elv")).string());
    }
    complete_all(with(base_env(), {"DRV_OFFERS=1"}), argv, false, false);
  }
}

/// A block of the completion page's set-up lines: the shell, and what is done with its
/// text ("once": run by that shell; otherwise the file, under HOME, it is added to).
struct SetUpBlock {
  std::string shell;
  std::string where;
  std::string text;
};

/// The fenced blocks of `page` whose info string is a shell's name and a place.
std::vector<SetUpBlock> set_up_blocks(const std::string& page) {
  std::vector<SetUpBlock> blocks;
  std::size_t at = 0;
  while ((at = page.find("\n```", at)) != std::string::npos) {
    const std::size_t info_end = page.find('\n', at + 4);
    const std::string info = page.substr(at + 4, info_end - at - 4);
    const std::size_t close = page.find("\n```\n", info_end);
    if (info_end == std::string::npos || close == std::string::npos) break;
    const std::size_t space = info.find(' ');
    if (space != std::string::npos) {
      blocks.push_back({info.substr(0, space), info.substr(space + 1), page.substr(info_end + 1, close - info_end)});
    }
    at = close + 4;
  }
  return blocks;
}

// The completion page's set-up lines, run as written in each shell with HOME an empty
// folder (a new account), then a real Tab in that shell started as its user would.
TEST_F(Completion, TheSetUpLinesWorkInANewAccount) {
  std::ifstream page(QUIB_COMPLETION_DOC, std::ios::binary);
  const std::vector<SetUpBlock> blocks =
      set_up_blocks({std::istreambuf_iterator<char>(page), std::istreambuf_iterator<char>()});
  const std::map<std::string, Words> run_by{{"bash", {"bash", "-c"}},
                                            {"zsh", {"zsh", "-c"}},
                                            {"fish", {"fish", "-c"}},
                                            {"nu", {nu_program(), "-c"}},
                                            {"elvish", {"elvish", "-norc", "-c"}},
                                            {"xonsh", {"xonsh", "--no-rc", "-c"}}};
  for (const auto& [shell, runner] : run_by) {
    SCOPED_TRACE(shell);
    const fs::path home = box().root / ("new-account-" + shell);
    fs::create_directories(home);
    const std::vector<std::string> env{"PATH=" + box().bin.string() + ":/usr/bin:/bin",
                                       "HOME=" + home.string(),
                                       "QUIB_EXAMPLE_PERCHES=" + box().perches.string(),
                                       "LANG=C.UTF-8",
                                       "NU=" + nu_program(),
                                       "DRV_HOME=" + home.string()};
    int taken = 0;
    for (const SetUpBlock& block : blocks) {
      if (block.shell != shell) continue;
      ++taken;
      SCOPED_TRACE(block.where + ": " + block.text);
      if (block.where == "once") {
        Words argv = runner;
        argv.push_back(block.text);
        const Finished once = run(home, env, argv);
        EXPECT_EQ(once.status, 0) << once.output;
      } else {
        ASSERT_TRUE(block.where.starts_with("~/")) << block.where;
        const fs::path file = home / block.where.substr(2);
        // As an editor adds the lines: to a file in a folder that is there.
        ASSERT_TRUE(fs::is_directory(file.parent_path())) << file;
        std::ofstream(file, std::ios::app) << block.text;
      }
    }
    EXPECT_GT(taken, 0) << "no set-up lines for " << shell;
    const fs::path cases = box().root / "new-account.txt";
    write_file(cases, "quib live sig\nquib send b\n");
    const fs::path workdir = box().root / ("tab-" + std::to_string(++runs_));
    fs::create_directories(workdir);
    Words argv{"zsh", "-f", driver("tab_driver.zsh"), shell, cases.string(), workdir.string()};
    if (shell == "bash") argv.emplace_back("");  // bash's breaks as they stand
    const Finished result = run(box().cwd, env, argv);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output, "quib live signoff \n\x1e\nquib send bravo \n\x1e\n");
  }
}

TEST_F(Completion, BashCallsTheFunctionOfTheGeneratedScript) {
  const fs::path odd_scripts = box().odd_share / "bash-completion" / "completions";
  const std::vector<Offer> offers = complete_all(
      base_env(),
      {"bash", "--norc", "--noprofile", driver("bash_driver.bash"), box().cases_file.string(), "source",
       (fs::path(QUIB_GEN_OUT) / "bash" / "quib").string(), (fs::path(QUIB_GEN_OUT) / "bash" / "quib-parse").string(),
       (fs::path(QUIB_GEN_OUT) / "bash" / "quib-gen").string(), (odd_scripts / "odd").string(),
       (odd_scripts / "gone").string(), (odd_scripts / "junk").string()},
      true);
  // The script quotes each value itself, so that bash inserts it as one literal word
  // (bash's own quoting of file names leaves "$" and "`" as they are).
  Words quoted = offer_for(offers, "odd pick -- ").words;
  std::sort(quoted.begin(), quoted.end());
  EXPECT_EQ(quoted, (Words{R"(-lead)", R"(12:30)", R"(Grüße)", R"(\$\(touch\ pwned\))", R"(\`touch\ pwned\`)",
                           R"(it\'s)", R"(k=v)", R"(say\ \"hi\")", R"(star\*)", R"(two\ words)"}));
}

TEST_F(Completion, BashCompletionLoadsTheInstalledScript) {
  complete_all(
      with(base_env(), {data_dirs(), "BASH_COMPLETION_USER_DIR=" + (box().root / "no-user-completions").string()}),
      {"bash", "--norc", "--noprofile", driver("bash_driver.bash"), box().cases_file.string(), "loader",
       QUIB_BASH_COMPLETION},
      true);
}

TEST_F(Completion, FishCompletesThroughItsVendorFolder) {
  const std::vector<Offer> offers =
      complete_all(with(base_env(), {"XDG_CONFIG_HOME=" + (box().home / ".config").string(),
                                     "XDG_DATA_HOME=" + (box().home / ".local/share").string(), data_dirs()}),
                   {"fish", driver("fish_driver.fish"), box().cases_file.string()});
  expect_described(offers);
}

TEST_F(Completion, ZshCompletesOnTabInAnInteractiveShell) {
  const fs::path workdir = box().root / "zsh";
  fs::create_directories(workdir);
  const std::vector<Offer> offers =
      complete_all(base_env(),
                   {"zsh", "-f", driver("zsh_driver.zsh"), box().cases_file.string(), workdir.string(),
                    (box().prefix / "share" / "zsh" / "site-functions").string(),
                    (box().odd_share / "zsh" / "site-functions").string()},
                   true);
  // The menu zsh draws: "word  [short]  -- description" on one row.
  for (const Described& d : descriptions) {
    SCOPED_TRACE("description of " + std::string(d.word) + " at \"" + std::string(d.line) + "\"");
    const Offer& offer = offer_for(offers, d.line);
    const auto shown = [&](const std::string& row) {
      if (!row.starts_with(std::string(d.word) + " ") || !row.ends_with("-- " + std::string(d.description))) {
        return false;
      }
      return d.beside.empty() || row.find(" " + std::string(d.beside) + " ") != std::string::npos;
    };
    const bool found = std::any_of(offer.screen.begin(), offer.screen.end(), shown);
    std::string screen;
    for (const std::string& row : offer.screen) screen += row + "\n";
    EXPECT_TRUE(found) << "screen after Tab:\n" << screen;
  }
  // A source's values keep its order on the screen ("two words" before "star*"...),
  // one a row, where zsh would sort them or group them by description.
  const Offer& kept = offer_for(offers, "odd pick -- ");
  std::vector<std::size_t> rows;
  for (const std::string& value : odd::awkward_values()) {
    const auto row = std::find(kept.screen.begin(), kept.screen.end(), value + "  -- an awkward value");
    rows.push_back(static_cast<std::size_t>(row - kept.screen.begin()));
  }
  std::string screen;
  for (const std::string& row : kept.screen) screen += row + "\n";
  EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()) && rows.back() < kept.screen.size()) << "screen after Tab:\n"
                                                                                            << screen;
}

}  // namespace

namespace example {

// The worked example's main: completion first, then the record or the refusal.
TEST(Example, AnswersCompletionFirstThenParses) {
  const fs::path cwd = fs::temp_directory_path();
  const std::string env_path = "PATH=/usr/bin:/bin";
  struct Row {
    std::vector<std::string> env;
    std::vector<std::string> argv;
    int status;
    std::string output;
  };
  const fs::path ids = cwd / ("quib-example-ids-" + std::to_string(::getpid()));
  write_file(ids, "alpha\nbravo\n");
  const std::string perches = "QUIB_EXAMPLE_PERCHES=" + ids.string();
  const std::vector<Row> rows{
      {{}, {"send", "alpha"}, 0, "Send { target: \"alpha\", from: None, reply_to: None, deferred: false }\n"},
      {{}, {"nosuch"}, 2, ""},
      {{}, {"live", "--help"}, 0, "Live agent subcommands\n"},
      {{"QUIB_COMPLETE=bash", perches}, {"--", "quib", "send", "b"}, 0, "quib-complete 1\nbravo\tperch\n:4\n"},
      {{"QUIB_COMPLETE=zsh"},
       {"--", "quib", "live", "st"},
       0,
       "quib-complete 1\nstart\tStart a live agent\nstop\tStop a live agent or all live agents\n:0\n"},
      // Another shell's name, or another program's variable, leaves the program to parse.
      {{"QUIB_COMPLETE=tcsh"},
       {"send", "alpha"},
       0,
       "Send { target: \"alpha\", from: None, reply_to: None, deferred: false }\n"},
      {{"QUIB_GEN_COMPLETE=bash"}, {"nosuch"}, 2, ""},
  };
  for (const Row& row : rows) {
    std::vector<std::string> env = row.env;
    env.push_back(env_path);
    std::vector<std::string> argv{QUIB_EXAMPLE_PROGRAM};
    argv.insert(argv.end(), row.argv.begin(), row.argv.end());
    std::string shown;
    for (const std::string& a : argv) shown += a + " ";
    SCOPED_TRACE(shown);
    const Finished result = run(cwd, env, argv);
    EXPECT_EQ(result.status, row.status);
    if (row.argv.size() == 2 && row.argv[1] == "--help") {
      EXPECT_TRUE(result.output.starts_with(row.output)) << result.output;
    } else {
      EXPECT_EQ(result.output, row.output);
    }
  }
  fs::remove(ids);
}

std::string file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// With its completion variable set and no words, each program prints its own script:
// the very bytes `quib-gen` writes for its name, which the build installs.
TEST(Example, EachProgramPrintsTheScriptQuibGenWrites) {
  struct Program {
    const char* path;
    std::string name;
    std::string variable;
  };
  const std::vector<Program> programs{{QUIB_EXAMPLE_PROGRAM, "quib", "QUIB_COMPLETE"},
                                      {QUIB_PARSE_PROGRAM, "quib-parse", "QUIB_PARSE_COMPLETE"},
                                      {QUIB_GEN_PROGRAM, "quib-gen", "QUIB_GEN_COMPLETE"}};
  const fs::path out(QUIB_GEN_OUT);
  for (const Program& program : programs) {
    for (const auto& [shell, file] : {std::pair<std::string, fs::path>{"bash", out / "bash" / program.name},
                                      {"zsh", out / "zsh" / ("_" + program.name)},
                                      {"fish", out / "fish" / (program.name + ".fish")},
                                      {"nu", out / "nu" / (program.name + ".nu")},
                                      {"elvish", out / "elvish" / (program.name + ".elv")},
                                      {"xonsh", out / "xonsh" / (program.name + ".xsh")}}) {
      SCOPED_TRACE(program.variable + "=" + shell + " " + program.name);
      const Finished printed =
          run(fs::temp_directory_path(), {program.variable + "=" + shell, "PATH=/usr/bin:/bin"}, {program.path});
      EXPECT_EQ(printed.status, 0);
      const std::string written = file_text(file);
      ASSERT_FALSE(written.empty()) << file;
      EXPECT_EQ(printed.output, written);
    }
  }
}

// `quib-gen SHELL --program NAME` writes the script for any name, as the program of that
// name would print it, and each shell reads it.
TEST(Example, QuibGenWritesAScriptForAnyName) {
  using quib::cmdline::Shell;
  const fs::path dir = fs::temp_directory_path() / ("quib-any-name-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const std::string name : {"quib-dev", "my tool", "it's", "Grüße", "say \"$(touch pwned)\"", "2fa"}) {
    // nushell, elvish and xonsh have no reading without running: they load the script,
    // which only defines its completer (elvish's into a stand-in of its editor's
    // namespace, which only an interactive elvish has).
    const std::string nu_source = "source '" + (dir / "script").string() + "'";
    const std::string elvish_load = "var edit: = (ns [&completion:=(ns [&arg-completer=[&]])]); eval (slurp < '" +
                                    (dir / "script").string() +
                                    "'); keys $edit:completion:arg-completer | each {|k| print $k }";
    for (const auto& [word, shell, check] :
         {std::tuple<std::string, Shell, Words>{"bash", Shell::Bash, {"bash", "-n"}},
          {"zsh", Shell::Zsh, {"zsh", "-n"}},
          {"fish", Shell::Fish, {"fish", "--no-execute"}},
          {"nu", Shell::Nu, {QUIB_NU_PROGRAM, "--no-std-lib", "-n", "-c", nu_source}},
          {"elvish", Shell::Elvish, {"elvish", "-norc", "-c", elvish_load}},
          {"xonsh", Shell::Xonsh, {"xonsh", "--no-rc"}}}) {
      SCOPED_TRACE("quib-gen " + word + " --program " + name);
      const Finished written = run(dir, {"PATH=/usr/bin:/bin"}, {QUIB_GEN_PROGRAM, word, "--program", name});
      EXPECT_EQ(written.status, 0);
      EXPECT_EQ(written.output, quib::cmdline::completion_script(shell, name));
      write_file(dir / "script", written.output);
      Words argv = check;
      if (shell != Shell::Nu && shell != Shell::Elvish) argv.push_back((dir / "script").string());
      const Finished read = run(dir, {"PATH=/usr/bin:/bin", "HOME=" + dir.string()}, argv);
      EXPECT_EQ(read.status, 0) << read.output;
      // elvish's completer stands under the name itself, which the script quotes.
      if (shell == Shell::Elvish) {
        EXPECT_EQ(read.output, name);
      }
    }
  }
  // Reading the scripts ran nothing of the names.
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  // An empty name is no program's.
  const Finished empty = run(dir, {"PATH=/usr/bin:/bin"}, {QUIB_GEN_PROGRAM, "bash", "--program", ""});
  EXPECT_EQ(empty.status, 2);
  EXPECT_EQ(empty.output, "");
  fs::remove_all(dir);
}

// The printed script turns completion on in a shell as it stands: sourced in bash, piped
// to `source` in fish.
TEST(Example, ThePrintedScriptCompletesWhenSourced) {
  const fs::path bin = fs::temp_directory_path() / ("quib-sourced-" + std::to_string(::getpid()));
  fs::create_directories(bin);
  fs::create_symlink(QUIB_EXAMPLE_PROGRAM, bin / "quib");
  const std::vector<std::string> env{"PATH=" + bin.string() + ":/usr/bin:/bin", "HOME=" + bin.string()};
  const std::string tab =
      "source <(QUIB_COMPLETE=bash quib) && COMP_LINE='quib live st' COMP_POINT=12 && COMP_WORDS=(quib live st) "
      "&& COMP_CWORD=2 && _quib && printf '%s\\n' \"${COMPREPLY[@]}\"";
  const Finished bash = run(bin, env, {"bash", "--norc", "--noprofile", "-c", tab});
  EXPECT_EQ(bash.output, "start\nstop\n");
  const Finished fish =
      run(bin, env, {"fish", "--no-config", "-c", "QUIB_COMPLETE=fish quib | source; complete -C 'quib live st'"});
  EXPECT_EQ(fish.output, "start\tStart a live agent\nstop\tStop a live agent or all live agents\n");
  fs::remove_all(bin);
}

// The script evaluates nothing it is handed: the cursor's place is used only as the
// number readline sets, and anything else in it gets no reply and runs nothing.
TEST(Example, BashScriptTakesTheCursorOnlyAsANumber) {
  const fs::path bin = fs::temp_directory_path() / ("quib-cursor-" + std::to_string(::getpid()));
  fs::create_directories(bin);
  fs::create_symlink(QUIB_EXAMPLE_PROGRAM, bin / "quib");
  const std::vector<std::string> env{"PATH=" + bin.string() + ":/usr/bin:/bin", "HOME=" + bin.string()};
  struct Row {
    std::string_view point;
    std::string_view reply;
  };
  const Row rows[] = {
      {"12", "start\nstop\n"},   {"9", "live\n"}, {"x[$(touch injected)]", ""},
      {"$(touch injected)", ""}, {"-1", ""},      {"", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.point);
    const Finished bash =
        run(bin, env,
            {"bash", "--norc", "--noprofile", "-c",
             "source <(QUIB_COMPLETE=bash quib) && COMP_LINE='quib live st' && COMP_POINT='" + std::string(row.point) +
                 "' && COMP_WORDS=(quib live st) && COMP_CWORD=2 && _quib && "
                 "printf '%s\\n' \"${COMPREPLY[@]}\" | grep -v '^$'; true"});
    EXPECT_EQ(bash.output, row.reply);
    EXPECT_FALSE(fs::exists(bin / "injected"));
  }
  fs::remove_all(bin);
}

// The variable is gone before any source runs: a source that runs the program itself as
// a child gets the child's data, not a completion reply.
TEST(Example, ASourceRunningTheProgramGetsItsData) {
  const Finished reply = run(fs::temp_directory_path(), {"ODD_COMPLETE=bash", "PATH=/usr/bin:/bin"},
                             {QUIB_ODD_PROGRAM, "--", QUIB_ODD_PROGRAM, "pick", "x", "--child", ""});
  EXPECT_EQ(reply.status, 0);
  EXPECT_EQ(reply.output, "quib-complete 1\nfrom-child\tfrom the child\n:4\n");
}

// What a wrong registry or a failing source would hide is said on standard error, where
// a maintainer running the line by hand sees it and the scripts see nothing.
TEST(Example, SourceFaultsAndFailuresGoToStandardError) {
  const Finished both =
      run(fs::temp_directory_path(), {"ODD_COMPLETE=bash", "ODD_BROKEN_SOURCES=1", "PATH=/usr/bin:/bin"},
          {"sh", "-c", "\"$@\" 2>&1", "sh", QUIB_ODD_PROGRAM, "--", "odd", "pick", ""});
  EXPECT_EQ(both.status, 0);
  EXPECT_EQ(both.output,
            "quib-complete 1\n:0\n"
            "odd pick: argument 'child' takes values from the source 'child', which is not registered\n"
            "odd: the source 'stray' is registered, but no argument declares it\n"
            "odd: the value source 'awkward' failed: no state to read\n");
  // The reply alone on standard output, as the scripts read it.
  const Finished reply =
      run(fs::temp_directory_path(), {"ODD_COMPLETE=bash", "ODD_BROKEN_SOURCES=1", "PATH=/usr/bin:/bin"},
          {"sh", "-c", "\"$@\" 2>/dev/null", "sh", QUIB_ODD_PROGRAM, "--", "odd", "pick", ""});
  EXPECT_EQ(reply.output, "quib-complete 1\n:0\n");
}

// The example registers a source for every name its grammar declares, and no other.
TEST(Example, RegistersEverySourceTheGrammarDeclares) {
  std::string faults;
  for (const quib::cmdline::DeclarationFault& f :
       quib::cmdline::source_faults(quib::cli::root_command(), quib_example::value_sources())) {
    faults += f.text() + "\n";
  }
  EXPECT_EQ(faults, "");
}

}  // namespace example
