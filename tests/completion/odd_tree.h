// The completion tests' own small program "odd": a tree of awkward texts that no
// script may act on, and a value source whose values hold every character a shell
// would split, glob, expand or run. The program (odd_main.cpp) answers completion for
// it; the test writes the scripts for it.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <quib/cmdline/command.h>
#include <quib/cmdline/complete.h>

namespace odd {

// Texts a shell would expand, split or run if a script let them through.
inline constexpr std::string_view awkward_about = R"(Copy $(touch pwned) `touch pwned` "q" 'q' {a,b} \ %F{red}x%f)";
inline constexpr std::string_view awkward_help = "Into $HOME;\nrm -rf \"x\" `touch pwned` 'q' \\ {1..3}";
inline constexpr std::string_view long_about =
    "This about text runs on well past the width of a menu line, so every shell shows it cut. A second one";

/// Values from the `awkward` source: each must land on the line as exactly one word.
inline const std::vector<std::string>& awkward_values() {
  static const std::vector<std::string> values{"two words",     "star*", "it's", "say \"hi\"", "$(touch pwned)",
                                               "`touch pwned`", "12:30", "k=v",  "-lead",      "Grüße"};
  return values;
}

/// Values from the `breaks` source, each holding a character at which bash may break a
/// word for completion, or one a shell expands ("$", which xonsh expands in quotes too);
/// "open" asks for no space after it.
inline const std::vector<std::string>& break_values() {
  static const std::vector<std::string> values{"c@rol", "t12:30",    "k=v@h", "a>b",
                                               "f(x)",  "two words", "open",  "cost $HOME"};
  return values;
}

/// Program names the scripts must work for: a space, a quote, a leading "-", letters
/// beyond ASCII, a leading digit. A link of each name to the odd program answers for it.
inline constexpr std::array<std::string_view, 5> odd_names{"my prog", "it's", "-prog", "grüße", "7zip"};

/// The odd tree of the program `name`: a path positional after a text one, a path option,
/// a repeatable option, and `pick`, whose positional and `--as` take their values from
/// the `awkward` source, `--mark` from `breaks`, and `--child` from the program itself,
/// run as a child (`child`, odd_main.cpp).
inline quib::cmdline::Command tree_named(std::string_view name) {
  using quib::cmdline::Arg;
  using quib::cmdline::ValueType;
  quib::cmdline::Command root(name);
  root.about(awkward_about).reserve(0, 3);
  root.add_subcommand("copy")
      .about(awkward_about)
      .arg(Arg("time").required().help(awkward_about))
      .arg(Arg("source").value_type(ValueType::Path))
      .arg(Arg("into").long_name("into").value_type(ValueType::Path).help(awkward_help))
      .arg(Arg("note").long_name("note").short_name('n').help("A note"))
      .arg(Arg("dry_run").long_name("dry-run").value_type(ValueType::Flag).help("Say what would be done"));
  root.add_subcommand("long")
      .about(long_about)
      .arg(Arg("tag").long_name("tag").action(quib::cmdline::Action::Append).help("A tag; give it again for more"))
      .arg(Arg("name").long_name("name").help("A name"));
  root.add_subcommand("pick")
      .about("Pick awkward values")
      .arg(Arg("value").value_source("awkward"))
      .arg(Arg("as").long_name("as").short_name('a').value_source("awkward").help("Another value"))
      .arg(Arg("child").long_name("child").value_source("child").help("A value the program gives as a child"))
      .arg(Arg("mark").long_name("mark").value_source("breaks").help("A value holding a word break"));
  return root;
}

/// The odd tree of the program "odd".
inline quib::cmdline::Command tree() { return tree_named("odd"); }

/// The odd tree of the program odd_names[I].
template <std::size_t I>
quib::cmdline::Command named_tree() {
  return tree_named(odd_names.at(I));
}

/// The `awkward` source.
inline std::vector<quib::cmdline::Candidate> awkward(std::string_view /*current*/,
                                                     std::span<const std::string> /*before*/) {
  std::vector<quib::cmdline::Candidate> out;
  for (const std::string& v : awkward_values())
    out.push_back({v, "an awkward value", quib::cmdline::CandidateKind::Value});
  return out;
}

/// The `breaks` source.
inline std::vector<quib::cmdline::Candidate> breaks(std::string_view /*current*/,
                                                    std::span<const std::string> /*before*/) {
  std::vector<quib::cmdline::Candidate> out;
  for (const std::string& v : break_values()) {
    out.push_back({v, "a word break inside", quib::cmdline::CandidateKind::Value, v == "open"});
  }
  return out;
}

}  // namespace odd
