/*
 * Builds a fish script from a heading comment, a generated function that loads the tables of one
 * command level, and the fixed walk with the program's names filled in. On a completion request
 * the walk loads level 0, reads the words before the cursor, loads another level whenever a word
 * selects a command, then prints candidates from the level it ended on. The level function sets
 * the walk's local q_ variables through --no-scope-shadowing, so the names must agree on both
 * sides. Levels are numbered from 0, while positions in the lists count from 1.
 */
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/detail/format.h"
#include "completion.h"
#include "completion_model.h"

namespace cmdline::gen {
namespace {

// The walk over the typed words; "@F@" stands for the function name of the program. It
// reads the same levels as the bash and zsh scripts and offers the same things. Every
// candidate comes from one function, so that fish adds no file names of its own.
constexpr std::string_view walk = R"(
# Sets q_k to the index of the option written $argv[1] ("--name" or "-n") at the current
# level, or to nothing.
function __@F@_option --no-scope-shadowing
    set q_k
    for i in (seq (count $q_long))
        if test "$argv[1]" = "$q_long[$i]"; or test "$argv[1]" = "$q_short[$i]"
            set q_k $i
            return 0
        end
    end
end

# Puts out of reach the options that option $q_k excludes once given. `string split -n`:
# a repeatable option that conflicts with nothing excludes nothing, and an empty index
# would make `set q_gone[] 1` replace the whole list.
function __@F@_given --no-scope-shadowing
    for i in (string split -n ' ' -- $q_excl[$q_k])
        set q_gone[$i] 1
    end
end

# Prints $argv[1] with its description $argv[2] when it begins with the word being
# typed. Left to itself, fish would also offer words whose descriptions merely hold what
# was typed (`ring` for "as", as its about text names the alias ask), unlike bash and zsh.
function __@F@_offer --no-scope-shadowing
    set -l head (string sub -l (string length -- "$q_cur") -- "$argv[1]")
    test "$head" = "$q_cur"; and printf '%s\t%s\n' $argv[1] $argv[2]
end

# Prints the values of kind $argv[1] (1: file names) that begin with $argv[2], each
# written after $argv[3].
function __@F@_value
    test "$argv[1]" = 1; or return 0
    for f in (__fish_complete_path "$argv[2]")
        printf '%s%s\n' "$argv[3]" "$f"
    end
end

# Prints the candidates for the word under the cursor, each with its description.
function __@F@_complete
    set -l q_line (commandline -opc)
    set -l q_cur (commandline -ct)
    set -l q_level 0
    set -l q_pos 1
    set -l q_ended 0
    set -l q_trailing 0
    set -l q_expect
    set -l q_help
    set -l q_k
    set -l q_commands
    set -l q_helpword
    set -l q_words
    set -l q_descs
    set -l q_known
    set -l q_known_levels
    set -l q_long
    set -l q_short
    set -l q_takes
    set -l q_files
    set -l q_offered
    set -l q_excl
    set -l q_odescs
    set -l q_pfiles
    set -l q_pspan
    set -l q_gone

    __@F@_level 0
    for w in $q_line[2..-1]
        if test -n "$q_help"
            # After `help`, every word names a command of the level below.
            set -l i (contains -i -- $w $q_known)
            test -n "$i"; or return 0
            set q_help $q_known_levels[$i]
            __@F@_level $q_help
            continue
        end
        if test -n "$q_expect"
            set q_expect
            # A word beginning with a hyphen is never taken as a value: it is read as an option.
            string match -q -- '-?*' $w; or continue
        end
        test $q_trailing = 1; and continue
        if test $q_ended = 0; and string match -q -- '-?*' $w
            if test "$w" = --
                set q_ended 1
            else if string match -q -- '--*' $w
                __@F@_option (string split -m 1 -- = $w)[1]
                if test -n "$q_k"
                    __@F@_given
                    if test $q_takes[$q_k] = 1; and not string match -q -- '*=*' $w
                        set q_expect $q_k
                    end
                end
            else
                # Grouped short names; the first that takes a value takes the rest of the word.
                set -l n (string length -- $w)
                for j in (seq 2 $n)
                    __@F@_option -(string sub -s $j -l 1 -- $w)
                    test -n "$q_k"; or break
                    __@F@_given
                    if test $q_takes[$q_k] = 1
                        test $j = $n; and set q_expect $q_k
                        break
                    end
                end
            end
            continue
        end
        if test $q_commands = 1; and test $q_ended = 0
            set -l i (contains -i -- $w $q_known)
            if test -n "$i"
                set q_level $q_known_levels[$i]
                set q_pos 1
                set q_ended 0
                set q_gone
                __@F@_level $q_level
                continue
            end
            if test $q_helpword = 1; and test "$w" = help
                set q_help $q_level
                continue
            end
        end
        # No positional left for this word: the line is refused whatever follows.
        test $q_pos -le (count $q_pspan); or return 0
        switch $q_pspan[$q_pos]
            case 0
                set q_pos (math $q_pos + 1)
            case 2
                set q_trailing 1
        end
    end

    if test -n "$q_help"
        for i in (seq (count $q_words))
            __@F@_offer $q_words[$i] $q_descs[$i]
        end
    else if test -n "$q_expect"
        __@F@_value $q_files[$q_expect] "$q_cur"
    else if test $q_ended = 0; and test $q_trailing = 0; and string match -q -- '-*' "$q_cur"
        if string match -q -- '--*=*' "$q_cur"
            set -l name (string split -m 1 -- = "$q_cur")
            __@F@_option $name[1]
            if test -n "$q_k"; and test $q_takes[$q_k] = 1
                __@F@_value $q_files[$q_k] "$name[2]" "$name[1]="
            end
        else
            for i in (seq (count $q_long))
                test $q_offered[$i] = 1; and test -z "$q_gone[$i]"; or continue
                test -n "$q_long[$i]"; and __@F@_offer $q_long[$i] $q_odescs[$i]
                test -n "$q_short[$i]"; and __@F@_offer $q_short[$i] $q_odescs[$i]
            end
        end
    else
        if test $q_commands = 1; and test $q_ended = 0; and test $q_trailing = 0
            for i in (seq (count $q_words))
                __@F@_offer $q_words[$i] $q_descs[$i]
            end
            test $q_helpword = 1; and __@F@_offer help @HELP@
        end
        if test $q_pos -le (count $q_pspan)
            __@F@_value $q_pfiles[$q_pos] "$q_cur"
        end
    end
end

complete -c @P@ -f -a '(__@F@_complete)'
)";

/// `text` as one fish word in single quotes, where only \\ and \' are escapes.
std::string fish_quoted(std::string_view text) {
  // single_quoted would not do here: it leaves backslashes alone, and fish reads two of them
  // inside single quotes as one. With the escapes, a\b's is written 'a\\b\'s'; other characters, $
  // and newline included, stand for themselves.
  std::string out = "'";
  for (const char c : text) {
    if (c == '\\' || c == '\'') out += '\\';
    out += c;
  }
  out += '\'';
  return out;
}

// Writes one line of a level's case. Empty items still give a line, a set with no values, which
// clears the list: the walk calls the level function again on its way down, and a list left out
// would keep the entries of the level above.
std::string fish_set(std::string_view name, const std::vector<std::string>& items) {
  std::string out = "            set ";
  out += name;
  for (const std::string& item : items) {
    out += ' ';
    // Numbers stand bare so the tables stay readable; everything else is quoted.
    const bool number = !item.empty() && item.find_first_not_of("0123456789") == std::string::npos;
    out += number ? item : fish_quoted(item);
  }
  out += '\n';
  return out;
}

/// The `__F_level` function: one case per level setting the caller's q_* lists (from 1).
std::string levels_function(std::string_view function, const std::vector<CompletionLevel>& levels) {
  // The walk declares each variable set here with set -l before its first call, and the plain set
  // lines change those. No default case is written: the walk passes only 0 or a number taken from
  // q_known_levels.
  std::string out =
      "# Sets, in the caller's variables, what command level $argv[1] holds: the command\n"
      "# words offered there with their descriptions, every word that selects a command\n"
      "# (q_known, hidden ones and aliases too) and its level, its options (q_excl: the\n"
      "# indexes each one puts out of reach) and its positionals (q_pfiles: 1 for a path;\n"
      "# q_pspan: 0 one word, 1 many, 2 the rest).\nfunction __";
  out += function;
  out += "_level --no-scope-shadowing\n    switch $argv[1]\n";
  for (std::size_t n = 0; n < levels.size(); ++n) {
    const CompletionLevel& level = levels[n];
    std::vector<std::string> words;
    std::vector<std::string> descriptions;
    std::vector<std::string> known;
    std::vector<std::string> known_levels;
    std::vector<std::string> option_descriptions;
    // The walk finds a typed word's position in q_known and reads q_known_levels at the same
    // position, so the two must stay in step. A command remove on level 3 with the alias rm gives
    // q_known remove rm, q_known_levels 3 3 and q_words remove alone.
    for (const CompletionWord& w : level.words) {
      known.push_back(w.word);
      known_levels.push_back(std::to_string(w.level));
      if (!w.offered) continue;
      words.push_back(w.word);
      descriptions.push_back(w.description);
    }
    // Hidden options get a description too: the walk uses one index for q_long, q_offered and
    // q_odescs, so skipping one would give later options the wrong text.
    for (const CompletionOption& o : level.options) option_descriptions.push_back(o.description);
    // Counting from 1 lets the walk use a number from q_excl directly as a position in q_gone: the
    // first option, when it excludes itself, is written 1 and sets q_gone[1].
    const LevelColumns c = level_columns(level, 1);
    out += "        case " + std::to_string(n) + " # " + comment_text(level.path) + "\n";
    // This is 1 even where all the commands are hidden, since such a word still selects its level
    // when typed.
    out += "            set q_commands " + flag_text(level.has_commands) + "\n";
    // The built-in help has no level of its own and so is not in q_known; the walk compares a word
    // with help only after the lookup there fails.
    out += "            set q_helpword " + flag_text(level.help_command) + "\n";
    out += fish_set("q_words", words);
    out += fish_set("q_descs", descriptions);
    out += fish_set("q_known", known);
    out += fish_set("q_known_levels", known_levels);
    for (const auto& column : c.named()) out += fish_set(column.variable, *column.items);
    out += fish_set("q_odescs", option_descriptions);
  }
  out += "    end\nend\n";
  return out;
}

}  // namespace

std::string fish_completion(const Command& root) {
  const std::vector<CompletionLevel> levels = completion_levels(root);
  // One function name serves both parts, so the walk's calls reach the function that
  // levels_function writes. For a program my-app that is __my_app_level, while complete -c keeps
  // the true name, quoted as 'my-app'.
  const std::string function = function_name(root.name());
  std::string out = "# fish completion for " + comment_text(root.name()) +
                    ". Written from the program's command tree: regenerate it\n"
                    "# rather than edit it.\n\n";
  // The tables are appended outside fill_template, so a help text that contains @F@ is kept as
  // written.
  out += levels_function(function, levels);
  // HELP is quoted because it becomes the second argument of the offer function, which prints only
  // that argument as the description; a bare space would cut it short.
  out += fill_template(walk, {{"F", function},
                              {"P", fish_quoted(root.name())},
                              {"HELP", fish_quoted(menu_description(detail::help_command_about))}});
  return out;
}

}  // namespace cmdline::gen
