// Reading rules of the engine: what each command line yields, which kind refuses it,
// the order of faults, and hostile input.
#include <quib/cmdline/parse.h>

#include <quib/cmdline/native.h>
#include <quib/cmdline/terminal.h>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "cmdline/suggest.h"
#include "cmdline/utf8.h"
#include "cmdline_test_grammar.h"

namespace {

using cmdline_test::dump;
using cmdline_test::make_tool;
using quib::cmdline::ErrorKind;

std::vector<std::string> argv_of(const std::vector<std::string_view>& words) {
  std::vector<std::string> out{"tool"};
  for (const std::string_view w : words) out.emplace_back(w);
  return out;
}

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& w : words) {
    out += '[';
    out += w;
    out += ']';
  }
  return out;
}

struct Accepted {
  std::vector<std::string_view> words;
  std::string_view expected;  ///< dump() of the matches
};

TEST(Parse, AcceptedLinesGiveTheirValues) {
  const std::vector<Accepted> rows = {
      {{"fetch", "http://a"}, " fetch url=http://a retries=3 quiet=false dry_run=false"},
      {{"fetch", "http://a", "out.bin", "--retries", "5", "--limit", "18446744073709551615", "-q"},
       " fetch url=http://a dest=out.bin retries=5 limit=18446744073709551615 quiet=true dry_run=false"},
      {{"fetch", "--retries=0007", "-nq", "http://a"}, " fetch url=http://a retries=7 quiet=true dry_run=true"},
      {{"fetch", "--retries", "4294967295", "u"}, " fetch url=u retries=4294967295 quiet=false dry_run=false"},
      {{"fetch", "--limit=0", "--", "-dash"}, " fetch url=-dash retries=3 limit=0 quiet=false dry_run=false"},
      {{"fetch", "a", "--", "--quiet"}, " fetch url=a dest=--quiet retries=3 quiet=false dry_run=false"},
      {{"fetch", "-"}, " fetch url=- retries=3 quiet=false dry_run=false"},
      {{"fetch", ""}, " fetch url= retries=3 quiet=false dry_run=false"},
      {{"fetch", "true"}, " fetch url=true retries=3 quiet=false dry_run=false"},
      {{"note", "7"}, " note id=7"},
      {{"note", "7", "-m", "one", "--message", "two", "-mthree", "-m=four", "--message="},
       " note id=7 message=one|two|three|four|"},
      {{"note", "-m", "first", "7", "a", "--message", "b", "--", "-c"},
       " note id=7 message=first words=a|--message|b|--|-c"},
      {{"note", "7", "--", "--x", "y"}, " note id=7 words=--x|y"},
      {{"note", "007", "help", "-h", "--version"}, " note id=7 words=help|-h|--version"},
      {{"note", "--", "7", "--"}, " note id=7 words=--"},
      {{"list"}, " list mode=short all=false offline=false verbose=false"},
      {{"list", "long", "-av"}, " list mode=long all=true offline=false verbose=true"},
      {{"list", "--offline", "-v"}, " list mode=short all=false offline=true verbose=true"},
      {{"pull", "--file", "/tmp/x"}, " sync file=/tmp/x"},
      // A path keeps its bytes where paths are bytes; on Windows each ill-formed one is U+FFFD.
      {{"sync", "--file=\xff\xfe"}, quib::cmdline::paths_are_bytes ? " sync file=\xff\xfe" : " sync file=\uFFFD\uFFFD"},
      {{"sync", "--file=Gr\u00fc\u00dfe"}, " sync file=Gr\u00fc\u00dfe"},
      {{"sync", "--file", "-"}, " sync file=-"},
      {{"export", "--csv"}, " export json=false csv=true"},
      {{"remote", "add", "o", "https://x"}, " remote add name=o url=https://x"},
      {{"remote", "rm", "origin"}, " remote remove name=origin"},
      {{"remote", "delete", "origin"}, " remote remove name=origin"},
      {{"remote", "prune"}, " remote prune"},
      {{"debug-dump"}, " debug-dump verbose=false"},
  };
  const auto tree = make_tool();
  for (const Accepted& row : rows) {
    const auto words = argv_of(row.words);
    SCOPED_TRACE(joined(words));
    auto result = quib::cmdline::parse(tree, words);
    ASSERT_TRUE(result.has_value()) << result.error().text_form();
    EXPECT_EQ(dump(tree, *result), row.expected);
  }
}

struct Refused {
  std::vector<std::string_view> words;
  ErrorKind kind;
};

TEST(Parse, RefusedLinesGiveTheirKind) {
  const std::vector<Refused> rows = {
      // command words: exact and case-sensitive, no prefixes
      {{"nope"}, ErrorKind::InvalidSubcommand},
      {{"Fetch"}, ErrorKind::InvalidSubcommand},
      {{"fet"}, ErrorKind::InvalidSubcommand},
      {{""}, ErrorKind::InvalidSubcommand},
      {{"remote", "nope"}, ErrorKind::InvalidSubcommand},
      {{"remote", "add", "o", "u", "x"}, ErrorKind::UnknownArgument},
      // after "--" no word selects a command
      {{"--", "fetch"}, ErrorKind::UnknownArgument},
      // names
      {{"--nope"}, ErrorKind::UnknownArgument},
      {{"-x"}, ErrorKind::UnknownArgument},
      {{"--="}, ErrorKind::UnknownArgument},
      {{"fetch", "a", "b", "c"}, ErrorKind::UnknownArgument},
      {{"fetch", "a", "--bogus"}, ErrorKind::UnknownArgument},
      {{"fetch", "-5"}, ErrorKind::UnknownArgument},
      {{"fetch", "a", "-qx"}, ErrorKind::UnknownArgument},
      {{"fetch", "a", "--version"}, ErrorKind::UnknownArgument},
      {{"remote", "-V"}, ErrorKind::UnknownArgument},
      // required arguments and commands
      {{"fetch"}, ErrorKind::MissingRequiredArgument},
      {{"note"}, ErrorKind::MissingRequiredArgument},
      {{"remote", "add", "o"}, ErrorKind::MissingRequiredArgument},
      {{"export"}, ErrorKind::MissingRequiredArgument},
      {{"remote", "--"}, ErrorKind::MissingSubcommand},
      // values that are missing or refused
      {{"fetch", "a", "--retries"}, ErrorKind::InvalidValue},
      {{"fetch", "a", "--retries", "--quiet"}, ErrorKind::InvalidValue},
      {{"fetch", "a", "--retries", "-1"}, ErrorKind::InvalidValue},
      {{"fetch", "a", "--retries", "--"}, ErrorKind::InvalidValue},
      {{"note", "1", "-m"}, ErrorKind::InvalidValue},
      {{"fetch", "a", "--quiet=yes"}, ErrorKind::InvalidValue},
      {{"fetch", "a", "--quiet="}, ErrorKind::InvalidValue},
      {{"fetch", "a", "-q=yes"}, ErrorKind::InvalidValue},
      {{"--help=x"}, ErrorKind::InvalidValue},
      {{"sync", "--file="}, ErrorKind::InvalidValue},
      {{"sync", "--file", ""}, ErrorKind::InvalidValue},
      {{"fetch", "a", "--retries", "-"}, ErrorKind::ValueValidation},
      {{"fetch", "a", "--retries", "4294967296"}, ErrorKind::ValueValidation},
      {{"fetch", "a", "--limit", "18446744073709551616"}, ErrorKind::ValueValidation},
      {{"fetch", "a", "--limit", "99999999999999999999999999"}, ErrorKind::ValueValidation},
      {{"fetch", "a", "--limit", "+1"}, ErrorKind::ValueValidation},
      {{"fetch", "a", "--limit", " 1"}, ErrorKind::ValueValidation},
      {{"fetch", "a", "--limit", "1 "}, ErrorKind::ValueValidation},
      {{"fetch", "a", "--limit", "0x10"}, ErrorKind::ValueValidation},
      {{"fetch", "a", "--limit", "1e3"}, ErrorKind::ValueValidation},
      {{"fetch", "a", "--limit", "\xd9\xa1"}, ErrorKind::ValueValidation},  // ARABIC-INDIC DIGIT ONE
      {{"fetch", "a", "--limit="}, ErrorKind::ValueValidation},
      {{"note", "x"}, ErrorKind::ValueValidation},
      // text must be well-formed UTF-8
      {{"fetch", "\xff"}, ErrorKind::InvalidUtf8},
      {{"note", "1", "-m", "\xc0\xaf"}, ErrorKind::InvalidUtf8},         // overlong '/'
      {{"note", "1", "a", "\xed\xa0\x80"}, ErrorKind::InvalidUtf8},      // surrogate
      {{"note", "1", "a", "\xf4\x90\x80\x80"}, ErrorKind::InvalidUtf8},  // above U+10FFFF
      {{"note", "1", "a", "\xe2\x82"}, ErrorKind::InvalidUtf8},          // truncated
      {{"note", "1", "--message=ok\x80"}, ErrorKind::InvalidUtf8},       // stray continuation
      // conflicts and repeats
      {{"list", "--all", "--offline"}, ErrorKind::ArgumentConflict},
      {{"list", "--offline", "--all"}, ErrorKind::ArgumentConflict},
      {{"list", "--offline", "-va"}, ErrorKind::ArgumentConflict},
      {{"export", "--json", "--csv"}, ErrorKind::ArgumentConflict},
      {{"fetch", "a", "-q", "--quiet"}, ErrorKind::ArgumentConflict},
      {{"fetch", "a", "--retries", "1", "--retries=2"}, ErrorKind::ArgumentConflict},
      {{"list", "-vv"}, ErrorKind::ArgumentConflict},
      // built-in help and version
      {{"--help"}, ErrorKind::DisplayHelp},
      {{"-h"}, ErrorKind::DisplayHelp},
      {{"help"}, ErrorKind::DisplayHelp},
      {{"help", "fetch"}, ErrorKind::DisplayHelp},
      {{"help", "remote", "rm"}, ErrorKind::DisplayHelp},
      {{"help", "remote", "prune"}, ErrorKind::DisplayHelp},
      {{"help", "pull"}, ErrorKind::DisplayHelp},
      {{"help", "debug-dump"}, ErrorKind::DisplayHelp},
      {{"help", "help"}, ErrorKind::DisplayHelp},
      {{"remote", "help", "add"}, ErrorKind::DisplayHelp},
      {{"fetch", "--help"}, ErrorKind::DisplayHelp},
      {{"remote", "add", "-h"}, ErrorKind::DisplayHelp},
      {{"fetch", "a", "-qh"}, ErrorKind::DisplayHelp},
      {{"help", "nope"}, ErrorKind::InvalidSubcommand},
      {{"help", "remote", "nope"}, ErrorKind::InvalidSubcommand},
      {{"help", "fetch", "x"}, ErrorKind::InvalidSubcommand},
      {{}, ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand},
      {{"remote"}, ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand},
      {{"-V"}, ErrorKind::DisplayVersion},
      {{"--version"}, ErrorKind::DisplayVersion},
  };
  const auto tree = make_tool();
  for (const Refused& row : rows) {
    const auto words = argv_of(row.words);
    SCOPED_TRACE(joined(words));
    auto result = quib::cmdline::parse(tree, words);
    ASSERT_FALSE(result.has_value()) << dump(tree, *result);
    EXPECT_EQ(quib::cmdline::kind_name(result.error().kind()), quib::cmdline::kind_name(row.kind))
        << result.error().text_form();
    EXPECT_TRUE(result.error().is_completed());
  }
}

TEST(Parse, EmptyArgumentVectorIsBare) {
  const auto tree = make_tool();
  const std::vector<std::string> nothing;
  auto result = quib::cmdline::parse(tree, nothing);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind(), ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand);
}

// A grammar whose first command has a conflict and a required argument, so that the
// order of the checks shows.
quib::cmdline::Command make_ordered() {
  using quib::cmdline::Arg;
  using quib::cmdline::Command;
  using quib::cmdline::ValueType;
  static constexpr std::array<std::string_view, 1> b_conflicts{"a"};
  Command root("ord");
  root.arg(Arg("a").long_name("a").value_type(ValueType::Flag))
      .arg(Arg("b").long_name("b").value_type(ValueType::Flag).conflicts_with(b_conflicts))
      .arg(Arg("n").long_name("n").value_name("N").value_type(ValueType::U64))
      .arg(Arg("need").value_name("NEED").required())
      .subcommand(Command("sub").arg(Arg("x").value_name("X").required()));
  return root;
}

struct Ordered {
  std::vector<std::string_view> words;
  ErrorKind kind;
  std::string_view names;  ///< a piece the message must hold: the fault found first
};

TEST(Parse, FirstFaultFromTheLeftThenConflictsThenRequired) {
  const std::vector<Ordered> rows = {
      {{"--bogus", "--n", "x"}, ErrorKind::UnknownArgument, "'--bogus'"},
      {{"--n", "x", "--bogus"}, ErrorKind::ValueValidation, "'x'"},
      {{"--a", "--b", "--bogus"}, ErrorKind::UnknownArgument, "'--bogus'"},
      {{"--a", "--b", "--a"}, ErrorKind::ArgumentConflict, "'--a' cannot be used multiple times"},
      {{"--a", "--b"}, ErrorKind::ArgumentConflict, "'--b' cannot be used with '--a'"},
      {{"--b", "--a"}, ErrorKind::ArgumentConflict, "'--a' cannot be used with '--b'"},
      {{"--help", "--bogus"}, ErrorKind::DisplayHelp, "Usage: ord"},
      {{"--bogus", "--help"}, ErrorKind::UnknownArgument, "'--bogus'"},
      // this level's checks run when the command word is read, before its own words
      {{"--a", "--b", "sub"}, ErrorKind::ArgumentConflict, "Usage: ord [OPTIONS] <NEED> [COMMAND]"},
      {{"sub"}, ErrorKind::MissingRequiredArgument, "<NEED>"},
      {{"w", "sub"}, ErrorKind::MissingRequiredArgument, "Usage: ord sub <X>"},
      {{"w", "sub", "--bogus"}, ErrorKind::UnknownArgument, "Usage: ord sub <X>"},
  };
  const auto tree = make_ordered();
  for (const Ordered& row : rows) {
    std::vector<std::string> words{"ord"};
    for (const std::string_view w : row.words) words.emplace_back(w);
    SCOPED_TRACE(joined(words));
    auto result = quib::cmdline::parse(tree, words);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(quib::cmdline::kind_name(result.error().kind()), quib::cmdline::kind_name(row.kind));
    EXPECT_NE(result.error().message().find(row.names), std::string::npos) << result.error().message();
  }
}

TEST(Parse, SubcommandWordWinsOverAFreePositionalAndTheRestIsPositional) {
  const auto tree = make_ordered();
  auto chosen = quib::cmdline::parse(tree, std::vector<std::string>{"ord", "w", "sub", "x"});
  ASSERT_TRUE(chosen.has_value()) << chosen.error().text_form();
  EXPECT_EQ(dump(tree, *chosen), " a=false b=false need=w sub x=x");
  auto positional = quib::cmdline::parse(tree, std::vector<std::string>{"ord", "--", "sub"});
  ASSERT_TRUE(positional.has_value()) << positional.error().text_form();
  EXPECT_EQ(dump(tree, *positional), " a=false b=false need=sub");
}

TEST(Parse, SuggestionsNameOnlyVisibleCloseWords) {
  struct Row {
    std::vector<std::string_view> words;
    std::string_view tip;  ///< empty: no tip at all
  };
  const std::vector<Row> rows = {
      {{"fetc"}, "tip: a similar subcommand exists: 'fetch'"},
      {{"FETCH"}, "tip: a similar subcommand exists: 'fetch'"},
      {{"lsit"}, "tip: a similar subcommand exists: 'list'"},
      {{"exprot"}, "tip: a similar subcommand exists: 'export'"},
      {{"hlep"}, "tip: a similar subcommand exists: 'help'"},
      {{"remote", "ad"}, "tip: a similar subcommand exists: 'add'"},
      {{"x"}, ""},
      {{"debug-dum"}, ""},       // hidden command
      {{"remote", "prun"}, ""},  // hidden command
      {{"pul"}, ""},             // aliases are never shown
      {{"fetch", "a", "--quite"}, "tip: a similar argument exists: '--quiet'"},
      {{"fetch", "a", "--hepl"}, "tip: a similar argument exists: '--help'"},
      {{"fetch", "--zzz"}, "tip: to pass '--zzz' as a value, use '-- --zzz'"},
      {{"fetch", "a", "b", "--zzz"}, ""},
  };
  const auto tree = make_tool();
  for (const Row& row : rows) {
    const auto words = argv_of(row.words);
    SCOPED_TRACE(joined(words));
    auto result = quib::cmdline::parse(tree, words);
    ASSERT_FALSE(result.has_value());
    const std::string& message = result.error().message();
    if (row.tip.empty()) {
      EXPECT_EQ(message.find("tip:"), std::string::npos) << message;
    } else {
      EXPECT_NE(message.find(row.tip), std::string::npos) << message;
    }
  }
}

// With a limit, the distance stops once no cell can come back under it: up to the limit
// the answer is the distance itself, past it some number above the limit. Every pair of
// words of up to four letters over "abA" (a case pair and a letter to swap with).
TEST(Parse, AnEditDistanceWithALimitAgreesWithTheWholeTable) {
  std::vector<std::string> words{""};
  for (std::size_t from = 0; words[from].size() < 4; ++from) {
    for (const char c : std::string_view("abA")) words.push_back(words[from] + c);
  }
  for (const std::string& a : words) {
    for (const std::string& b : words) {
      const std::size_t whole = quib::cmdline::detail::edit_distance(a, b);
      for (std::size_t limit = 0; limit <= 4; ++limit) {
        const std::size_t bounded = quib::cmdline::detail::edit_distance(a, b, limit);
        if (whole <= limit) {
          EXPECT_EQ(bounded, whole) << "'" << a << "' '" << b << "' within " << limit;
        } else {
          EXPECT_GT(bounded, limit) << "'" << a << "' '" << b << "' within " << limit;
        }
      }
    }
  }
}

std::string_view not_empty(std::string_view value) noexcept { return value.empty() ? "a name cannot be empty" : ""; }

// A tool whose options are ways of their own (an exclusive group), need one another,
// stand alone or take only some values or one a rule of its own takes, and that chooses
// the colour of its refusals.
quib::cmdline::Command make_gate() {
  using quib::cmdline::Arg;
  using quib::cmdline::ArgGroup;
  using quib::cmdline::Command;
  using quib::cmdline::ValueType;
  static constexpr std::array<std::string_view, 2> ways{"batch", "script"};
  static constexpr std::array<std::string_view, 1> a_way{"Ways"};
  static constexpr std::array<std::string_view, 2> script_and_check{"script", "check"};
  static constexpr std::array<std::string_view, 3> levels{"1", "2", "3"};
  static constexpr std::array<std::string_view, 2> shapes{"round", "square"};
  Command root("gate");
  root.group(ArgGroup("Ways").members(ways))
      .arg(quib::cmdline::color_arg())
      .arg(Arg("batch").long_name("batch").value_type(ValueType::Flag))
      .arg(Arg("script").long_name("script").value_type(ValueType::Flag))
      .arg(Arg("check").long_name("check").value_type(ValueType::Flag).needs(a_way))
      .arg(Arg("strict").long_name("strict").value_type(ValueType::Flag).needs(script_and_check))
      .arg(Arg("alone").long_name("alone").value_type(ValueType::Flag).exclusive())
      .arg(Arg("level").long_name("level").short_name('l').value_type(ValueType::U32).allowed_values(levels))
      .arg(Arg("name").long_name("name").value_rule(not_empty))
      .arg(Arg("shape").value_name("SHAPE").allowed_values(shapes));
  return root;
}

std::vector<std::string> gate_words(const std::vector<std::string_view>& words) {
  std::vector<std::string> out{"gate"};
  out.insert(out.end(), words.begin(), words.end());
  return out;
}

TEST(Parse, AllowedValuesNeedsAndArgumentsThatStandAlone) {
  const auto tree = make_gate();
  const std::vector<Accepted> accepted = {
      {{}, " color=auto batch=false script=false check=false strict=false alone=false"},
      {{"--batch", "--check"}, " color=auto batch=true script=false check=true strict=false alone=false"},
      {{"--strict", "--check", "--script"}, " color=auto batch=false script=true check=true strict=true alone=false"},
      {{"--alone"}, " color=auto batch=false script=false check=false strict=false alone=true"},
      {{"--level", "2", "square", "--color=never"},
       " color=never batch=false script=false check=false strict=false alone=false level=2 shape=square"},
      {{"-l3", "--name", "x", "--", "round"},
       " color=auto batch=false script=false check=false strict=false alone=false level=3 name=x shape=round"},
  };
  for (const Accepted& row : accepted) {
    const std::vector<std::string> words = gate_words(row.words);
    SCOPED_TRACE(joined(words));
    auto result = quib::cmdline::parse(tree, words);
    ASSERT_TRUE(result.has_value()) << result.error().text_form();
    EXPECT_EQ(dump(tree, *result), row.expected);
  }
  const std::vector<Ordered> refused = {
      {{"--check"}, ErrorKind::MissingRequiredArgument, "not provided:\n  <--batch|--script>\n\nUsage"},
      {{"--strict", "--script"}, ErrorKind::MissingRequiredArgument, "not provided:\n  --check\n\nUsage"},
      // what an argument not given needs is not asked for
      {{"--strict"}, ErrorKind::MissingRequiredArgument, "not provided:\n  --script\n  --check\n\nUsage"},
      {{"--batch", "--script"}, ErrorKind::ArgumentConflict, "'--script' cannot be used with '--batch'"},
      {{"--alone", "--batch"}, ErrorKind::ArgumentConflict, "'--batch' cannot be used with '--alone'"},
      {{"--batch", "--alone"}, ErrorKind::ArgumentConflict, "'--alone' cannot be used with '--batch'"},
      {{"--color", "never", "--alone"}, ErrorKind::ArgumentConflict, "'--alone' cannot be used with '--color <WHEN>'"},
      // conflicts are judged before what is missing
      {{"--check", "--alone"}, ErrorKind::ArgumentConflict, "'--alone' cannot be used with '--check'"},
      {{"--level", "4"},
       ErrorKind::InvalidValue,
       "error: invalid value '4' for '--level <LEVEL>': expected 1, 2 or 3\n"},
      // allowed as written: "01" is the number 1, but not the word "1"
      {{"-l01"}, ErrorKind::InvalidValue, "'01' for '--level <LEVEL>': expected 1, 2 or 3"},
      {{"--level=x"}, ErrorKind::ValueValidation, "invalid digit"},
      {{"triangle"}, ErrorKind::InvalidValue, "'triangle' for '[SHAPE]': expected round or square"},
      {{"--color=blue", "round"},
       ErrorKind::InvalidValue,
       "'blue' for '--color <WHEN>': expected auto, always or never"},
      {{"--color", "Never"}, ErrorKind::InvalidValue, "'Never' for '--color <WHEN>'"},
      {{"--level", "5", "--level", "1"}, ErrorKind::InvalidValue, "'5'"},
      {{"--name="},
       ErrorKind::ValueValidation,
       "error: invalid value '' for '--name <NAME>': a name cannot be empty\n"},
  };
  for (const Ordered& row : refused) {
    const std::vector<std::string> words = gate_words(row.words);
    SCOPED_TRACE(joined(words));
    auto result = quib::cmdline::parse(tree, words);
    ASSERT_FALSE(result.has_value()) << dump(tree, *result);
    EXPECT_EQ(quib::cmdline::kind_name(result.error().kind()), quib::cmdline::kind_name(row.kind));
    EXPECT_NE(result.error().message().find(row.names), std::string::npos) << result.error().message();
  }
}

TEST(Parse, ARefusalRecordsTheColourItsLineChose) {
  using quib::cmdline::ColorChoice;
  struct Row {
    std::vector<std::string_view> words;
    ColorChoice color;
  };
  const std::vector<Row> rows = {
      {{"--color", "always", "--bogus"}, ColorChoice::Always},
      // a choice after the refused word still counts, as long as options lead
      {{"--bogus", "--color=never"}, ColorChoice::Never},
      {{"--color", "always", "--help"}, ColorChoice::Always},
      {{"--color=always", "--color", "never"}, ColorChoice::Always},
      {{"--color", "blue"}, ColorChoice::Auto},
      {{"--color", "--bogus"}, ColorChoice::Auto},
      {{"triangle", "--color", "always"}, ColorChoice::Auto},
      {{"--", "--color=always", "x"}, ColorChoice::Auto},
  };
  const auto tree = make_gate();
  for (const Row& row : rows) {
    const std::vector<std::string> words = gate_words(row.words);
    SCOPED_TRACE(joined(words));
    auto result = quib::cmdline::parse(tree, words);
    ASSERT_FALSE(result.has_value()) << dump(tree, *result);
    EXPECT_EQ(result.error().facts().color, row.color);
  }
  // A tree that declares no colour choice reads no colour from its line.
  auto plain = quib::cmdline::parse(make_tool(), argv_of({"--color=always", "fetch"}));
  ASSERT_FALSE(plain.has_value());
  EXPECT_EQ(plain.error().facts().color, ColorChoice::Auto);
}

TEST(Parse, TrailingListTakesEveryWordAfterItsFirst) {
  const auto tree = make_tool();
  std::vector<std::string> words = argv_of({"note", "-m", "before", "1", "first"});
  const std::vector<std::string> rest = {"--message", "x",         "-m", "--", "--",  "-h",
                                         "help",      "--version", "-",  "",   "-q=1"};
  words.insert(words.end(), rest.begin(), rest.end());
  auto result = quib::cmdline::parse(tree, words);
  ASSERT_TRUE(result.has_value()) << result.error().text_form();
  auto note = result->take_subcommand();
  ASSERT_TRUE(note.has_value());
  EXPECT_EQ(note->second.take_all<std::string>("message"), std::vector<std::string>{"before"});
  std::vector<std::string> expected{"first"};
  expected.insert(expected.end(), rest.begin(), rest.end());
  EXPECT_EQ(note->second.take_all<std::string>("words"), expected);
}

bool all_messages_are_sound(const quib::cmdline::Result<quib::cmdline::Matches>& result) {
  if (result.has_value()) return true;
  const quib::cmdline::ParseError& e = result.error();
  const std::string& m = e.message();
  if (m.empty() || !quib::cmdline::detail::is_valid_utf8(m) || !e.is_completed()) return false;
  if (e.text_form().find('\n') != std::string::npos) return false;
  switch (e.kind()) {
    case ErrorKind::DisplayHelp:
    case ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand:
    case ErrorKind::DisplayVersion:
      return true;
    default:
      return m.starts_with("error: ") && m.ends_with("\n\nFor more information, try '--help'.\n");
  }
}

// Every line of up to three words drawn from a pool of awkward words, after several
// command prefixes: each gives matches or a sound error.
TEST(Parse, EveryShortLineOfAwkwardWordsGivesMatchesOrASoundError) {
  const std::vector<std::string> pool = {"",
                                         "-",
                                         "--",
                                         "=",
                                         "--=",
                                         "-=",
                                         "---",
                                         "fetch",
                                         "help",
                                         "-h",
                                         "-q",
                                         "-qq",
                                         "--quiet=",
                                         "-m",
                                         "-m=",
                                         "--message",
                                         "--retries=",
                                         "5",
                                         "\xff",
                                         "\xc3",
                                         "-\xc3",
                                         "--\xff",
                                         "\xed\xa0\x80",
                                         "rm",
                                         "--limit",
                                         std::string("-\0x", 3),
                                         "a b",
                                         "--all",
                                         "\xe2\x82"};
  const std::vector<std::vector<std::string>> prefixes = {{"tool"},           {"tool", "fetch"}, {"tool", "note", "1"},
                                                          {"tool", "remote"}, {"tool", "list"},  {"tool", "sync"}};
  const auto tree = make_tool();
  std::size_t refused = 0;
  std::size_t accepted = 0;
  for (const auto& prefix : prefixes) {
    for (std::size_t n = 0; n <= 3; ++n) {
      std::size_t combos = 1;
      for (std::size_t k = 0; k < n; ++k) combos *= pool.size();
      for (std::size_t c = 0; c < combos; ++c) {
        std::vector<std::string> words = prefix;
        for (std::size_t k = 0, rest = c; k < n; ++k, rest /= pool.size()) words.push_back(pool[rest % pool.size()]);
        const auto result = quib::cmdline::parse(tree, words);
        (result.has_value() ? accepted : refused)++;
        if (!all_messages_are_sound(result)) {
          ADD_FAILURE() << joined(words) << " -> " << result.error().text_form();
          return;
        }
      }
    }
  }
  EXPECT_GT(accepted, 0U);
  EXPECT_GT(refused, 0U);
}

TEST(Parse, HugeWordsAreHandled) {
  const std::string mib_a(std::size_t{1} << 20, 'a');
  const std::string mib_ff(std::size_t{1} << 20, '\xff');
  const std::string mib_digits(std::size_t{1} << 20, '9');
  const std::string mib_hyphen = "--" + mib_a;
  struct Row {
    std::vector<std::string> words;
    std::optional<ErrorKind> kind;  ///< nullopt: accepted
  };
  const std::vector<Row> rows = {
      {{"tool", mib_a}, ErrorKind::InvalidSubcommand},
      {{"tool", mib_ff}, ErrorKind::InvalidSubcommand},
      {{"tool", mib_hyphen}, ErrorKind::UnknownArgument},
      {{"tool", "fetch", mib_a}, std::nullopt},
      {{"tool", "fetch", mib_ff}, ErrorKind::InvalidUtf8},
      {{"tool", "fetch", "a", "--limit", mib_digits}, ErrorKind::ValueValidation},
      {{"tool", "note", "1", "x", mib_hyphen}, std::nullopt},
      {{"tool", "sync", "--file", mib_ff}, std::nullopt},
  };
  const auto tree = make_tool();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const auto result = quib::cmdline::parse(tree, rows[i].words);
    EXPECT_TRUE(all_messages_are_sound(result));
    if (rows[i].kind) {
      ASSERT_FALSE(result.has_value());
      EXPECT_EQ(quib::cmdline::kind_name(result.error().kind()), quib::cmdline::kind_name(*rows[i].kind));
    } else {
      EXPECT_TRUE(result.has_value()) << result.error().text_form();
    }
  }
}

TEST(Parse, HundredThousandWordsAreReadInOnePass) {
  constexpr std::size_t count = 100'000;
  const auto tree = make_tool();
  struct Row {
    std::vector<std::string> prefix;
    std::string filler;
    std::optional<ErrorKind> kind;
  };
  const std::vector<Row> rows = {
      {{"tool", "note", "1"}, "w", std::nullopt},
      {{"tool", "note", "1"}, "--", std::nullopt},
      {{"tool", "note", "1", "-m"}, "v", std::nullopt},  // filler pairs below give repeated -m values
      {{"tool", "fetch", "a"}, "-q", ErrorKind::ArgumentConflict},
      {{"tool", "fetch", "a", "b"}, "x", ErrorKind::UnknownArgument},
      {{"tool"}, "\xff", ErrorKind::InvalidSubcommand},
      {{"tool", "list"}, "--offline", ErrorKind::ArgumentConflict},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(joined(row.prefix) + " + " + row.filler);
    std::vector<std::string> words = row.prefix;
    words.reserve(words.size() + count);
    const bool pairs = row.prefix.back() == "-m";
    for (std::size_t i = 0; i < count; ++i) words.push_back(pairs && i % 2 == 1 ? "-m" : row.filler);
    if (pairs) words.emplace_back("v");
    auto result = quib::cmdline::parse(tree, words);
    EXPECT_TRUE(all_messages_are_sound(result));
    if (row.kind) {
      ASSERT_FALSE(result.has_value());
      EXPECT_EQ(quib::cmdline::kind_name(result.error().kind()), quib::cmdline::kind_name(*row.kind));
      continue;
    }
    ASSERT_TRUE(result.has_value()) << result.error().text_form();
    auto note = result->take_subcommand();
    ASSERT_TRUE(note.has_value());
    const auto words_taken = note->second.take_all<std::string>("words");
    const auto messages = note->second.take_all<std::string>("message");
    const std::size_t total = (words_taken ? words_taken->size() : 0) + (messages ? messages->size() : 0);
    // "--" once ends options and is not kept; every other filler word is a value
    EXPECT_EQ(total, row.filler == "--" ? count - 1 : (pairs ? count / 2 + 1 : count));
  }
}

}  // namespace
