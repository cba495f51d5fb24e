// The parse entry: the reader's matches, or its refusal with the colour the line chose.
#include <quib/cmdline/parse.h>

#include <utility>

#include "cmdline/reader.h"
#include "cmdline/terminal.h"

namespace quib::cmdline {
namespace {

Result<Matches> parse_with(const Command& command, std::span<const std::string> arguments,
                           const std::shared_ptr<const Command>* owner) {
  Result<Matches> result = detail::read_words(command, arguments, owner);
  // Only a refusal needs the choice before the matches could give it.
  if (!result) result.error().set_color(detail::leading_color_choice(command, arguments));
  return result;
}

}  // namespace

Result<Matches> parse(const Command& command, std::span<const std::string> arguments) {
  return parse_with(command, arguments, nullptr);
}

Result<Matches> parse(const std::shared_ptr<const Command>& command, std::span<const std::string> arguments) {
  return parse_with(*command, arguments, &command);
}

}  // namespace quib::cmdline
