// The inspector's own command line.
#include "own_command.h"

#include <algorithm>
#include <array>
#include <string_view>

#include <quib/cmdline/terminal.h>
#include "cmdline/builtins.h"
#include "cmdline/doc_model.h"
#include "cmdline/word_rules.h"
#include "page.h"
#include "scripts/version.h"

namespace quib_parse {

namespace {

// Which options go together, declared once: the parser refuses the rest, and help and
// completion follow.
constexpr std::array<std::string_view, 2> ways = {"batch", "script"};
constexpr std::array<std::string_view, 1> the_batch = {"batch"};
constexpr std::array<std::string_view, 1> the_script = {"script"};
constexpr std::array<std::string_view, 1> a_way = {"way"};
constexpr std::array<std::string_view, 1> a_format = {"format"};
constexpr std::array<std::string_view, 7> not_with_stand_in = {"batch", "script", "json",  "shell",
                                                               "check", "strict", "format"};
constexpr std::array<std::string_view, 5> formats = {"gcc", "json", "sarif", "checkstyle", "github"};

}  // namespace

quib::cmdline::Command own_command() {
  using quib::cmdline::Arg;
  using quib::cmdline::ValueType;
  quib::cmdline::Command command("quib-parse");
  command.about("Parse a quib command line and show the record or the refusal")
      .version(version)
      .sections(page::sections)
      .reserve(10, 0)
      .arg(Arg("json")
               .long_name("json")
               .value_type(ValueType::Flag)
               .conflicts_with(a_format)
               .help("Answer with one JSON object per command line"))
      .arg(Arg("batch")
               .long_name("batch")
               .value_type(ValueType::Flag)
               .help("Read command lines from standard input, one JSON array of WORDs per line"))
      .arg(Arg("shell")
               .long_name("shell")
               .value_type(ValueType::Flag)
               .needs(the_batch)
               .help("With --batch: read each line as it stands in a shell script (`quib` first or not; "
                     "# comments); nothing is expanded or run"))
      .arg(Arg("check")
               .long_name("check")
               .value_type(ValueType::Flag)
               .needs(a_way)
               .help("With --batch or --script: fail when a line or call is refused or cannot be read (see EXIT "
                     "STATUS), and sum up on standard error"))
      .arg(Arg("script")
               .long_name("script")
               .value_type(ValueType::Flag)
               .help("Read each WORD as a shell script's FILE (- for standard input) and answer every quib call "
                     "in it at FILE:LINE:COLUMN"))
      .arg(Arg("strict")
               .long_name("strict")
               .value_type(ValueType::Flag)
               .needs(the_script)
               .help("With --script: check, and fail on a warning too"))
      .arg(Arg("stand-in")
               .long_name("stand-in")
               .value_type(ValueType::Flag)
               .conflicts_with(not_with_stand_in)
               .help("Stand in for quib in a hook's tests: answer as quib would, run nothing, log each call's answer "
                     "to the file QUIB_PARSE_LOG names"))
      .arg(Arg("format")
               .long_name("format")
               .value_name("FORMAT")
               .allowed_values(formats)
               .needs(the_script)
               .help("With --script: report as gcc (FILE:LINE:COLUMN: lines, the default), json (one object per "
                     "answer), sarif (SARIF 2.1.0), checkstyle (XML) or github (workflow commands)"))
      .arg(quib::cmdline::color_arg())
      .arg(Arg("words").value_name("WORD").multiple_values().trailing().help(
          "The words after `quib`; the inspector's options end at the first of them"))
      // A batch or scripts, not both (and --stand-in with neither, above).
      .group(quib::cmdline::ArgGroup("way").members(ways));
  return command;
}

std::size_t own_options_end(const quib::cmdline::Command& own, std::span<const std::string> args) {
  // The built-in names a declared argument takes over are the parser's to decide.
  const quib::cmdline::detail::BuiltinNames builtin = quib::cmdline::detail::builtin_names(own);
  const auto declared = own.get_args();
  std::size_t i = 1;
  while (i < args.size()) {
    const std::string_view word = args[i];
    if (!quib::cmdline::detail::is_hyphen_word(word) || word == quib::cmdline::detail::options_end) break;
    const quib::cmdline::Arg* arg = nullptr;
    bool value_in_word = false;
    bool known = false;
    if (word[1] == '-') {
      const std::string_view body = word.substr(2);
      const std::string_view name = body.substr(0, body.find('='));
      value_in_word = name.size() < body.size();
      const auto it = std::find_if(declared.begin(), declared.end(), [&](const quib::cmdline::Arg& a) {
        return !a.get_long_name().empty() && a.get_long_name() == name;
      });
      arg = it == declared.end() ? nullptr : &*it;
      known = arg != nullptr || (builtin.help_long && name == "help") || (builtin.version_long && name == "version");
    } else {
      // Grouped short flags: the first letter decides whose they are; the parse reads the rest.
      const char letter = word[1];
      const auto it = std::find_if(declared.begin(), declared.end(), [&](const quib::cmdline::Arg& a) {
        return a.get_short_name() != 0 && a.get_short_name() == letter;
      });
      arg = it == declared.end() ? nullptr : &*it;
      value_in_word = word.size() > 2;
      known = arg != nullptr || (builtin.help_short && letter == 'h') || (builtin.version_short && letter == 'V');
    }
    if (!known) break;
    // The next word is the option's value unless it is a hyphen word, which the parse refuses as one.
    const bool value_next = arg != nullptr && !arg->is_flag() && !value_in_word && i + 1 < args.size() &&
                            !quib::cmdline::detail::is_hyphen_word(args[i + 1]);
    i += value_next ? 2 : 1;
  }
  return std::min(i, args.size());
}

}  // namespace quib_parse
