// The script reader against bash itself: each fragment is run by bash with a stand-in
// quib on PATH that keeps the words it was given, and the calls the reader finds must be
// exactly the calls bash made, word for word.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "scripts/script_reader.h"
#include "test_process.h"

namespace {

namespace fs = std::filesystem;

using Calls = std::vector<std::vector<std::string>>;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

/// A scratch folder with `bin/quib`, a stand-in that writes the words of each call, NUL
/// after each, to a file of its own (background calls cannot interleave).
class BashOracle {
 public:
  BashOracle() {
    // Tests run side by side, each in a process of its own: the process id keeps their
    // folders apart.
    const std::string name = "quib-script-oracle-" + std::to_string(::getpid());
    dir_ = fs::temp_directory_path() / name;
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "bin");
    const fs::path quib = dir_ / "bin" / "quib";
    write_file(quib, "#!/bin/bash\nprintf '%s\\0' \"$@\" > \"$(mktemp \"$QUIB_CALLS/call.XXXXXX\")\"\n");
    fs::permissions(quib, fs::perms::owner_all);
  }
  BashOracle(const BashOracle&) = delete;
  BashOracle& operator=(const BashOracle&) = delete;
  ~BashOracle() { fs::remove_all(dir_); }

  /// The calls bash makes running `script` (in the scratch folder, `bin/` first on PATH),
  /// sorted: the order of a pipeline's or a substitution's calls is bash's to choose.
  Calls run(std::string_view script) const {
    const fs::path calls = dir_ / "calls";
    fs::remove_all(calls);
    fs::create_directories(calls);
    write_file(dir_ / "fragment.sh", script);
    std::vector<std::string> env = test_process::this_environment();
    std::string path = (dir_ / "bin").string() + ":";
    for (const std::string& e : env) {
      if (e.starts_with("PATH=")) {
        path += e.substr(5);
        break;
      }
    }
    test_process::set_variable(env, "PATH", path);
    test_process::set_variable(env, "QUIB_CALLS", calls.string());
    const int status = test_process::run({.argv = {"/bin/bash", "fragment.sh"},
                                          .env = env,
                                          .cwd = dir_,
                                          .out = test_process::Out::Null,
                                          .err = test_process::Out::Null})
                           .status;
    EXPECT_EQ(status, 0) << script;
    Calls made;
    for (const auto& entry : fs::directory_iterator(calls)) {
      const std::string text = read_file(entry.path());
      std::vector<std::string> words;
      std::size_t begin = 0;
      while (begin < text.size()) {
        const std::size_t end = text.find('\0', begin);
        words.push_back(text.substr(begin, end - begin));
        begin = end + 1;
      }
      made.push_back(std::move(words));
    }
    std::sort(made.begin(), made.end());
    return made;
  }

 private:
  fs::path dir_;
};

/// The calls the reader finds, their words after `quib`, sorted.
Calls found(const quib::scripts::ScriptRead& read) {
  Calls calls;
  for (const auto& call : read.calls) calls.emplace_back(call.words.begin() + 1, call.words.end());
  std::sort(calls.begin(), calls.end());
  return calls;
}

std::string shown(const Calls& calls) {
  std::ostringstream out;
  for (const auto& call : calls) {
    out << "[";
    for (const auto& word : call) out << " <" << word << ">";
    out << " ]\n";
  }
  return out.str();
}

TEST(ScriptReaderTest, FindsTheCallsBashMakes) {
  struct Row {
    std::string_view name;
    std::string script;
  };
  // Every quib call in these fragments runs, and none of their words is expanded.
  const std::vector<Row> rows = {
      {"lists", "quib setup a; quib ring b && quib whoami\nfalse || quib list --all\nquib stop x & wait\n"},
      {"pipelines and negation", "echo hi | quib send lead | cat\n! quib whoami\nquib ring p |& cat\n"},
      {"if, elif, while, until",
       "if quib whoami; then quib ring a; fi\n"
       "if false; then :; elif quib list; then\n  quib stop e\nelse\n  :\nfi\n"
       "while quib setup w; do break; done\nuntil quib setup u; do :; done\n"},
      {"for and case",
       "for p in one; do quib ring p; done\nfor ((i = 0; i < 1; i++)); do quib ring i; done\n"
       "case x in\n  y) echo no ;;\n  x|z) quib setup c ;;&\n  (*) quib setup star\nesac\n"
       "for w in $(quib list-working); do :; done\n"},
      {"groups, subshells and functions",
       "{ quib whoami; } >/dev/null\n( quib ring sub )\n(cd / && quib ring cd)\n"
       "f() { quib ring f; }\nf\nfunction g { quib ring g; }\ng\nfunction h() {\n  quib ring h\n}\nh\n"},
      {"substitutions",
       "x=$(quib whoami)\ny=`quib list`\necho \"$(quib ring a \"b c\")\" >/dev/null\n"
       "echo $(echo $(quib setup nested)) >/dev/null\nz=`quib send 'a\\`b'`\n"
       "echo \"${unset:-$(quib ring default)}\" >/dev/null\n"},
      {"assignments and wrappers",
       "QUIB_DEBUG=1 quib whoami\nA=1 B='x y' quib setup ab\nenv A=1 quib setup env\nenv -u HOME quib setup u\n"
       "command quib setup command\nnohup quib setup nohup >/dev/null 2>&1\ntime quib setup time 2>/dev/null\n"
       "(exec quib setup exec)\n./bin/quib send path\ncommand -v quib >/dev/null\ntype quib >/dev/null\n"},
      {"redirections",
       "quib send a >/dev/null 2>&1\nquib send b 2>&1 >/dev/null\nquib send c </dev/null\n"
       "quib send d <<<\"some text\"\n2>/dev/null quib send e\nquib send f &>/dev/null\nquib send g >>out\n"
       "quib send h 3>&- {fd}>out\n"},
      {"here-documents",
       "cat <<EOF >/dev/null\nquib is in the body\n$(quib ring body)\nEOF\n"
       "cat <<'EOF'\nquib no\n$(quib no)\nEOF\n"
       "quib send h <<EOF\nquib x\nEOF\n"
       "cat <<-\tEND >/dev/null; quib ring after\n\t\tquib no\n\tEND\n"
       "cat <<A <<\"B\" >/dev/null\nquib a\nA\nquib b\nB\nquib ring two\n"},
      {"continuations", "quib new-alarm s 10m \\\n  --message-file /tmp/m\nqu\\\nib whoami\nquib send \"a\\\nb\"\n"},
      {"comments", "quib whoami # quib setup no\n# quib setup no\necho a#b; quib ring x#y\n  # indented\n"},
      {"bash's own forms",
       "[[ -n x && a == a ]] && quib whoami\narr=(a \"b c\" $(quib ring array)); quib ring arr\n"
       "(( 1 + 2 )) && quib ring math\necho $(( 2 * 3 )) >/dev/null; quib ring z\n"
       "cat <(quib whoami) >/dev/null\ncat < <(quib list)\nquib ring $'a\\tb\\x41\\101' $\"c\"\n"
       "[[ $(quib ring cond) == x ]] || :\nn=$(( $(quib ring arith) + 1 ))\n"},
      {"declarations and loops over input",
       "f() { local arr=(a \"b c\") x=$(quib ring local); declare -a d=(1 2); quib ring decl; }\nf\n"
       "while read -r line; do quib ring line; done <<<\"one\"\n"
       "x=\"$(cat <<END\nquib no\nEND\n)\"; quib ring after-substitution\n"
       "case \"a b\" in \"a b\") quib ring ab ;; esac\n[[ ab =~ ^(a|b)b$ ]] && quib whoami\n"},
      {"strings a shell runs, and more wrappers",
       "trap 'quib ring trapped' EXIT\neval 'quib ring \"evaled here\"'\nbash -c 'quib ring child'\n"
       "sh -ec \"quib ring child2 && quib whoami\"\ntimeout -s TERM 5 quib ring timed\nnice -n 1 quib ring nice\n"
       "trap - INT\n"},
      {"quoting", "quib send \"it's\" 'say \"hi\"' \\$HOME a\\ b \"\\$x\\\\\" '' \"\"\n"},
  };
  const BashOracle bash;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const quib::scripts::ScriptRead read = quib::scripts::read_script(row.script);
    EXPECT_TRUE(read.faults.empty()) << read.faults.front().what;
    for (const auto& call : read.calls) EXPECT_TRUE(call.expanding.empty()) << call.words.at(1);
    const Calls expected = bash.run(row.script);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(found(read), expected) << "found:\n" << shown(found(read)) << "bash:\n" << shown(expected);
  }
}

/// Whether a call the reader found stands for one bash made: every word the reader knows
/// is the same, a word it marks as the shell's or its input's matches any word, and a
/// word of input added at the end matches the words bash's call has left.
bool stands_for(const quib::scripts::ScriptCall& call, const std::vector<std::string>& made) {
  const auto expanding = [&call](std::size_t i) {
    return std::find(call.expanding.begin(), call.expanding.end(), i) != call.expanding.end();
  };
  std::size_t m = 0;
  for (std::size_t i = 1; i < call.words.size(); ++i) {
    if (expanding(i) && call.words[i].starts_with("<words from ")) return true;  // the rest is input
    if (m == made.size()) return false;
    if (!expanding(i) && call.words[i] != made[m]) return false;
    ++m;
  }
  return m == made.size();
}

TEST(ScriptReaderTest, FindsTheCallsBashMakesThroughWrappersBracesAndVariables) {
  struct Row {
    std::string_view name;
    std::string script;
  };
  const std::vector<Row> rows = {
      {"a variable assigned quib", "QUIB=${QUIB:-quib}; \"$QUIB\" ring lead\nQ=quib\n$Q whoami\n${Q} setup v\n"},
      {"brace lists", "quib send {lead,waffle} ci-bot\nquib send lead{,}\nquib send a{b,c}d e\n"},
      {"brace sequences", "quib live start w --period {1..2}\nquib send {a..c}\nquib send x{01..10..4}\n"},
      {"nested braces, quotes and escapes",
       "quib send {a,b{1,2}}\nquib send '{a,b}' \"{c,d}\" \\{e,f}\nquib send {a}{b,c} {x\nquib send {a\\,b,c}\n"},
      {"wrappers written as paths",
       "/usr/bin/env quib setup e\n/usr/bin/nohup quib setup n >/dev/null\n"
       "/usr/bin/timeout 5 quib setup t\n/usr/bin/nice -n 1 quib setup c\n"},
      {"more wrappers",
       "setsid -w quib setup s\nflock /tmp/quib-oracle.lock quib setup f\nflock -w 1 /tmp/quib-oracle.lock -c "
       "'quib setup fc'\nstdbuf -oL -e 0 quib setup b\nionice -c 3 quib setup i\nchrt -o 0 quib setup r\n"
       "builtin command quib setup bc\nenv -S 'quib setup split'\n"},
      {"programs that run a command",
       "printf 'lead\\n' | xargs quib send\nprintf 'w\\n' | xargs -I{} quib send {} me\n"
       "printf 'a\\n' | xargs -n 1 quib ring\n"
       "mkdir -p d && : >d/x && find d -name x -exec quib send {} \\;\n"
       "find d -name x -exec quib send lead {} +\n"},
      {"CR LF line ends", "quib send lead ci-bot\r\nquib whoami\r\n"},
  };
  const BashOracle bash;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const quib::scripts::ScriptRead read = quib::scripts::read_script(row.script);
    EXPECT_TRUE(read.unseen.empty()) << read.unseen.front().what;
    Calls expected = bash.run(row.script);
    ASSERT_EQ(read.calls.size(), expected.size()) << "found:\n" << shown(found(read)) << "bash:\n" << shown(expected);
    for (const auto& call : read.calls) {
      const auto match = std::find_if(expected.begin(), expected.end(),
                                      [&call](const std::vector<std::string>& made) { return stands_for(call, made); });
      EXPECT_NE(match, expected.end()) << "no call of bash's is\n"
                                       << shown({{call.words.begin() + 1, call.words.end()}}) << "bash:\n"
                                       << shown(expected);
      if (match != expected.end()) expected.erase(match);
    }
  }
}

TEST(ScriptReaderTest, SaysWhereItCannotSeeACall) {
  struct Row {
    std::string_view name;
    std::string script;
    Calls calls;         // the calls found, words after quib
    std::size_t unseen;  // places it cannot see
  };
  const std::vector<Row> rows = {
      {"a program word from the shell", "$CMD send lead\n\"$@\"\n", {}, 2},
      {"a variable that holds something else", "Q=quib\nQ=echo\n$Q whoami\n", {}, 1},
      {"strings from the shell", "eval \"$X\"\nsh -c \"$Y\"\ntrap \"$Z\" EXIT\n", {}, 3},
      {"sudo and parallel",
       "sudo -u root -E quib send lead\nparallel quib ring ::: a b\n",
       {{"ring", "<words from parallel's input>"}, {"send", "lead"}},
       0},
      {"quib.exe", "quib.exe whoami\n", {{"whoami"}}, 0},
      {"no command at all", "xargs -0\nchrt -p 5 1\nflock 9\n", {}, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const quib::scripts::ScriptRead read = quib::scripts::read_script(row.script);
    EXPECT_EQ(found(read), row.calls) << shown(found(read));
    EXPECT_EQ(read.unseen.size(), row.unseen);
    EXPECT_TRUE(read.faults.empty());
  }
}

TEST(ScriptReaderTest, MarksWhatAShellMisreads) {
  const std::string crlf = "if true; then\r\n  quib send lead ci-bot\r\nfi\r\n";
  const quib::scripts::ScriptRead read = quib::scripts::read_script(crlf);
  ASSERT_EQ(read.faults.size(), 3U);
  for (const auto& fault : read.faults) EXPECT_EQ(fault.kind, quib::scripts::FaultKind::CarriageReturn);
  EXPECT_EQ(quib::scripts::LineIndex(crlf).place(read.faults[1].offset).column, 24U);  // the CR itself
  ASSERT_EQ(read.calls.size(), 1U);
  EXPECT_EQ(read.calls[0].words.back(), "ci-bot\r");  // as bash would pass it

  const std::string nul = std::string("quib whoami\nquib send a\0\0b\n", 26);
  const quib::scripts::ScriptRead nul_read = quib::scripts::read_script(nul);
  ASSERT_EQ(nul_read.faults.size(), 1U);  // one per line
  EXPECT_EQ(nul_read.faults[0].kind, quib::scripts::FaultKind::NulByte);
  EXPECT_EQ(quib::scripts::LineIndex(nul).place(nul_read.faults[0].offset).line, 2U);

  // A sequence too long to follow is said, not expanded.
  const quib::scripts::ScriptRead huge = quib::scripts::read_script("quib send {1..100000000}\n");
  ASSERT_EQ(huge.faults.size(), 1U);
  EXPECT_EQ(huge.faults[0].kind, quib::scripts::FaultKind::TooManyWords);
}

TEST(ScriptReaderTest, PlacesEachWord) {
  const std::string script = "quib new-alarm me 10m \\\n  hi \\\n  --message-file f\nsh -c 'quib a; quib sned x'\n";
  const quib::scripts::ScriptRead read = quib::scripts::read_script(script);
  ASSERT_EQ(read.calls.size(), 3U);
  const quib::scripts::LineIndex lines(script);
  const auto at = [&](const quib::scripts::ScriptCall& call, std::size_t word) {
    const auto p = lines.place(call.word_offsets.at(word));
    return std::to_string(p.line) + ":" + std::to_string(p.column);
  };
  EXPECT_EQ(at(read.calls[0], 5), "3:3");   // --message-file, two lines down
  EXPECT_EQ(at(read.calls[1], 0), "4:8");   // inside the string sh runs
  EXPECT_EQ(at(read.calls[2], 1), "4:21");  // sned
}

TEST(ScriptReaderTest, PlacesCallsAndMarksExpansions) {
  const std::string script =
      "#!/bin/bash\n"
      "if quib whoami; then\n"
      "  QUIB_DEBUG=1 /usr/local/bin/quib live start \"$SELF\" --period ${P:-5}x\n"
      "fi\n"
      "echo \"$(quib ring `hostname`)\"\n"
      "quib send \"$@\" \"${peers[@]}\" \"$one\"\n";
  const quib::scripts::ScriptRead read = quib::scripts::read_script(script);
  ASSERT_EQ(read.calls.size(), 4U);
  const quib::scripts::LineIndex lines(script);
  const auto place = [&](std::size_t i) {
    const auto p = lines.place(read.calls[i].offset);
    return std::to_string(p.line) + ":" + std::to_string(p.column);
  };
  EXPECT_EQ(place(0), "2:4");
  EXPECT_EQ(place(1), "3:16");
  EXPECT_EQ(place(2), "5:9");
  const auto& live = read.calls[1];
  EXPECT_EQ(live.words, (std::vector<std::string>{"quib", "live", "start", "$SELF", "--period", "${P:-5}x"}));
  EXPECT_EQ(live.expanding, (std::vector<std::size_t>{3, 5}));
  EXPECT_EQ(live.splitting, (std::vector<std::size_t>{5}));  // unquoted: the shell may split it
  ASSERT_EQ(live.parts.size(), 2U);
  EXPECT_EQ(live.parts[1].word, 5U);
  EXPECT_EQ(live.words[5].substr(live.parts[1].begin, live.parts[1].end - live.parts[1].begin), "${P:-5}");
  EXPECT_EQ(read.calls[2].words, (std::vector<std::string>{"quib", "ring", "`hostname`"}));
  // Quoted, "$@" and "${list[@]}" still make as many words as they have values.
  EXPECT_EQ(read.calls[3].splitting, (std::vector<std::size_t>{2, 3}));
  EXPECT_EQ(read.calls[3].expanding, (std::vector<std::size_t>{2, 3, 4}));
}

TEST(ScriptReaderTest, SaysWhatItCannotReadAndGoesOn) {
  struct Row {
    std::string_view name;
    std::string script;
    std::size_t fault_line;
    std::string_view what_has;
    std::size_t calls;  // still found
  };
  std::string deep;
  for (int i = 0; i < 200; ++i) deep += "( ";
  const std::vector<Row> rows = {
      {"unclosed double quote", "quib whoami\nquib send \"x\nquib ring y\n", 2, "double quote", 2},
      {"unclosed single quote", "quib send 'x\nquib ring y\n", 1, "single quote", 1},
      {"unclosed substitution", "a=$(quib whoami\nquib ring y", 1, "'('", 2},
      {"a stray ')'", "quib whoami )\nquib ring y\n", 1, "closes nothing", 2},
      // Its calls were given out before the fault was known: none is given twice.
      {"an unclosed subshell", "( quib whoami\nquib ring y\n$CMD x\n", 1, "'(' is not closed", 2},
      {"here-document without its end", "quib whoami\ncat <<EOF\nquib not\n", 2, "no line 'EOF'", 1},
      {"redirection without target", "quib whoami >\nquib ring y\n", 1, "redirection", 1},
      {"too deep", deep + "quib whoami\nquib ring y\n", 1, "too deeply", 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const quib::scripts::ScriptRead read = quib::scripts::read_script(row.script);
    ASSERT_EQ(read.faults.size(), 1U);
    EXPECT_EQ(quib::scripts::LineIndex(row.script).place(read.faults[0].offset).line, row.fault_line);
    EXPECT_NE(read.faults[0].what.find(row.what_has), std::string::npos) << read.faults[0].what;
    EXPECT_EQ(read.calls.size(), row.calls);
    EXPECT_LE(read.unseen.size(), 1U);
  }
}

// An empty substitution or string read one level past the limit has no byte of its own to
// be placed at: its fault once stood at the script's start, and the reader, going on at
// the line after the fault, read the same line again for ever.
TEST(ScriptReaderTest, AnEmptyPartTooDeepStandsAtItsOwnPlace) {
  for (const std::string_view empty : {"echo ``", "sh -c ''"}) {
    bool placed_at_it = false;
    for (std::size_t levels = 50; levels < 80; ++levels) {
      SCOPED_TRACE(std::string(empty) + " under " + std::to_string(levels) + " subshells");
      std::string script = "quib whoami\n";
      for (std::size_t i = 0; i < levels; ++i) script += "( ";
      script += empty;
      for (std::size_t i = 0; i < levels; ++i) script += " )";
      script += "\nquib ring y\n";
      const quib::scripts::ScriptRead read = quib::scripts::read_script(script);
      EXPECT_EQ(read.calls.size(), 2U);
      ASSERT_LE(read.faults.size(), 1U);
      if (read.faults.empty()) continue;
      const auto place = quib::scripts::LineIndex(script).place(read.faults[0].offset);
      EXPECT_EQ(place.line, 2U);
      // Columns from 1: the backquote or the quote that opens the empty part.
      placed_at_it = placed_at_it || place.column == 2 * levels + empty.find_first_of("`'") + 1;
    }
    EXPECT_TRUE(placed_at_it) << empty << ": no depth put the fault at the empty part";
  }
}

}  // namespace
