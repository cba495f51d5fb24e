// The inspector's own command line.
#include "own_command.h"

#include <algorithm>
#include <string_view>

#include <quib/cmdline/terminal.h>
#include "cmdline/builtins.h"
#include "cmdline/doc_model.h"
#include "cmdline/word_rules.h"
#include "page.h"
#include "version.h"

namespace quib_parse {

quib::cmdline::Command own_command() {
  using quib::cmdline::Arg;
  using quib::cmdline::ValueType;
  quib::cmdline::Command command("quib-parse");
  command.about("Parse a quib command line and show the record or the refusal")
      .version(version)
      .sections(page::sections)
      .reserve(9, 0)
      .arg(Arg("json")
               .long_name("json")
               .value_type(ValueType::Flag)
               .help("Answer with one JSON object per command line"))
      .arg(Arg("batch")
               .long_name("batch")
               .value_type(ValueType::Flag)
               .help("Read command lines from standard input, one JSON array of WORDs per line"))
      .arg(Arg("shell")
               .long_name("shell")
               .value_type(ValueType::Flag)
               .help("With --batch: read each line as it stands in a shell script (`quib` first or not; "
                     "# comments); nothing is expanded or run"))
      .arg(Arg("check")
               .long_name("check")
               .value_type(ValueType::Flag)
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
               .help("With --script: check, and fail on a warning too"))
      .arg(Arg("stand-in")
               .long_name("stand-in")
               .value_type(ValueType::Flag)
               .help("Stand in for quib in a hook's tests: answer as quib would, run nothing, log each call's answer "
                     "to the file QUIB_PARSE_LOG names"))
      .arg(quib::cmdline::color_arg())
      .arg(Arg("words").value_name("WORD").multiple_values().trailing().help(
          "The words after `quib`; the inspector's options end at the first of them"));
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
