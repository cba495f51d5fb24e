// How a program's help, errors and warnings are rendered for the stream they go to:
// styled or plain, and how wide. The rendering itself takes these as plain values
// (`RenderOptions`); the environment and the terminal are asked only by the functions
// here that say so, and only when a program calls them.
#pragma once

#include <quib/cmdline/cxx_standard.h>

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <quib/cmdline/command.h>
#include <quib/cmdline/style.h>

namespace quib::cmdline {

/// "auto", "always" or "never"; nullopt for any other word.
[[nodiscard]] std::optional<ColorChoice> color_choice(std::string_view word) noexcept;

/// The error message for a `--color` value that is none of the three, as the engine
/// words an invalid value.
[[nodiscard]] std::string bad_color_message(std::string_view word);

/// The value given with the first `--color WHEN` or `--color=WHEN` among the leading
/// options of `args` (`args[0]` is the program name): they end at `--` or at the first
/// word that is not an option. A program needs it before its command line is parsed,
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
  /// False for a terminal that shows escape sequences as text (a Windows console without
  /// virtual terminal processing): it is never styled unless styles are forced.
  bool shows_styles = true;
};

/// Styles when `--color always`; never when `--color never`. Otherwise never when
/// NO_COLOR is set, then always when CLICOLOR_FORCE or FORCE_COLOR is, then only on a
/// terminal that shows styles and whose TERM is not `dumb`. The width is the terminal's (COLUMNS first, then
/// its own size) up to 100 columns; off a terminal it is always 100. A pure function.
[[nodiscard]] RenderOptions render_options(const Surroundings& s) noexcept;

/// The surroundings of file descriptor `fd`: asks the environment (NO_COLOR, TERM,
/// CLICOLOR_FORCE, FORCE_COLOR, COLUMNS), whether `fd` is a terminal and that
/// terminal's size.
[[nodiscard]] Surroundings surroundings_of(int fd, ColorChoice choice);

/// render_options(surroundings_of(fd, choice)).
[[nodiscard]] RenderOptions render_options_for(int fd, ColorChoice choice);

/// The rendering of standard output and standard error, asked of the environment and
/// the terminal once.
[[nodiscard]] StreamOptions stream_options(ColorChoice choice = ColorChoice::Auto);

/// What the environment variables that `surroundings_of` reads do, as entries of a
/// program's ENVIRONMENT section (`SectionKind::Environment`).
inline constexpr std::array<SectionEntry, 5> terminal_environment{{
    {"NO_COLOR", "When set and not empty, help and errors are never styled.", {}},
    {"CLICOLOR_FORCE", "When set and not empty, help and errors are styled even into a pipe or a file.", {}},
    {"FORCE_COLOR", "The same as CLICOLOR_FORCE.", {}},
    {"TERM", "When dumb, help and errors on a terminal are not styled.", {}},
    {"COLUMNS",
     "The width help is wrapped at on a terminal, before the terminal's own size; at most 100. Into a pipe or a "
     "file help is 100 columns wide.",
     {}},
}};

/// The words of a `--color` option, as `color_choice` reads them.
inline constexpr std::array<std::string_view, 3> color_words{"auto", "always", "never"};

/// A `--color <WHEN>` option for a program to declare: the parser refuses a word that is
/// none of `color_words`, and a refusal is styled as the line chose.
[[nodiscard]] constexpr Arg color_arg() noexcept {
  return Arg("color")
      .long_name("color")
      .value_name("WHEN")
      .default_value("auto")
      .allowed_values(color_words)
      .chooses_color()
      .help("When to style help and errors (auto: on a terminal only)");
}

}  // namespace quib::cmdline
