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
      .version(quib::scripts::version)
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
  namespace detail = quib::cmdline::detail;
  const auto declared = own.get_args();
  std::size_t i = 1;
  while (i < args.size()) {
    const std::string_view word = args[i];
    if (!detail::is_hyphen_word(word) || word == detail::options_end) break;
    // Read as the parser reads it: grouped short flags belong to whoever owns the first
    // letter (the parse reads the rest), and a built-in name a declared argument takes
    // over is that argument's.
    const detail::OptionWord option = detail::read_option_word(own, word);
    const bool is_declared = option.arg < declared.size();
    if (!is_declared && option.builtin == detail::Builtin::None) break;
    // The next word is the option's value unless it is a hyphen word, which the parse refuses as one.
    const bool value_next = is_declared && !declared[option.arg].is_flag() && !option.attached && i + 1 < args.size() &&
                            !detail::is_hyphen_word(args[i + 1]);
    i += value_next ? 2 : 1;
  }
  return std::min(i, args.size());
}

}  // namespace quib_parse
