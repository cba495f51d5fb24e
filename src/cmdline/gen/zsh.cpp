#include <string>
#include <string_view>
#include <vector>

#include "cmdline/detail/format.h"
#include "completion.h"
#include "completion_model.h"

namespace cmdline::gen {
namespace {

// The walk over the typed words; "@F@" stands for the function name of the program. It
// reads the same levels as the bash script and offers the same things, with descriptions.
constexpr std::string_view walk = R"(
# Sets q_child to the level that word $2 selects at level $1, hidden commands and aliases
# included, or to nothing.
_@F@_child() {
  q_child=
  case $1 in
@CHILDREN@  esac
}

# Sets q_k to the index of the option written $1 ("--name" or "-n") at the current
# level, or to nothing.
_@F@_option() {
  local i
  q_k=
  for (( i = 1; i <= $#q_long; i++ )); do
    if [[ $1 == "$q_long[i]" || $1 == "$q_short[i]" ]]; then
      q_k=$i
      return 0
    fi
  done
}

# Option $1 was given: it, and every option it conflicts with, is offered no more.
_@F@_given() {
  local i
  for i in ${=q_excl[$1]}; do q_gone[i]=1; done
}

_@F@() {
  local q_cur=$PREFIX q_level=0 q_pos=1 q_ended=0 q_trailing=0 q_expect= q_help= q_ret=1
  local q_child q_k q_commands q_helpword q_w q_i q_j
  local -a q_menu q_long q_short q_takes q_files q_offered q_excl q_omenu_long q_omenu_short q_pfiles q_pspan
  local -a q_gone q_list

  _@F@_level 0
  for (( q_i = 2; q_i < CURRENT; q_i++ )); do
    q_w=${(Q)words[q_i]}
    if [[ -n $q_help ]]; then
      # After `help`, every word names a command of the level below.
      _@F@_child $q_help "$q_w"
      q_help=$q_child
      [[ -n $q_help ]] || return 1
      continue
    fi
    if [[ -n $q_expect ]]; then
      q_expect=
      # A word beginning with a hyphen is never taken as a value: it is read as an option.
      [[ $q_w == -?* ]] || continue
    fi
    (( q_trailing )) && continue
    if (( !q_ended )) && [[ $q_w == -?* ]]; then
      if [[ $q_w == -- ]]; then
        q_ended=1
      elif [[ $q_w == --* ]]; then
        _@F@_option "${q_w%%=*}"
        if [[ -n $q_k ]]; then
          _@F@_given $q_k
          [[ $q_takes[q_k] == 1 && $q_w != *=* ]] && q_expect=$q_k
        fi
      else
        # Grouped short names; the first that takes a value takes the rest of the word.
        for (( q_j = 1; q_j < $#q_w; q_j++ )); do
          _@F@_option "-${q_w:$q_j:1}"
          [[ -n $q_k ]] || break
          _@F@_given $q_k
          if [[ $q_takes[q_k] == 1 ]]; then
            (( q_j == $#q_w - 1 )) && q_expect=$q_k
            break
          fi
        done
      fi
      continue
    fi
    if (( q_commands && !q_ended )); then
      _@F@_child $q_level "$q_w"
      if [[ -n $q_child ]]; then
        q_level=$q_child q_pos=1 q_ended=0 q_gone=()
        _@F@_level $q_level
        continue
      fi
      if (( q_helpword )) && [[ $q_w == help ]]; then
        q_help=$q_level
        continue
      fi
    fi
    # No positional left for this word: the line is refused whatever follows.
    (( q_pos <= $#q_pspan )) || return 1
    case $q_pspan[q_pos] in
      (0) (( q_pos++ )) ;;
      (2) q_trailing=1 ;;
    esac
  done

  if [[ -n $q_help ]]; then
    _@F@_level $q_help
    _describe -t commands command q_menu && q_ret=0
  elif [[ -n $q_expect ]]; then
    (( q_files[q_expect] )) && _files && q_ret=0
  elif (( !q_ended && !q_trailing )) && [[ $q_cur == -* ]]; then
    if [[ $q_cur == --*=* ]]; then
      _@F@_option "${q_cur%%=*}"
      if [[ -n $q_k && $q_takes[q_k] == 1 && $q_files[q_k] == 1 ]]; then
        compset -P '*='
        _files && q_ret=0
      fi
    else
      for (( q_i = 1; q_i <= $#q_long; q_i++ )); do
        (( q_offered[q_i] )) && [[ -z $q_gone[q_i] ]] || continue
        [[ -z $q_long[q_i] ]] || q_list+=("$q_omenu_long[q_i]")
        [[ -z $q_short[q_i] ]] || q_list+=("$q_omenu_short[q_i]")
      done
      _describe -t options option q_list && q_ret=0
    fi
  else
    if (( q_commands && !q_ended && !q_trailing )); then
      q_list=("$q_menu[@]")
      (( q_helpword )) && q_list+=(@HELP@)
      _describe -t commands command q_list && q_ret=0
    fi
    if (( q_pos <= $#q_pspan && q_pfiles[q_pos] )); then
      _files && q_ret=0
    fi
  fi
  return $q_ret
}

# Autoloaded from fpath, the file is the body of the function it is named after (not
# _@F@ when the program's name holds a hyphen): register _@F@, so that later
# completions call it rather than this body again, and run it. Sourced, register it.
if [[ $zsh_eval_context[-1] == loadautofunc ]]; then
  compdef _@F@ @P@
  _@F@ "$@"
else
  compdef _@F@ @P@
fi
)";

std::string zsh_array(std::string_view name, const std::vector<std::string>& items) {
  std::string out = "    ";
  out += name;
  out += "=(";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ' ';
    // Numbers stand bare so the tables stay readable; everything else is quoted.
    const bool number = !items[i].empty() && items[i].find_first_not_of("0123456789") == std::string::npos;
    out += number ? items[i] : single_quoted(items[i]);
  }
  out += ")\n";
  return out;
}

/// An entry for `_describe`: the word with its colons and backslashes escaped, then the
/// description after a colon, if there is one. _describe takes a backslash in either part
/// as an escape, so the description's backslashes are doubled too.
std::string menu_entry(std::string_view word, std::string_view description) {
  std::string out;
  for (const char c : word) {
    if (c == ':' || c == '\\') out += '\\';
    out += c;
  }
  if (!description.empty()) {
    out += ':';
    for (const char c : description) {
      if (c == '\\') out += '\\';
      out += c;
    }
  }
  return out;
}

/// The `_F_level` function: one case per level setting the caller's q_* arrays (from 1).
std::string levels_function(std::string_view function, const std::vector<CompletionLevel>& levels) {
  std::string out =
      "# Sets, in the caller's variables, what command level $1 holds: the command words\n"
      "# offered there with their descriptions, its options (q_excl: the indexes each one\n"
      "# puts out of reach) and its positionals (q_pfiles: 1 for a path; q_pspan: 0 one\n"
      "# word, 1 many, 2 the rest).\n_";
  out += function;
  out += "_level() {\n  case $1 in\n";
  for (std::size_t n = 0; n < levels.size(); ++n) {
    const CompletionLevel& level = levels[n];
    std::vector<std::string> menu;
    std::vector<std::string> menu_long;
    std::vector<std::string> menu_short;
    for (const CompletionWord& w : level.words) {
      if (w.offered) menu.push_back(menu_entry(w.word, w.description));
    }
    for (const CompletionOption& o : level.options) {
      menu_long.push_back(o.long_name.empty() ? std::string() : menu_entry(o.long_name, o.description));
      menu_short.push_back(o.short_name.empty() ? std::string() : menu_entry(o.short_name, o.description));
    }
    const LevelColumns c = level_columns(level, 1);
    out += "  (" + std::to_string(n) + ") # " + comment_text(level.path) + "\n";
    out += "    q_commands=" + flag_text(level.has_commands) + " q_helpword=" + flag_text(level.help_command) + "\n";
    out += zsh_array("q_menu", menu);
    for (const auto& column : c.named()) out += zsh_array(column.variable, *column.items);
    out += zsh_array("q_omenu_long", menu_long);
    out += zsh_array("q_omenu_short", menu_short);
    out += "    ;;\n";
  }
  out += "  esac\n}\n";
  return out;
}

}  // namespace

std::string zsh_completion(const Command& root) {
  const std::vector<CompletionLevel> levels = completion_levels(root);
  const std::string function = function_name(root.name());
  std::string out = "#compdef " + comment_text(root.name()) + "\n# zsh completion for " + comment_text(root.name()) +
                    ". Written from the program's command tree: regenerate it\n"
                    "# rather than edit it.\n\n";
  out += levels_function(function, levels);
  out += fill_template(walk, {{"F", function},
                              {"P", single_quoted(root.name())},
                              {"HELP", single_quoted(menu_entry("help", menu_description(detail::help_command_about)))},
                              {"CHILDREN", child_cases(levels, "  ")}});
  return out;
}

}  // namespace cmdline::gen
