// The quib command tree, built from the command descriptions, and the extraction that
// reads the engine's matches back into records by walking the same descriptions.
#include <quib/cli/grammar.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <quib/cli/main.h>
#include <quib/cmdline/command.h>
#include <quib/cmdline/matches.h>
#include <quib/cmdline/parse.h>
#include "cli/declare.h"
#include "cli/descriptions.h"
#include "project_version.h"

namespace quib::cli {

namespace {

using cmdline::ErrorKind;
using cmdline::Matches;
using cmdline::ParseError;
using cmdline::Result;

constexpr std::string_view missing_subcommand_message = "a subcommand is required but one was not provided";

// The root's own texts. They belong to the program rather than to any one command, so
// they stand here instead of in a command description.
constexpr std::string_view program_about = "Carrier quib messaging for Claude Code";
constexpr std::string_view program_version = detail::project_version;
constexpr std::string_view program_group = "Cli";

ParseError missing_field(std::string_view id) {
  std::string message = "the following required argument was not provided: ";
  message += id;
  return {ErrorKind::MissingRequiredArgument, std::move(message)};
}

template <detail::CommandSet Set>
Result<Set> set_from_matches(Matches& matches);

// Fills the I-th field of `out` from the argument of the same id, as the member's type
// says. Returns the error that ends the extraction, if any.
template <Described T, std::size_t I>
std::optional<ParseError> take_field(Matches& matches, T& out) {
  constexpr const auto& field = detail::field_at<T, I>;
  using M = detail::MemberOf<T, I>;
  auto& member = out.*field.member;
  if constexpr (!detail::is_argument<T, I>) {
    Result<M> own = set_from_matches<M>(matches);
    if (!own) return std::move(own).error();
    member = std::move(own).value();
  } else {
    using Kind = detail::FieldKind<M>;
    if constexpr (Kind::list) {
      if (auto values = matches.take_all<typename Kind::Value>(field.name)) member = std::move(*values);
    } else if constexpr (Kind::optional) {
      member = matches.take_one<typename Kind::Value>(field.name);
    } else {
      auto value = matches.take_one<typename Kind::Value>(field.name);
      if (!value) return missing_field(field.name);
      member = std::move(*value);
    }
  }
  return std::nullopt;
}

// Builds the command T inside a Set from its own matches, field by field in declaration
// order; the first failing field ends the extraction.
template <detail::CommandSet Set, Described T>
Result<Set> command_from_matches(Matches& matches) {
  Set set(std::in_place_type<T>);
  T& value = std::get<T>(set);
  std::optional<ParseError> error;
  [&]<std::size_t... I>(std::index_sequence<I...> /*unused*/) {
    static_cast<void>(((error = take_field<T, I>(matches, value)).has_value() || ...));
  }
  (std::make_index_sequence<field_count<T>>{});
  if (error) return std::move(*error);
  return set;
}

template <detail::CommandSet Set>
Result<Set> set_from_matches(Matches& matches) {
  auto chosen = matches.take_subcommand();
  if (!chosen) return ParseError(ErrorKind::MissingSubcommand, std::string(missing_subcommand_message));
  const std::string_view word = chosen->first;
  Matches& own = chosen->second;
  std::optional<Result<Set>> out;
  for_each_alternative<Set>([&]<class T>(std::type_identity<T> /*unused*/) {
    if (!out && word == command_word<T>()) out.emplace(command_from_matches<Set, T>(own));
  });
  if (out) return std::move(*out);
  std::string message = "the subcommand '";
  message += word;
  message += "' wasn't recognized";
  return ParseError(ErrorKind::InvalidSubcommand, std::move(message));
}

}  // namespace

cmdline::Command root_command() {
  cmdline::Command root(program_name);
  root.reserve(0, std::variant_size_v<Commands::Variant>);
  root.group(cmdline::ArgGroup(program_group).multiple());
  detail::declare_commands<Commands>(root);
  root.about(program_about).version(program_version).help_when_bare();
  return root;
}

bool has_command(std::string_view word) noexcept {
  bool found = false;
  for_each_alternative<Commands>(
      [&]<class T>(std::type_identity<T> /*unused*/) { found = found || word == command_word<T>(); });
  return found;
}

template <>
Result<Cli> from_matches<Cli>(Matches& matches) {
  Cli cli;
  const auto word = matches.subcommand_name();
  if (word && has_command(*word)) {
    Result<Commands> command = from_matches<Commands>(matches);
    if (!command) return std::move(command).error();
    cli.command = std::move(command).value();
  }
  return cli;
}

template <>
Result<Commands> from_matches<Commands>(Matches& matches) {
  return set_from_matches<Commands>(matches);
}

template <>
Result<LiveCommands> from_matches<LiveCommands>(Matches& matches) {
  return set_from_matches<LiveCommands>(matches);
}

Result<Cli> parse_args(std::span<const std::string> arguments, std::string_view version) {
  // Held shared, so that a refusal shares the tree instead of copying the command it concerns.
  auto built = std::make_shared<cmdline::Command>(root_command());
  if (!version.empty()) built->version(version);
  const std::shared_ptr<const cmdline::Command> root = std::move(built);
  Result<Matches> matches = cmdline::parse(root, arguments);
  if (!matches) return std::move(matches).error();
  Result<Cli> cli = from_matches<Cli>(*matches);
  // A line whose only word is "--" names no command yet is not bare, so the engine
  // accepts it; a record without a command must still never leave this function.
  if (cli && !cli->command) cli = ParseError(ErrorKind::MissingSubcommand, std::string(missing_subcommand_message));
  // The extraction's errors are plain; they get the same shape as the parser's own,
  // against the same tree.
  if (!cli) cli.error().complete(root);
  return cli;
}

Result<Cli> parse_args(int argc, const char* const* argv, std::string_view version) {
  const std::vector<std::string> arguments(argv, argv + std::max(argc, 0));
  return parse_args(arguments, version);
}

}  // namespace quib::cli
