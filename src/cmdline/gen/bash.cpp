#include <string>
#include <string_view>

#include "completion.h"
#include "completion_model.h"

namespace cmdline::gen {
namespace {

// The walk over the typed words; "@F@" stands for the function name of the program.
// Words are only ever compared, never expanded: `compgen -W` would expand `$(...)` in a
// command word, so matching is done with [[ == ]] on quoted values instead.
constexpr std::string_view walk = R"(
# Sets q_child to the level that word $2 selects at level $1, hidden commands and aliases
# included, or to nothing.
__@F@_child()
{
    q_child=
    case $1 in
@CHILDREN@    esac
}

# Sets q_k to the index of the option written $1 ("--name" or "-n") at the current
# level, or to nothing.
__@F@_option()
{
    local i
    q_k=
    for i in "${!q_long[@]}"; do
        if [[ $1 == "${q_long[i]}" || $1 == "${q_short[i]}" ]]; then
            q_k=$i
            return 0
        fi
    done
}

# Option $1 was given: it, and every option it conflicts with, is offered no more.
__@F@_given()
{
    local i
    for i in ${q_excl[$1]}; do q_gone[i]=1; done
}

# Fills q_line with the words up to the cursor. Bash splits a word at the characters of
# COMP_WORDBREAKS ("--file=x", "12:30"); pieces that touch on the line are joined again.
__@F@_line()
{
    local line=${COMP_LINE:0:COMP_POINT} rest trimmed piece i at=0
    q_line=()
    for ((i = 0; i <= COMP_CWORD; i++)); do
        rest=${line:at}
        trimmed=${rest#"${rest%%[![:space:]]*}"}
        at=$((at + ${#rest} - ${#trimmed}))
        if ((i == COMP_CWORD)); then
            piece=${line:at}
        else
            piece=${COMP_WORDS[i]}
            if [[ ${line:at:${#piece}} != "$piece" ]]; then
                # The line does not show the words as expected: take them as bash split them.
                q_line=("${COMP_WORDS[@]:0:COMP_CWORD}" "${COMP_WORDS[COMP_CWORD]}")
                return 0
            fi
        fi
        if ((i > 0 && ${#rest} == ${#trimmed})); then
            q_line[${#q_line[@]} - 1]+=$piece
        else
            q_line+=("$piece")
        fi
        at=$((at + ${#piece}))
    done
}

# Offers $1 when it begins with the word being completed. Readline replaces only the
# part of that word after its last "=" or ":" break, so that part is what is offered.
__@F@_add()
{
    if [[ $1 == "$q_cur"* ]]; then
        COMPREPLY+=("${1#"$q_pre"}")
    fi
}

# Offers the values of kind $1 (1: file names) that begin with $2, each written after $3.
__@F@_value()
{
    local f
    ((${1:-0})) || return 0
    compopt -o filenames 2>/dev/null
    while IFS= read -r f; do __@F@_add "$3$f"; done < <(compgen -f -- "$2")
}

_@F@()
{
    local q_cur q_pre= q_level=0 q_pos=0 q_ended=0 q_trailing=0 q_expect= q_help= q_dead=0
    local q_child q_k q_commands q_helpword q_w q_i q_j
    local -a q_line q_words q_long q_short q_takes q_files q_offered q_excl q_pfiles q_pspan q_gone=()
    COMPREPLY=()
    __@F@_line
    q_cur=${q_line[${#q_line[@]} - 1]}
    for ((q_i = ${#q_cur}; q_i > 0; q_i--)); do
        q_w=${q_cur:q_i-1:1}
        if [[ ($q_w == = || $q_w == :) && $COMP_WORDBREAKS == *"$q_w"* ]]; then
            q_pre=${q_cur:0:q_i}
            break
        fi
    done

    __@F@_level 0
    for ((q_i = 1; q_i < ${#q_line[@]} - 1; q_i++)); do
        q_w=${q_line[q_i]}
        if [[ -n $q_help ]]; then
            # After `help`, every word names a command of the level below.
            __@F@_child "$q_help" "$q_w"
            q_help=$q_child
            [[ -n $q_help ]] || return 0
            continue
        fi
        if [[ -n $q_expect ]]; then
            q_expect=
            # A word beginning with a hyphen is never taken as a value: it is read as an option.
            [[ $q_w == -?* ]] || continue
        fi
        ((q_trailing)) && continue
        if ((!q_ended)) && [[ $q_w == -?* ]]; then
            if [[ $q_w == -- ]]; then
                q_ended=1
            elif [[ $q_w == --* ]]; then
                __@F@_option "${q_w%%=*}"
                if [[ -n $q_k ]]; then
                    __@F@_given "$q_k"
                    [[ ${q_takes[q_k]} == 1 && $q_w != *=* ]] && q_expect=$q_k
                fi
            else
                # Grouped short names; the first that takes a value takes the rest of the word.
                for ((q_j = 1; q_j < ${#q_w}; q_j++)); do
                    __@F@_option "-${q_w:q_j:1}"
                    [[ -n $q_k ]] || break
                    __@F@_given "$q_k"
                    if [[ ${q_takes[q_k]} == 1 ]]; then
                        ((q_j == ${#q_w} - 1)) && q_expect=$q_k
                        break
                    fi
                done
            fi
            continue
        fi
        if ((q_commands && !q_ended)); then
            __@F@_child "$q_level" "$q_w"
            if [[ -n $q_child ]]; then
                q_level=$q_child q_pos=0 q_ended=0 q_gone=()
                __@F@_level "$q_level"
                continue
            fi
            if ((q_helpword)) && [[ $q_w == help ]]; then
                q_help=$q_level
                continue
            fi
        fi
        # No positional left for this word: the line is refused whatever follows.
        ((q_pos < ${#q_pspan[@]})) || return 0
        case ${q_pspan[q_pos]} in
        0) q_pos=$((q_pos + 1)) ;;
        2) q_trailing=1 ;;
        esac
    done

    if [[ -n $q_help ]]; then
        __@F@_level "$q_help"
        for q_w in "${q_words[@]}"; do __@F@_add "$q_w"; done
    elif [[ -n $q_expect ]]; then
        __@F@_value "${q_files[q_expect]}" "$q_cur"
    elif ((!q_ended && !q_trailing)) && [[ $q_cur == -* ]]; then
        if [[ $q_cur == --*=* ]]; then
            __@F@_option "${q_cur%%=*}"
            if [[ -n $q_k && ${q_takes[q_k]} == 1 ]]; then
                __@F@_value "${q_files[q_k]}" "${q_cur#*=}" "${q_cur%%=*}="
            fi
        else
            for q_i in "${!q_long[@]}"; do
                ((q_offered[q_i])) && [[ -z ${q_gone[q_i]} ]] || continue
                [[ -z ${q_long[q_i]} ]] || __@F@_add "${q_long[q_i]}"
                [[ -z ${q_short[q_i]} ]] || __@F@_add "${q_short[q_i]}"
            done
        fi
    else
        if ((q_commands && !q_ended && !q_trailing)); then
            for q_w in "${q_words[@]}"; do __@F@_add "$q_w"; done
            ((q_helpword)) && __@F@_add help
        fi
        if ((q_pos < ${#q_pspan[@]})); then
            __@F@_value "${q_pfiles[q_pos]}" "$q_cur"
        fi
    fi
    return 0
}
)";

std::string bash_array(std::string_view name, const std::vector<std::string>& items) {
  std::string out = "        ";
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

/// The `__F_level` function: one case per level setting the caller's q_* arrays.
std::string levels_function(std::string_view function, const std::vector<CompletionLevel>& levels) {
  std::string out =
      "# Sets, in the caller's variables, what command level $1 holds: the command words\n"
      "# offered there, its options (q_excl: the indexes each one puts out of reach) and\n"
      "# its positionals (q_pfiles: 1 for a path; q_pspan: 0 one word, 1 many, 2 the rest).\n"
      "__";
  out += function;
  out += "_level()\n{\n    case $1 in\n";
  for (std::size_t n = 0; n < levels.size(); ++n) {
    const CompletionLevel& level = levels[n];
    std::vector<std::string> words;
    for (const CompletionWord& w : level.words) {
      if (w.offered) words.push_back(w.word);
    }
    const LevelColumns c = level_columns(level, 0);
    out += "    " + std::to_string(n) + ") # " + comment_text(level.path) + "\n";
    out +=
        "        q_commands=" + flag_text(level.has_commands) + " q_helpword=" + flag_text(level.help_command) + "\n";
    out += bash_array("q_words", words);
    for (const auto& column : c.named()) out += bash_array(column.variable, *column.items);
    out += "        ;;\n";
  }
  out += "    esac\n}\n";
  return out;
}

}  // namespace

std::string bash_completion(const Command& root) {
  const std::vector<CompletionLevel> levels = completion_levels(root);
  const std::string function = function_name(root.name());
  std::string out = "# bash completion for " + comment_text(root.name()) +
                    "                       -*- shell-script -*-\n"
                    "# Written from the program's command tree: regenerate it rather than edit it.\n\n";
  out += levels_function(function, levels);
  out += fill_template(walk, {{"F", function}, {"CHILDREN", child_cases(levels, "    ")}});
  out += "\ncomplete -F _" + function + " " + single_quoted(root.name()) + "\n";
  return out;
}

}  // namespace cmdline::gen
