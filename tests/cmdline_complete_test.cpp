// The completion engine: what it offers at a cursor, read with the parser's own reading,
// and the reply a script reads.
#include <quib/cmdline/complete.h>

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <quib/cmdline/declaration_checks.h>
#include <quib/cmdline/parse.h>
#include "cmdline_test_grammar.h"
#include "complete_check.h"
#include "random_tree.h"

namespace {

using quib::cmdline::Candidate;
using quib::cmdline::CandidateKind;
using quib::cmdline::Completion;
using quib::cmdline::NamedSource;

std::vector<std::string> split(std::string_view line) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at <= line.size()) {
    const std::size_t space = std::min(line.find(' ', at), line.size());
    words.emplace_back(line.substr(at, space - at));
    at = space + 1;
  }
  return words;
}

/// The tool's tree and a command whose arguments take values from sources.
quib::cmdline::Command tree_with_sources() {
  quib::cmdline::Command root = cmdline_test::make_tool();
  root.add_subcommand("send")
      .about("Send to a peer")
      .arg(quib::cmdline::Arg("to").required().value_source("peer"))
      .arg(quib::cmdline::Arg("count")
               .long_name("count")
               .short_name('c')
               .value_type(quib::cmdline::ValueType::U32)
               .value_source("number"))
      .arg(quib::cmdline::Arg("via").long_name("via").value_source("peer"));
  static constexpr std::array<std::string_view, 3> shapes{"round", "square", "list"};
  static constexpr std::array<std::string_view, 2> modes{"fast", "-slow"};
  root.add_subcommand("pick")
      .about("Pick a shape")
      .arg(quib::cmdline::Arg("shape").allowed_values(shapes))
      .arg(quib::cmdline::Arg("mode").long_name("mode").allowed_values(modes))
      .arg(quib::cmdline::Arg("alone").long_name("alone").value_type(quib::cmdline::ValueType::Flag).exclusive());
  return root;
}

std::vector<Candidate> peers(std::string_view, std::span<const std::string>) {
  return {{"alpha", "First peer\nsecond line", CandidateKind::Value},
          {"beta", "", CandidateKind::Value},
          {"-dash", "", CandidateKind::Value},
          {"list", "a command's word", CandidateKind::Value}};
}

std::vector<Candidate> numbers(std::string_view, std::span<const std::string>) {
  return {{"7", "", CandidateKind::Value}, {"x", "not a number", CandidateKind::Value}};
}

const std::array<NamedSource, 2> sources{{{"peer", peers}, {"number", numbers}}};

/// The words offered for `line` (its last word at the cursor); a file request as "<file:PREFIX>".
std::vector<std::string> offered(const quib::cmdline::Command& root, std::string_view line) {
  std::vector<std::string> words = split(line);
  const std::string current = words.back();
  words.pop_back();
  std::vector<std::string> out;
  for (const Candidate& c : quib::cmdline::complete(root, words, current, sources).candidates) {
    out.push_back(c.kind == CandidateKind::File ? "<file:" + c.value + ">" : c.value);
  }
  return out;
}

using Words = std::vector<std::string>;

TEST(Complete, OffersWhatTheParserTakesAtTheCursor) {
  struct Row {
    std::string_view line;
    Words want;
  };
  const auto rows = std::to_array<Row>({
      // Command words: hidden commands and aliases never, `help` where the parser runs it.
      {"tool ", {"fetch", "note", "list", "sync", "export", "remote", "send", "pick", "help"}},
      {"tool re", {"remote"}},
      {"tool pu", {}},
      {"tool de", {}},
      {"tool remote ", {"add", "remove", "help"}},
      {"tool help ", {"fetch", "note", "list", "sync", "export", "remote", "send", "pick"}},
      {"tool help remote r", {"remove"}},
      {"tool help nosuch ", {}},
      // A hidden command or an alias typed in full completes like its command.
      {"tool pull --", {"--file", "--help"}},
      {"tool remote rm -", {"--help", "-h"}},
      {"tool debug-dump --", {"--verbose", "--help"}},
      // Options: the built-in ones with the names a command keeps, the version at the root only.
      {"tool -", {"--help", "-h", "--version", "-V"}},
      {"tool fetch u --", {"--retries", "--limit", "--quiet", "--dry-run", "--help"}},
      {"tool fetch u -", {"--retries", "--limit", "--quiet", "-q", "--dry-run", "-n", "--help", "-h"}},
      // Not again once given, unless repeatable; not when a conflict or exclusive group forbids it.
      {"tool fetch u -q --", {"--retries", "--limit", "--dry-run", "--help"}},
      {"tool fetch u -qn --", {"--retries", "--limit", "--help"}},
      {"tool note 1 -m a --", {"--message", "--help"}},
      {"tool list --all --", {"--verbose", "--help"}},
      {"tool list --offline --", {"--verbose", "--help"}},
      {"tool export --json --", {"--help"}},
      // After `--`, and after the first word of a trailing list, no options at all.
      {"tool list -- --", {}},
      {"tool note 1 w --", {}},
      // A refused word before the cursor leaves nothing to offer.
      {"tool nosuch ", {}},
      {"tool fetch u --nosuch --", {}},
      {"tool fetch u -q -q --", {}},
      {"tool fetch u --limit --", {}},
      // Paths go to the shell's file names, after what the word holds before the value.
      {"tool fetch u ", {"<file:>"}},
      {"tool sync --file ", {"<file:>"}},
      {"tool sync --file=no", {"<file:--file=>"}},
      {"tool fetch u d ", {}},
      // Values from a source: filtered by what is typed, checked by the argument's type,
      // never a word the parser reads as an option or as a command.
      {"tool send ", {"alpha", "beta", "list"}},
      {"tool send a", {"alpha"}},
      {"tool send -- ", {"alpha", "beta", "-dash", "list"}},
      {"tool send alpha --via ", {"alpha", "beta", "list"}},
      {"tool send alpha --via=", {"--via=alpha", "--via=beta", "--via=-dash", "--via=list"}},
      {"tool send alpha -c", {"-c"}},
      {"tool send alpha -c ", {"7"}},
      {"tool send alpha -c7", {"-c7"}},
      {"tool send alpha -c=", {"-c=7"}},
      // Allowed values in their order, only those the parser takes there.
      {"tool pick ", {"round", "square", "list"}},
      {"tool pick s", {"square"}},
      {"tool pick --mode ", {"fast"}},
      {"tool pick --mode=", {"--mode=fast", "--mode=-slow"}},
      // An argument that stands alone: not after another, and none after it.
      {"tool pick --", {"--mode", "--alone", "--help"}},
      {"tool pick --mode fast --", {"--help"}},
      {"tool pick --alone --", {"--help"}},
  });
  const quib::cmdline::Command root = tree_with_sources();
  for (const Row& row : rows) {
    SCOPED_TRACE("completing \"" + std::string(row.line) + "\"");
    EXPECT_EQ(offered(root, row.line), row.want);
  }
}

/// A command whose positional and option take "-" among their values, beside short
/// names to cluster, one of them in conflict with another.
quib::cmdline::Command tree_with_dash() {
  using quib::cmdline::Arg;
  using quib::cmdline::ValueType;
  static constexpr std::array<std::string_view, 1> verbose{"verbose"};
  quib::cmdline::Command root("pl");
  root.arg(Arg("where").value_source("place"))
      .arg(Arg("file").value_type(ValueType::Path))
      .arg(Arg("verbose").long_name("verbose").short_name('v').value_type(ValueType::Flag))
      .arg(Arg("quiet").short_name('q').value_type(ValueType::Flag).conflicts_with(verbose))
      .arg(Arg("mode").long_name("mode").short_name('m').value_source("place"));
  return root;
}

std::vector<Candidate> places(std::string_view, std::span<const std::string>) {
  return {{"-", "standard input", CandidateKind::Value},
          {"here", "", CandidateKind::Value},
          {"host:", "a host, a path to follow", CandidateKind::Value, true},
          {"-x", "", CandidateKind::Value}};
}

TEST(Complete, ALoneDashAndClustersAreWhatTheParserReadsThem) {
  struct Row {
    std::string_view line;
    Words want;
  };
  const auto rows = std::to_array<Row>({
      // A lone "-" is a plain word: options, and the positional's value "-" too.
      {"pl -", {"--verbose", "-v", "-q", "--mode", "-m", "--help", "-h", "-"}},
      {"pl ", {"-", "here", "host:"}},
      {"pl --mode -", {"-"}},
      // A path after a lone "-": a file name beginning with "-" is no value, so none is asked for.
      {"pl here -", {"--verbose", "-v", "-q", "--mode", "-m", "--help", "-h"}},
      {"pl here ", {"<file:>"}},
      // A cluster the parser takes whole is offered as it stands, an option last in it too.
      {"pl -vm", {"-vm"}},
      {"pl -qm", {"-qm"}},
      {"pl -vq", {}},
      {"pl -v -vm", {}},
      {"pl -vm ", {"-", "here", "host:"}},
      {"pl -vmh", {"-vmhere", "-vmhost:"}},
      {"pl -mv", {}},
  });
  const quib::cmdline::Command root = tree_with_dash();
  const std::array<NamedSource, 1> place{{{"place", places}}};
  for (const Row& row : rows) {
    SCOPED_TRACE("completing \"" + std::string(row.line) + "\"");
    std::vector<std::string> words = split(row.line);
    const std::string current = words.back();
    words.pop_back();
    Words got;
    for (const Candidate& c : quib::cmdline::complete(root, words, current, place).candidates) {
      got.push_back(c.kind == CandidateKind::File ? "<file:" + c.value + ">" : c.value);
    }
    EXPECT_EQ(got, row.want);
  }
}

TEST(Complete, ASourceAsksForNoSpaceAfterAValue) {
  const quib::cmdline::Command root = tree_with_dash();
  const std::array<NamedSource, 1> place{{{"place", places}}};
  const std::vector<std::string> before{"pl"};
  const Completion host = quib::cmdline::complete(root, before, "ho", place);
  ASSERT_EQ(host.candidates.size(), 1U);
  EXPECT_TRUE(host.candidates[0].no_space);
  EXPECT_TRUE(host.has(quib::cmdline::Directive::NoSpace));
  EXPECT_EQ(quib::cmdline::completion_reply(host), "quib-complete 1\nhost:\ta host, a path to follow\n:5\n");
  // Only a value offered asks: one filtered out leaves the space after the others.
  EXPECT_FALSE(quib::cmdline::complete(root, before, "he", place).has(quib::cmdline::Directive::NoSpace));
}

TEST(Complete, DescriptionsAreOneShortLine) {
  const quib::cmdline::Command root = tree_with_sources();
  const std::vector<std::string> before{"tool", "send"};
  const Completion c = quib::cmdline::complete(root, before, "al", sources);
  ASSERT_EQ(c.candidates.size(), 1U);
  EXPECT_EQ(c.candidates[0].description, "First peer second line");
  EXPECT_EQ(c.candidates[0].kind, CandidateKind::Value);
  // A source's order is kept; nothing else asks for that.
  EXPECT_TRUE(c.has(quib::cmdline::Directive::KeepOrder));
  const std::vector<std::string> root_only{"tool"};
  const Completion commands = quib::cmdline::complete(root, root_only, "f", sources);
  ASSERT_EQ(commands.candidates.size(), 1U);
  EXPECT_EQ(commands.candidates[0], (Candidate{"fetch", "Fetch a resource from a URL", CandidateKind::Command}));
  // Command words ask nothing of the script: a space after each, in the shell's order.
  EXPECT_EQ(commands.directives, 0U);
}

/// A level where command words and a sourced positional stand side by side.
quib::cmdline::Command tree_with_words_beside_a_source() {
  quib::cmdline::Command root("hub");
  root.arg(quib::cmdline::Arg("peer").value_source("peer"));
  root.add_subcommand("status").about("Show the hub's status");
  root.add_subcommand("stop").about("Stop the hub");
  return root;
}

std::vector<Candidate> failing(std::string_view, std::span<const std::string>) { throw std::runtime_error("no state"); }

TEST(Complete, ASourceThatFailsOrIsMissingOffersNothingOfItsOwn) {
  const quib::cmdline::Command root = tree_with_words_beside_a_source();
  const std::vector<std::string> before{"hub"};
  const auto words = [&](std::span<const NamedSource> registered, std::string_view current) {
    Words out;
    for (const Candidate& c : quib::cmdline::complete(root, before, current, registered).candidates) {
      out.push_back(c.value);
    }
    return out;
  };
  const std::array<NamedSource, 1> working{{{"peer", peers}}};
  const std::array<NamedSource, 1> throwing{{{"peer", failing}}};
  EXPECT_EQ(words(working, ""), (Words{"status", "stop", "help", "alpha", "beta", "list"}));
  // The command words beside the source's values are still offered, whatever the source does.
  EXPECT_EQ(words(throwing, ""), (Words{"status", "stop", "help"}));
  EXPECT_EQ(words(throwing, "st"), (Words{"status", "stop"}));
  EXPECT_EQ(words({}, ""), (Words{"status", "stop", "help"}));
  // Where the source's values are all that stands, there is nothing to offer.
  const quib::cmdline::Command tool = tree_with_sources();
  const std::vector<std::string> send{"tool", "send"};
  EXPECT_TRUE(quib::cmdline::complete(tool, send, "", throwing).candidates.empty());
  EXPECT_TRUE(quib::cmdline::complete(tool, send, "", {}).candidates.empty());
  // The source sees the value typed so far and the words before it.
  std::string seen;
  const std::array<NamedSource, 1> recording{
      {{"peer", [&seen](std::string_view current, std::span<const std::string> words) {
          seen = std::string(current) + "|" + words.back();
          return std::vector<Candidate>{};
        }}}};
  const std::vector<std::string> with_option{"tool", "send", "x"};
  (void)quib::cmdline::complete(tool, with_option, "--via=b", recording);
  EXPECT_EQ(seen, "b|x");
}

// What a program's test sees of sources that do not match the tree: each fault named.
TEST(SourceFaults, NamesEachMismatchBetweenTreeAndRegistry) {
  const quib::cmdline::Command root = tree_with_sources();
  const quib::cmdline::ValueSource none;
  struct Row {
    std::string_view name;
    std::vector<NamedSource> registered;
    std::vector<std::string> faults;
  };
  const std::vector<Row> rows{
      {"each declared source registered once", {{"peer", peers}, {"number", numbers}}, {}},
      {"the order of registration is free", {{"number", numbers}, {"peer", peers}}, {}},
      {"nothing registered",
       {},
       {"tool send: argument 'to' takes values from the source 'peer', which is not registered",
        "tool send: argument 'count' takes values from the source 'number', which is not registered"}},
      {"a name mistyped",
       {{"peer", peers}, {"nmuber", numbers}},
       {"tool send: argument 'count' takes values from the source 'number', which is not registered",
        "tool: the source 'nmuber' is registered, but no argument declares it"}},
      {"a name registered twice",
       {{"peer", peers}, {"number", numbers}, {"peer", failing}},
       {"tool: the source 'peer' is registered twice"}},
      {"a name registered with no function",
       {{"peer", peers}, {"number", none}},
       {"tool: the source 'number' is registered with no function"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> got;
    for (const quib::cmdline::DeclarationFault& f : quib::cmdline::source_faults(root, row.registered)) {
      got.push_back(f.text());
    }
    EXPECT_EQ(got, row.faults);
  }
  // A tree that declares no source wants none registered.
  const std::array<NamedSource, 1> extra{{{"peer", peers}}};
  EXPECT_TRUE(quib::cmdline::source_faults(cmdline_test::make_tool(), {}).empty());
  EXPECT_EQ(quib::cmdline::source_faults(cmdline_test::make_tool(), extra).size(), 1U);
}

TEST(Complete, ReplyFormat) {
  const Completion c{{{"alpha", "First", CandidateKind::Value},
                      {"bad\tvalue", "", CandidateKind::Value},
                      {"bad\nvalue", "", CandidateKind::Value},
                      {std::string("nul\0x", 5), "", CandidateKind::Value},
                      {"a b", "two\nlines\tand tab", CandidateKind::Value},
                      {"--into=", "", CandidateKind::File}},
                     static_cast<unsigned>(quib::cmdline::Directive::NoSpace)};
  EXPECT_EQ(quib::cmdline::completion_reply(c), "quib-complete 1\nalpha\tFirst\na b\ttwo\n:9:--into=\n");
  EXPECT_EQ(quib::cmdline::completion_reply({}), "quib-complete 1\n:0\n");
  EXPECT_EQ(quib::cmdline::completion_variable("quib"), "QUIB_COMPLETE");
  EXPECT_EQ(quib::cmdline::completion_variable("quib-parse"), "QUIB_PARSE_COMPLETE");
  EXPECT_EQ(quib::cmdline::completion_variable("my.tool2"), "MY_TOOL2_COMPLETE");
  // A shell reads `2FA_COMPLETE=bash` as a command, not an assignment.
  EXPECT_EQ(quib::cmdline::completion_variable("2fa"), "_2FA_COMPLETE");
}

}  // namespace

namespace agreement {

// Random trees (the fuzz targets' own builder) and random partial lines: what is offered
// is what the parser takes, and what the parser takes is offered.
TEST(Complete, AgreesWithTheParserOnRandomTreesAndLines) {
  constexpr std::array<std::string_view, 22> words{"run",   "go",    "x",  "help", "run-all", "--a", "--b", "--c",
                                                   "--dd",  "--e-e", "-a", "-b",   "-h",      "-V",  "-ab", "--a=7",
                                                   "--b=x", "--",    "7",  "-",    "--help",  "x=y"};
  constexpr std::array<std::string_view, 15> currents{"",  "-",    "--", "r",  "g",   "--a", "--d", "-a",
                                                      "h", "--b=", "x",  "-b", "-ab", "-ba", "-bV"};
  std::mt19937 random(20261215);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same lines on every run
  std::size_t trees = 0;
  std::size_t lines = 0;
  while (trees < 400) {
    std::string bytes(48, '\0');
    for (char& b : bytes) b = static_cast<char>(random() & 0xFFU);
    fuzz::Bytes in(bytes);
    const quib::cmdline::Command tree = fuzz::random_tree(in);
    if (!quib::cmdline::declaration_faults(tree).empty()) continue;
    ++trees;
    for (int n = 0; n < 12; ++n) {
      std::vector<std::string> before{"prog"};
      const std::size_t count = random() % 5;
      for (std::size_t k = 0; k < count; ++k) before.emplace_back(words.at(random() % words.size()));
      const std::string_view current = currents.at(random() % currents.size());
      ++lines;
      std::string shown;
      for (const std::string& w : before) shown += w + " ";
      SCOPED_TRACE(shown + "[" + std::string(current) + "]");
      ASSERT_EQ(fuzz::completion_disagreement(tree, before, current), "");
    }
  }
  EXPECT_EQ(lines, 4800U);
}

}  // namespace agreement
