// The one call of a program's main, the deprecation warning and the refusals found after
// the parse.
#include <quib/cli/main.h>

#include <utility>
#include <vector>

#include <quib/cli/grammar.h>
#include <quib/cmdline/command.h>
#include <quib/cmdline/native.h>
#include <quib/cmdline/program.h>
#include <quib/cmdline/terminal.h>

#include "cmdline/native.h"

namespace quib::cli {

Cli parse_or_exit(int argc, const char* const* argv, const MainOptions& options) {
  const std::vector<std::string> arguments = cmdline::command_line_words(argc, argv);
  const cmdline::StreamOptions streams = cmdline::stream_options(options.color);
  cmdline::Result<Cli> result = parse_args(arguments, options.version);
  if (!result) cmdline::print_refusal_and_exit(result.error(), streams);
  if (options.warn_deprecated) {
    // A warning that standard error cannot take changes nothing about the command.
    static_cast<void>(
        cmdline::write_all(cmdline::detail::standard_error, deprecation_warning(*result->command, streams.err)));
  }
  return std::move(result).value();
}

std::string deprecation_warning(const Commands& command, const cmdline::RenderOptions& options) {
  const CommandFacts facts = facts_of(command);
  if (!facts.deprecated) return {};
  std::string out;
  cmdline::append_styled(out, "warning:", cmdline::Style::Warning, options.styled);
  out += " '";
  out += program_name;
  out += ' ';
  out += facts.words;
  out += "' is deprecated";
  if (facts.replacement.empty()) {
    out += " and kept only for older callers";
  } else {
    out += "; use '";
    out += program_name;
    out += ' ';
    out += facts.replacement;
    out += "' instead";
  }
  out += '\n';
  return out;
}

cmdline::ParseError refuse(const CommandFacts& command, std::string message, cmdline::ErrorKind kind) {
  const cmdline::Command root = root_command();
  const cmdline::Command* concerned = &root;
  std::string path(root.name());
  std::string_view words = command.words;
  while (!words.empty()) {
    const std::size_t space = words.find(' ');
    const std::string_view word = words.substr(0, space);
    words.remove_prefix(space == std::string_view::npos ? words.size() : space + 1);
    // Facts of this grammar's commands always name one; others stop at the last known.
    const cmdline::Command* sub = concerned->find_subcommand(word);
    if (sub == nullptr) break;
    concerned = sub;
    path += ' ';
    path += word;
  }
  cmdline::ParseError error(kind, std::move(message));
  error.complete(*concerned, path);
  return error;
}

cmdline::ParseError refuse(const Commands& command, std::string message, cmdline::ErrorKind kind) {
  return refuse(facts_of(command), std::move(message), kind);
}

}  // namespace quib::cli
