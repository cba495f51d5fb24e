// What the three completion scripts know of a command tree, flattened into numbered
// levels: each script is a table of these levels plus one walk over the typed words,
// so bash, zsh and fish offer the same things at the same place.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/command.h"

namespace cmdline::gen {

/// What the word for a value completes to.
enum class ValueCompletion : std::uint8_t {
  Nothing,  ///< text and numbers: no guess is better than a wrong one
  Files,    ///< paths: file names
};

/// A word that selects a command of the level below.
struct CompletionWord {
  std::string word;         ///< the declared word or an alias
  std::size_t level = 0;    ///< index of the selected command's level
  bool offered = false;     ///< false for hidden commands and for aliases: known, never listed
  std::string description;  ///< menu text: the command's about text, shortened
};

/// An option or flag of one level, the built-in help and version flags included.
struct CompletionOption {
  std::string long_name;   ///< "--name", or empty
  std::string short_name;  ///< "-n", or empty
  bool takes_value = false;
  ValueCompletion value = ValueCompletion::Nothing;
  bool offered = true;  ///< false for hidden options: read when typed, never listed
  /// Indexes (into the level's options) of the options no longer offered once this one is
  /// given: itself unless it may be repeated, and every option it conflicts with, either way.
  std::vector<std::size_t> excludes;
  std::string description;  ///< menu text: the help text, shortened
};

/// How many words a positional takes.
enum class PositionalSpan : std::uint8_t {
  One,       ///< exactly one word
  Many,      ///< every further plain word; options are still read between them
  Trailing,  ///< every further word, hyphen words included
};

/// A positional of one level.
struct CompletionPositional {
  ValueCompletion value = ValueCompletion::Nothing;
  PositionalSpan span = PositionalSpan::One;
};

/// One command of the tree, as the scripts see it.
struct CompletionLevel {
  std::string path;                   ///< the words that lead here, the program name first
  std::vector<CompletionWord> words;  ///< the commands of this level with their aliases, in order
  bool has_commands = false;          ///< a plain word may select a command here
  bool help_command = false;          ///< the built-in `help` stands among the words
  std::vector<CompletionOption> options;
  std::vector<CompletionPositional> positionals;
};

/// The columns of a level's table that every script writes, one item per option or
/// positional, each already a word of the script: "1" or "0" for yes or no, and option
/// indexes counted from `first_index` (bash arrays start at 0, zsh and fish lists at 1).
/// Each script adds its own columns (menus, descriptions) beside these.
struct LevelColumns {
  std::vector<std::string> long_names;   ///< q_long
  std::vector<std::string> short_names;  ///< q_short
  std::vector<std::string> takes;        ///< q_takes: the option reads a value
  std::vector<std::string> files;        ///< q_files: that value is a path
  std::vector<std::string> offered;      ///< q_offered
  std::vector<std::string> excludes;     ///< q_excl: the indexes, separated by spaces
  std::vector<std::string> pfiles;       ///< q_pfiles: the positional is a path
  std::vector<std::string> pspan;        ///< q_pspan: 0 one word, 1 many, 2 the rest

  /// A column and the name of the script variable that holds it.
  struct Named {
    std::string_view variable;
    const std::vector<std::string>* items;
  };
  /// Every column with its variable's name, in the order the scripts write them.
  [[nodiscard]] std::array<Named, 8> named() const {
    return {{{"q_long", &long_names},
             {"q_short", &short_names},
             {"q_takes", &takes},
             {"q_files", &files},
             {"q_offered", &offered},
             {"q_excl", &excludes},
             {"q_pfiles", &pfiles},
             {"q_pspan", &pspan}}};
  }
};

/// The shared columns of `level`.
[[nodiscard]] LevelColumns level_columns(const CompletionLevel& level, std::size_t first_index);

/// "1" for true, "0" for false: how the scripts' tables write a yes or no.
[[nodiscard]] std::string flag_text(bool value);

/// The arms of a shell `case` on $1 (a level) holding a `case` on $2 (a word): for each
/// level with commands, each word, hidden ones and aliases included, sets q_child to the
/// level it selects. Patterns take the `(pattern)` form, which bash and zsh both read;
/// `indent` is one step of the script's indentation.
[[nodiscard]] std::string child_cases(const std::vector<CompletionLevel>& levels, std::string_view indent);

/// Every command of the tree reachable by some word, hidden ones included, root first
/// (index 0), each level before the levels below it.
[[nodiscard]] std::vector<CompletionLevel> completion_levels(const Command& root);

/// Menu text for `text`: its first sentence on one line, cut at a word boundary with
/// "..." when it is wider than `width` columns.
[[nodiscard]] std::string menu_description(std::string_view text, std::size_t width = 60);

/// `text` as one single-quoted word for bash or zsh: nothing in it is expanded.
[[nodiscard]] std::string single_quoted(std::string_view text);

/// A placeholder of a script template and what replaces it.
struct TemplateField {
  std::string_view name;  ///< "F" for "@F@"
  std::string_view text;
};

/// `script` with each "@NAME@" replaced by its field's text, in one pass, so that a
/// replacement holding "@...@" is never read as a placeholder again.
[[nodiscard]] std::string fill_template(std::string_view script, std::initializer_list<TemplateField> fields);

/// `text` fit to stand in a comment line: control characters become "?".
[[nodiscard]] std::string comment_text(std::string_view text);

/// `name` made fit for a shell function name: every character other than an ASCII
/// letter or digit becomes "_".
[[nodiscard]] std::string function_name(std::string_view name);

}  // namespace cmdline::gen
