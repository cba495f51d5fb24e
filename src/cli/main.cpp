// The one call of a program's main, the deprecation warning and the refusals found after
// the parse.
#include <quib/cli/main.h>

#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include <quib/cli/grammar.h>
#include <quib/cmdline/command.h>
#include <quib/cmdline/native.h>
#include <quib/cmdline/program.h>
#include <quib/cmdline/terminal.h>

#include "cmdline/native.h"
#include "cmdline/word_rules.h"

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
  const std::shared_ptr<const cmdline::Command> root = std::make_shared<const cmdline::Command>(root_command());
  // Facts of this grammar's commands always name one.
  const cmdline::Command* named = cmdline::detail::command_named_by(*root, command.words);
  const cmdline::Command* concerned = named != nullptr ? named : root.get();
  std::string path(root->name());
  if (named != nullptr && !command.words.empty()) {
    path += ' ';
    path += command.words;
  }
  cmdline::ParseError error(kind, std::move(message));
  error.complete(std::shared_ptr<const cmdline::Command>(root, concerned), path);
  return error;
}

cmdline::ParseError refuse(const Commands& command, std::string message, cmdline::ErrorKind kind) {
  // The tree declares each set's commands in the order of its record's alternatives, so
  // the record's index is its command's; the refusal shares the tree and copies nothing.
  const std::shared_ptr<const cmdline::Command> root = std::make_shared<const cmdline::Command>(root_command());
  const cmdline::Command& top = root->get_subcommands()[command.index()];
  const cmdline::Command* concerned = &top;
  std::string path(root->name());
  path += ' ';
  path += top.name();
  if (const auto* live = std::get_if<Live>(&command)) {
    concerned = &top.get_subcommands()[live->command.index()];
    path += ' ';
    path += concerned->name();
  }
  cmdline::ParseError error(kind, std::move(message));
  error.complete(std::shared_ptr<const cmdline::Command>(root, concerned), path);
  return error;
}

}  // namespace quib::cli
