// The inspector's own command line.
#include "own_command.h"

#include "terminal.h"
#include "version.h"

namespace inspect {

cmdline::Command own_command() {
  using cmdline::Arg;
  using cmdline::ValueType;
  cmdline::Command command("quib-parse");
  command.about("Parse a quib command line and show the record or the refusal")
      .version(version)
      .reserve(4, 0)
      .arg(Arg("json")
               .long_name("json")
               .value_type(ValueType::Flag)
               .help("Answer with one JSON object per command line"))
      .arg(Arg("batch")
               .long_name("batch")
               .value_type(ValueType::Flag)
               .help("Read command lines from standard input, one JSON array of WORDs per line"))
      .arg(tool_output::color_arg())
      .arg(Arg("words").value_name("WORD").multiple_values().trailing().help(
          "The words after `quib`; the inspector's options end at the first of them"));
  return command;
}

}  // namespace inspect
