// Styles and width for a program's output, from the environment and the terminal.
#include <quib/cmdline/terminal.h>

#include <quib/cmdline/escape.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "cmdline/native.h"
#include "cmdline/terminal.h"
#include "cmdline/word_rules.h"

namespace quib::cmdline {
namespace {

/// A variable's value, empty when unset.
std::string_view env(const char* name) {
  const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): read before any thread starts
  return value == nullptr ? std::string_view() : std::string_view(value);
}

/// A positive number of columns, or 0 for anything else.
std::size_t columns_of(std::string_view text) noexcept {
  std::size_t n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  return error == std::errc() && end == text.data() + text.size() ? n : 0;
}

bool styled(const Surroundings& s) noexcept {
  switch (s.choice) {
    case ColorChoice::Always:
      return true;
    case ColorChoice::Never:
      return false;
    case ColorChoice::Auto:
      break;
  }
  if (!s.no_color.empty()) return false;
  if (!s.clicolor_force.empty() || !s.force_color.empty()) return true;
  return s.is_terminal && s.shows_styles && s.term != "dumb";
}

}  // namespace

std::optional<ColorChoice> color_choice(std::string_view word) noexcept {
  if (word == "auto") return ColorChoice::Auto;
  if (word == "always") return ColorChoice::Always;
  if (word == "never") return ColorChoice::Never;
  return std::nullopt;
}

std::string bad_color_message(std::string_view word) {
  std::string message = "invalid value ";
  append_quoted(message, word);
  message += " for '--color <WHEN>': expected auto, always or never";
  return message;
}

std::optional<std::string_view> leading_color_word(std::span<const std::string> args) noexcept {
  return detail::leading_value(color_arg().get_long_name(), args);
}

RenderOptions render_options(const Surroundings& s) noexcept {
  RenderOptions options;
  options.styled = styled(s);
  if (s.is_terminal) {
    std::size_t width = columns_of(s.columns);
    if (width == 0) width = s.terminal_columns;
    if (width != 0) options.width = std::min(width, max_render_width);
  }
  return options;
}

Surroundings surroundings_of(int fd, ColorChoice choice) {
  Surroundings s;
  s.is_terminal = detail::is_terminal(fd);
  if (s.is_terminal) {
    s.terminal_columns = detail::terminal_columns(fd);
    s.shows_styles = detail::terminal_shows_styles(fd);
  }
  s.no_color = env("NO_COLOR");
  s.term = env("TERM");
  s.clicolor_force = env("CLICOLOR_FORCE");
  s.force_color = env("FORCE_COLOR");
  s.columns = env("COLUMNS");
  s.choice = choice;
  return s;
}

RenderOptions render_options_for(int fd, ColorChoice choice) { return render_options(surroundings_of(fd, choice)); }

StreamOptions stream_options(ColorChoice choice) {
  return {render_options_for(detail::standard_output, choice), render_options_for(detail::standard_error, choice)};
}

namespace detail {

ColorChoice leading_color_choice(const Command& root, std::span<const std::string> args) noexcept {
  const auto all = root.get_args();
  const auto option = std::find_if(all.begin(), all.end(), [](const Arg& a) { return a.is_color_choice(); });
  if (option == all.end() || option->get_long_name().empty()) return ColorChoice::Auto;
  const std::optional<std::string_view> word = leading_value(option->get_long_name(), args);
  return word ? color_choice(*word).value_or(ColorChoice::Auto) : ColorChoice::Auto;
}

}  // namespace detail

}  // namespace quib::cmdline
