// The completion scripts in the real shells. One table of command lines, each completed
// with the cursor at its end, and the exact set of words offered, checked in bash (the
// function called as bash calls it, and loaded by bash-completion from the installed
// place), in fish (`complete -C`, found through XDG_DATA_DIRS) and in an interactive zsh
// driven through a pseudo-terminal with Tab pressed. Besides quib's own tree, a small
// tree of awkward texts shows that no text breaks a script or runs anything, and the
// project's own tools complete from theirs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/command.h"
#include "cmdline/gen/completion.h"
#include "cmdline/gen/completion_model.h"

namespace {

namespace fs = std::filesystem;
using cmdline::Arg;
using cmdline::Command;
using cmdline::ValueType;

// Texts a shell would expand, split or run if a script let them through.
constexpr std::string_view awkward_about = R"(Copy $(touch pwned) `touch pwned` "q" 'q' {a,b} \ %F{red}x%f)";
constexpr std::string_view awkward_help = "Into $HOME;\nrm -rf \"x\" `touch pwned` 'q' \\ {1..3}";
constexpr std::string_view awkward_help_shown = R"(Into $HOME; rm -rf "x" `touch pwned` 'q' \ {1..3})";
constexpr std::string_view long_about =
    "This about text runs on well past the width of a menu line, so every shell shows it cut. A second one";

/// A small tree with a path positional after a text one, and texts no script may act on.
Command odd_tree() {
  Command root("odd");
  root.about(awkward_about).reserve(0, 2);
  root.add_subcommand("copy")
      .about(awkward_about)
      .arg(Arg("time").required().help(awkward_about))
      .arg(Arg("source").value_type(ValueType::Path))
      .arg(Arg("into").long_name("into").value_type(ValueType::Path).help(awkward_help))
      .arg(Arg("note").long_name("note").short_name('n').help("A note"))
      .arg(Arg("dry_run").long_name("dry-run").value_type(ValueType::Flag).help("Say what would be done"));
  // A repeatable option that conflicts with nothing puts nothing out of reach, itself
  // included: its list of indexes is empty, and must not read as one empty index.
  root.add_subcommand("long")
      .about(long_about)
      .arg(Arg("tag").long_name("tag").action(cmdline::Action::Append).help("A tag; give it again for more"))
      .arg(Arg("name").long_name("name").help("A name"));
  return root;
}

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
Words cwd_files() { return {"alarm.md", "notes.txt"}; }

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
      {"odd ", {"copy", "long", "help"}},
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
      {"quib-parse -", {"--json", "--batch", "--shell", "--check", "--color", "-h", "--help", "-V", "--version"}},
      {"quib-parse --json --b", {"--batch"}},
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

Finished run(const fs::path& cwd, const std::vector<std::string>& env, const std::vector<std::string>& argv) {
  using cmdline::gen::single_quoted;
  // `timeout` ends a shell that hangs, so a broken script fails the test instead of
  // stopping the whole run.
  std::string command = "cd " + single_quoted(cwd.string()) + " && exec env -i";
  for (const std::string& e : env) command.append(" ").append(single_quoted(e));
  command += " timeout 300";
  for (const std::string& a : argv) command.append(" ").append(single_quoted(a));
  Finished result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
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
};

class Completion : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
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
    for (const std::string& f : cwd_files()) write_file(s.cwd / f, "");
    fs::create_directories(s.home);

    const Finished install = run(s.root, {"PATH=/usr/bin:/bin"},
                                 {QUIB_CMAKE_COMMAND, "--install", QUIB_BINARY_DIR, "--prefix", s.prefix.string()});
    ASSERT_EQ(install.status, 0) << install.output;

    const Command odd = odd_tree();
    write_file(s.odd_share / "bash-completion" / "completions" / "odd", cmdline::gen::bash_completion(odd));
    write_file(s.odd_share / "zsh" / "site-functions" / "_odd", cmdline::gen::zsh_completion(odd));
    write_file(s.odd_share / "fish" / "vendor_completions.d" / "odd.fish", cmdline::gen::fish_completion(odd));
    for (const char* program : {"quib", "odd", "quib-parse", "quib-gen"}) {
      write_file(s.bin / program, "#!/bin/sh\n");
      fs::permissions(s.bin / program, fs::perms::owner_all);
    }
    std::string lines;
    for (const Case& c : cases()) lines += c.line + "\n";
    write_file(s.cases_file, lines);
    sandbox_ = s;
  }

  static void TearDownTestSuite() {
    if (sandbox_) fs::remove_all(sandbox_->root);
    sandbox_.reset();
  }

  void SetUp() override { ASSERT_TRUE(sandbox_.has_value()); }

  static const Sandbox& box() { return *sandbox_; }

  static std::string data_dirs() {
    return "XDG_DATA_DIRS=" + (box().prefix / "share").string() + ":" + box().odd_share.string();
  }

  static std::string driver(std::string_view name) { return (fs::path(QUIB_COMPLETION_DRIVERS) / name).string(); }

  /// Runs a driver over the cases and checks each case's offer against the table.
  static std::vector<Offer> complete_all(const std::vector<std::string>& env, const std::vector<std::string>& argv) {
    const Finished result = run(box().cwd, env, argv);
    EXPECT_EQ(result.status, 0) << result.output;
    std::vector<Offer> offers = offers_of(result.output);
    EXPECT_EQ(offers.size(), cases().size()) << result.output;
    offers.resize(cases().size());
    for (std::size_t i = 0; i < cases().size(); ++i) {
      const Case& c = cases()[i];
      SCOPED_TRACE("completing \"" + c.line + "\"");
      Words got = offers[i].words;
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
    return offers;
  }

  static const Offer& offer_for(const std::vector<Offer>& offers, std::string_view line) {
    for (std::size_t i = 0; i < cases().size(); ++i) {
      if (cases()[i].line == line) return offers[i];
    }
    throw std::logic_error("no case for the line " + std::string(line));
  }

  static inline std::optional<Sandbox> sandbox_;
};

TEST_F(Completion, BashCallsTheFunctionOfTheGeneratedScript) {
  complete_all(
      {"PATH=/usr/bin:/bin", "HOME=" + box().home.string()},
      {"bash", "--norc", "--noprofile", driver("bash_driver.bash"), box().cases_file.string(), "source",
       (fs::path(QUIB_GEN_OUT) / "bash" / "quib").string(), (fs::path(QUIB_GEN_OUT) / "bash" / "quib-parse").string(),
       (fs::path(QUIB_GEN_OUT) / "bash" / "quib-gen").string(),
       (box().odd_share / "bash-completion" / "completions" / "odd").string()});
}

TEST_F(Completion, BashCompletionLoadsTheInstalledScript) {
  complete_all({"PATH=/usr/bin:/bin", "HOME=" + box().home.string(), data_dirs(),
                "BASH_COMPLETION_USER_DIR=" + (box().root / "no-user-completions").string()},
               {"bash", "--norc", "--noprofile", driver("bash_driver.bash"), box().cases_file.string(), "loader",
                QUIB_BASH_COMPLETION});
}

TEST_F(Completion, FishCompletesThroughItsVendorFolder) {
  const std::vector<Offer> offers =
      complete_all({"PATH=" + box().bin.string() + ":/usr/bin:/bin", "HOME=" + box().home.string(),
                    "XDG_CONFIG_HOME=" + (box().home / ".config").string(),
                    "XDG_DATA_HOME=" + (box().home / ".local/share").string(), data_dirs(), "LANG=C.UTF-8"},
                   {"fish", driver("fish_driver.fish"), box().cases_file.string()});
  for (const Described& d : descriptions) {
    SCOPED_TRACE("description of " + std::string(d.word) + " at \"" + std::string(d.line) + "\"");
    const Offer& offer = offer_for(offers, d.line);
    EXPECT_EQ(offer.described.count(std::string(d.word)) == 1 ? offer.described.at(std::string(d.word)) : "<none>",
              d.description);
    if (!d.beside.empty()) {
      EXPECT_EQ(
          offer.described.count(std::string(d.beside)) == 1 ? offer.described.at(std::string(d.beside)) : "<none>",
          d.description);
    }
  }
}

TEST_F(Completion, ZshCompletesOnTabInAnInteractiveShell) {
  const fs::path workdir = box().root / "zsh";
  fs::create_directories(workdir);
  const std::vector<Offer> offers =
      complete_all({"PATH=/usr/bin:/bin", "HOME=" + box().home.string(), "LANG=C.UTF-8"},
                   {"zsh", "-f", driver("zsh_driver.zsh"), box().cases_file.string(), workdir.string(),
                    (box().prefix / "share" / "zsh" / "site-functions").string(),
                    (box().odd_share / "zsh" / "site-functions").string()});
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
}

}  // namespace
