// How the tools render help and errors for where they go: styled or plain, and how
// wide. The engine takes these as plain values; the environment and the terminal are
// asked here, by the programs, and nowhere else.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cmdline/command.h"
#include "cmdline/error.h"
#include "cmdline/style.h"

namespace tool_output {

/// The value of a `--color` option.
enum class ColorChoice : unsigned char { Auto, Always, Never };

/// "auto", "always" or "never"; nullopt for any other word.
[[nodiscard]] std::optional<ColorChoice> color_choice(std::string_view word) noexcept;

/// The error message for a `--color` value that is none of the three, as the engine
/// words an invalid value.
[[nodiscard]] std::string bad_color_message(std::string_view word);

/// The value given with the first `--color WHEN` or `--color=WHEN` among the leading
/// options of `args` (`args[0]` is the program name): they end at `--` or at the first
/// word that is not an option. The tools need it before their command line is parsed,
/// since that parse renders help and errors already.
[[nodiscard]] std::optional<std::string_view> leading_color_word(std::span<const std::string> args) noexcept;

/// What decides how one output stream is rendered. Environment values are empty when
/// unset; `terminal_columns` is 0 when the size is unknown.
struct Surroundings {
  bool is_terminal = false;
  std::size_t terminal_columns = 0;
  std::string_view no_color;
  std::string_view term;
  std::string_view clicolor_force;
  std::string_view force_color;
  std::string_view columns;
  ColorChoice choice = ColorChoice::Auto;
};

/// Styles when `--color always`; never when `--color never`. Otherwise never when
/// NO_COLOR is set, then always when CLICOLOR_FORCE or FORCE_COLOR is, then only on a
/// terminal whose TERM is not `dumb`. The width is the terminal's (COLUMNS first, then
/// its own size) up to 100 columns; off a terminal it is always 100.
[[nodiscard]] cmdline::RenderOptions render_options(const Surroundings& s) noexcept;

/// The surroundings of file descriptor `fd`: the environment, whether it is a terminal
/// and that terminal's size.
[[nodiscard]] Surroundings surroundings_of(int fd, ColorChoice choice);

/// render_options(surroundings_of(fd, choice)).
[[nodiscard]] cmdline::RenderOptions render_options_for(int fd, ColorChoice choice);

/// The `--color <WHEN>` option both tools declare.
[[nodiscard]] constexpr cmdline::Arg color_arg() noexcept {
  return cmdline::Arg("color").long_name("color").value_name("WHEN").default_value("auto").help(
      "When to style help and errors: auto (on a terminal), always or never");
}

/// Parses with `parse(options)` rendered for standard output, and once more for standard
/// error when `to_stderr(error)` says the refusal is shown there and that stream wants
/// another rendering (a terminal on one side, a pipe on the other).
template <class Parse, class ToStderr>
[[nodiscard]] auto parse_for_output(const Parse& parse, const ToStderr& to_stderr, ColorChoice choice) {
  const cmdline::RenderOptions out = render_options_for(1, choice);
  auto result = parse(out);
  if (!result && to_stderr(result.error())) {
    const cmdline::RenderOptions err = render_options_for(2, choice);
    if (err != out) result = parse(err);
  }
  return result;
}

}  // namespace tool_output
