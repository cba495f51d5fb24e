// The three completion scripts. Each passes the words up to the cursor, its user's
// quoting removed, to the program as separate arguments after `--` (with
// NAME_COMPLETE=shell set), reads the reply (cmdline::completion_reply) and offers its
// candidates, quoted by the shell itself; file and directory requests go to the shell's
// own file completion. Nothing typed is evaluated, and a program that is missing, fails
// or answers in another format offers nothing.
#include <quib/cmdline/completion_script.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace quib::cmdline {
namespace {

// "@F@" a function name, "@P@" the program's name quoted for the shell, "@V@" the
// variable that turns completion on, "@FMT@" the reply's first line, "@C@" the name
// fit for a comment.
constexpr std::string_view bash_script =
    R"sh(# bash completion for @C@. The program answers: the words up to the cursor go to it
# as separate arguments (@V@=bash PROGRAM -- WORDS...) and each line of its reply
# is a candidate. Nothing typed is evaluated.

# Splits $1 (the line up to the cursor) into words the way the shell reads them, the
# user's quotes and backslashes removed, nothing expanded, split at blanks only.
# q_words: the words, the one at the cursor last. q_pre: that word up to where bash
# begins the text a candidate replaces: after its last unquoted character of $2 (the
# break characters, $COMP_WORDBREAKS as it stands), or at it for "@" and "$", which
# readline keeps in that text; after the quote it leaves open, if any. q_quote: that
# open quote.
_@F@_words()
{
    local line=$1 breaks=$2 c q= w= started= open= i
    q_words=() q_pre=
    for ((i = 0; i < ${#line}; i++)); do
        c=${line:i:1}
        if [[ $q == "'" ]]; then
            if [[ $c == "'" ]]; then q=; else w+=$c; fi
        elif [[ $q == '"' ]]; then
            if [[ $c == '"' ]]; then
                q=
            elif [[ $c == '\' && ${line:i+1:1} == [\$\`\"\\] ]]; then
                w+=${line:i+1:1}
                ((i++))
            else
                w+=$c
            fi
        else
            case $c in
            [[:blank:]])
                [[ $started ]] && q_words+=("$w")
                w= started= q_pre=
                ;;
            \\) w+=${line:i+1:1} started=1; ((i++)) ;;
            \' | \") q=$c started=1 open=$w ;;
            *)
                if [[ $breaks == *"$c"* ]]; then
                    if [[ $c == [\$@] ]]; then q_pre=$w; else q_pre=$w$c; fi
                fi
                w+=$c started=1
                ;;
            esac
        fi
    done
    q_words+=("$w")
    q_quote=$q
    [[ $q ]] && q_pre=$open
}

_@F@()
{
    local q_words q_pre q_quote breaks prog out line value bits files= fprefix= kind=-f
    local -a lines found
    COMPREPLY=()
    # Unset, the variable loses its meaning and readline keeps the breaks it last had:
    # bash's own, unless they were changed before.
    breaks=$' \t\n"\'@><=;|&(:'
    [[ ${COMP_WORDBREAKS+set} ]] && breaks=$COMP_WORDBREAKS
    # A substring's length is arithmetic, which would run what the variable holds: the
    # cursor is used only as the plain decimal number readline sets.
    [[ $COMP_POINT =~ ^[0-9]+$ ]] || return 0
    _@F@_words "${COMP_LINE:0:10#$COMP_POINT}" "$breaks"
    prog=${q_words[0]}
    [[ $prog == '~/'* ]] && prog=$HOME/${prog:2}
    out=$(@V@=bash command -- "$prog" -- "${q_words[@]}" 2>/dev/null) || return 0
    mapfile -t lines <<<"$out"
    [[ ${lines[0]} == '@FMT@' && ${lines[-1]} == :* ]] || return 0
    line=${lines[-1]#:}
    bits=${line%%:*}
    [[ $bits =~ ^[0-9]+$ ]] || return 0
    [[ $line == *:* ]] && files=1 fprefix=${line#*:}
    # Each candidate is quoted here so that it stands as one word, taken literally,
    # whatever it holds; file names are left to the shell, which quotes them itself.
    for line in "${lines[@]:1:${#lines[@]}-2}"; do
        value=${line%%$'\t'*}
        [[ $value == "$q_pre"* ]] || continue
        value=${value:${#q_pre}}
        if [[ $files ]]; then
            :
        elif [[ $q_quote == "'" ]]; then
            value=${value//\'/\'\\\'\'}
        elif [[ $q_quote == '"' ]]; then
            value=${value//\\/\\\\} value=${value//\$/\\\$}
            value=${value//\`/\\\`} value=${value//\"/\\\"}
        else
            printf -v value %q "$value"
        fi
        COMPREPLY+=("$value")
    done
    if [[ $files ]]; then
        ((bits & 16)) && kind=-d
        line=${q_words[-1]}
        mapfile -t found < <(compgen "$kind" -- "${line:${#fprefix}}")
        for line in "${found[@]}"; do
            value=$fprefix$line
            [[ $value == "$q_pre"* ]] && COMPREPLY+=("${value:${#q_pre}}")
        done
    fi
    [[ $files ]] && compopt -o filenames 2>/dev/null
    ((bits & 1)) && compopt -o nospace
    ((bits & 4)) && compopt -o nosort 2>/dev/null
    return 0
}

complete -F _@F@ @P@
)sh";

constexpr std::string_view zsh_script = R"sh(#compdef @P@
# zsh completion for @C@. The program answers: the words up to the cursor go to it as
# separate arguments (@V@=zsh PROGRAM -- WORDS...) and each line of its reply is a
# candidate. Nothing typed is evaluated.
local -a q_words lines items values shown space expl
local out line value bits files= fprefix= prog ret=1
q_words=("${(@Q)words[1,CURRENT-1]}" "${(Q)PREFIX}")
prog=${q_words[1]}
[[ $prog == '~/'* ]] && prog=$HOME/${prog#??}
out=$(@V@=zsh command -- "$prog" -- "${q_words[@]}" 2>/dev/null) || return 1
lines=("${(@f)out}")
[[ $lines[1] == '@FMT@' && $lines[-1] == :* ]] || return 1
line=${lines[-1]#:}
bits=${line%%:*}
[[ $line == *:* ]] && files=1 fprefix=${line#*:}
for line in "${(@)lines[2,-2]}"; do
  value=${line%%$'\t'*}
  line=${line#*$'\t'}
  # _describe reads "value:description": a colon of the value and every backslash are escaped.
  items+=("${${value//\\/\\\\}//:/\\:}:${line//\\/\\\\}")
  values+=("$value") shown+=("$value${line:+  -- $line}")
done
(( bits & 1 )) && space=(-S '')
if (( bits & 4 && $#values )); then
  # In the order given, one a row: _describe would sort them, or group those of one
  # description in an order of its own.
  _wanted -V candidates expl candidate compadd "${space[@]}" -l -d shown -a values && ret=0
elif (( $#items )); then
  _describe -t candidates candidate items "${space[@]}" && ret=0
fi
if [[ -n $files ]]; then
  [[ -n $fprefix ]] && compset -P "${(b)fprefix}"
  if (( bits & 16 )); then
    _files -/ && ret=0
  else
    _files && ret=0
  fi
fi
return ret
)sh";

constexpr std::string_view fish_script =
    R"sh(# fish completion for @C@. The program answers: the words up to the cursor go to it as
# separate arguments (@V@=fish PROGRAM -- WORDS...) and each line of its reply is a
# candidate. Nothing typed is evaluated.
function __@F@_complete
    set -l cur (commandline -ct)
    set cur (string unescape -- "$cur")
    set -q cur[1]; or set cur ''
    set -l words (commandline -opc) $cur
    set -l prog $words[1]
    string match -q -- '~/*' $prog; and set prog $HOME/(string sub -s 3 -- $prog)
    set -l out (@V@=fish command $prog -- $words 2>/dev/null); or return
    test "$out[1]" = '@FMT@'; and string match -q -- ':*' $out[-1]; or return
    set -l directive (string split -m 1 : -- (string sub -s 2 -- $out[-1]))
    if test (count $out) -gt 2
        set -l values $out[2..-2]
        for line in $values
            printf '%s\n' $line
        end
        # fish puts a space after a lone candidate unless it ends in one of "/=@:.,-". For
        # one that asks for none, a second one a character longer makes fish insert what
        # the two share, the value itself, and stop there.
        if test (count $values) -eq 1; and test (math "bitand($directive[1], 1)") -ne 0
            set -l value (string split -m 1 \t -- $values[1])[1]
            string match -q -r -- '[/=@:.,-]$' $value; or printf '%s.\n' $value
        end
    end
    if set -q directive[2]
        set -l rest (string sub -s (math (string length -- $directive[2]) + 1) -- $cur)
        if test (math "bitand($directive[1], 16)") -ne 0
            set rest (__fish_complete_directories "$rest")
        else
            set rest (__fish_complete_path "$rest")
        end
        for line in $rest
            printf '%s%s\n' $directive[2] $line
        end
    end
end

complete -c @P@ -f -k -a '(__@F@_complete)'
)sh";

constexpr std::string_view nu_script =
    R"sh(# nushell completion for @C@. The program answers: the words up to the cursor go to it
# as separate arguments (@V@=nu PROGRAM -- WORDS...) and each line of its reply is a
# candidate, quoted here for nushell. Nothing typed is evaluated. The program stays a
# plain external command: its line is answered through the external completer, which
# passes any other command on to the completer set before this one.

# A word of the line as nushell reads it: its quotes removed (one still open read as
# closed), through nushell's own reader of quoted strings, which evaluates nothing.
def "__@F@ word" [raw: string] {
  if ($raw | str starts-with "'") or ($raw | str starts-with '`') {
    let inner = ($raw | str substring 1..)
    let quote = ($raw | str substring 0..0)
    if ($inner | str ends-with $quote) { return ($inner | str substring 0..-2) }
    return $inner
  }
  if ($raw | str starts-with '"') or ($raw | str starts-with 'r#') {
    let hashes = ($raw | parse -r "^r(#*)'" | get -o 0.capture0 | default '')
    for text in [$raw ($raw + '"') ($raw + "'" + $hashes)] {
      let read = (try { $text | from nuon } catch { null })
      if ($read | describe) == 'string' { return $read }
    }
  }
  $raw
}

# `value` as one nushell word that stands for itself: bare when nothing in it is syntax.
def "__@F@ quoted" [value: string] {
  if ($value =~ '^[\w./:=@+,%-]+$') { return $value }
  if not ($value | str contains "'") { return ("'" + $value + "'") }
  '"' + ($value | str replace -a '\' '\\' | str replace -a '"' '\"') + '"'
}

def "__@F@ complete" [spans: list<string>] {
  let words = ($spans | each {|raw| __@F@ word $raw })
  let typed = ($words | first)
  let prog = if ($typed | str starts-with '~/') { $env.HOME | path join ($typed | str substring 2..) } else { $typed }
  let reply = (try { with-env {@V@: nu} { ^$prog -- ...$words | complete } } catch { return [] })
  let lines = ($reply.stdout | lines)
  if $reply.exit_code != 0 or ($lines | length) < 2 { return [] }
  if ($lines | first) != '@FMT@' or not ($lines | last | str starts-with ':') { return [] }
  let directive = ($lines | last | str substring 1.. | split row -n 2 ':')
  let bits = ($directive | first | into int)
  let space = if ($bits bit-and 1) != 0 { '' } else { ' ' }
  # The line editor inserts each value as it is, in the order given.
  mut found = ($lines | skip 1 | drop 1 | each {|line|
    let parts = ($line | split row -n 2 "\t")
    {value: ((__@F@ quoted $parts.0) + $space), display_override: $parts.0, description: ($parts | last)}
  })
  if ($bits bit-and 4) == 0 { $found = ($found | sort-by display_override) }
  if ($directive | length) > 1 {
    # nushell's own file names (as it completes `open`) or directories (as for `cd`).
    let prefix = ($directive | last)
    let raw = ($spans | last)
    let rest = if ($raw | str starts-with $prefix) { $raw } else { $words | last }
    let asked = (if ($bits bit-and 16) != 0 { 'cd ' } else { 'open ' }) + ($rest | str substring ($prefix | str length)..)
    let paths = (try { $asked | commandline complete -d | get value } catch { [] })
    $found = ($found | append ($paths | each {|path|
      let plain = $prefix + (__@F@ word $path)
      let value = if $prefix == '' { $path } else { __@F@ quoted $plain }
      {value: ($value + (if ($plain | str ends-with '/') { '' } else { $space })), display_override: $plain}
    }))
  }
  $found
}

$env.config.completions.external.completer = do {
  let before = $env.config.completions.external.completer?
  {|spans|
    if ((__@F@ word ($spans | first) | str trim -l -c '^') == @P@) {
      __@F@ complete $spans
    } else if $before != null {
      do $before $spans
    }
  }
}
)sh";

constexpr std::string_view elvish_script =
    R"sh(# elvish completion for @C@. The program answers: the words up to the cursor go to it
# as separate arguments (@V@=elvish PROGRAM -- WORDS...) and each line of its reply is
# a candidate, which elvish quotes itself. Nothing typed is evaluated: elvish hands over
# the words as it reads them without running anything.
use str
# A function, not a bare closure: `return` ends this call and no more.
fn __@F@-complete {|@words|
  var prog = $words[0]
  if (str:has-prefix $prog '~/') { set prog = $E:HOME/$prog[2..] }
  var lines = []
  try {
    set lines = [(tmp E:@V@ = elvish; (external $prog) -- $@words 2>/dev/null)]
  } catch { return }
  if (or (< (count $lines) 2) (!=s $lines[0] '@FMT@') (not (str:has-prefix $lines[-1] ':'))) { return }
  var directive = [(str:split &max=2 : $lines[-1][1..])]
  var bits = (num $directive[0])
  var suffix = ' '
  if (== (% $bits 2) 1) { set suffix = '' }
  for line $lines[1..-1] {
    var value description = (str:split &max=2 "\t" $line)
    var shown = $value
    if (!=s $description '') { set shown = $value'  '$description }
    edit:complex-candidate $value &display=$shown &code-suffix=$suffix
  }
  if (> (count $directive) 1) {
    # elvish's own file names, after the text the program keeps before them.
    var prefix = $directive[1]
    var dirs = (>= (% $bits 32) 16)
    edit:complete-filename (str:trim-prefix $words[-1] $prefix) | each {|file|
      if (or (not $dirs) (str:has-suffix $file[stem] /)) {
        edit:complex-candidate $prefix$file[stem] &display=$file[display] &code-suffix=$file[code-suffix]
      }
    }
  }
}
set edit:completion:arg-completer[@P@] = $__@F@-complete~
)sh";

constexpr std::string_view xonsh_script =
    R"sh(# xonsh completion for @C@. The program answers: the words up to the cursor go to it
# as separate arguments (@V@=xonsh PROGRAM -- WORDS...) and each line of its reply is a
# candidate, quoted here for xonsh. Nothing typed is evaluated.
def __@F@_completer():
    import ast, os, re, subprocess
    from xonsh.built_ins import XSH
    from xonsh.completers.completer import add_one_completer
    from xonsh.completers.path import contextual_complete_path
    from xonsh.completers.tools import RichCompletion, contextual_command_completer

    def word(arg):
        """The word as xonsh reads it, its quotes removed; nothing in it expanded."""
        if not arg.opening_quote:
            return arg.value
        try:
            read = ast.literal_eval(arg.raw_value)
            if isinstance(read, str):
                return read
        except (ValueError, SyntaxError):
            pass
        return arg.value

    def quoted(value):
        """value as one xonsh word standing for itself: xonsh expands $ in every
        quote but a raw one, and reads a backquote, a brace or a glob bare."""
        if re.fullmatch(r"[\w./:=+,%@-]+", value) and "@(" not in value and "@$" not in value:
            return value
        if "$" not in value:
            return repr(value)
        for quote in ("'", '"'):
            if quote not in value and "\\" not in value and value.isprintable():
                return "r" + quote + value + quote
        return "@(" + repr(value) + ")"

    def plain_path(path):
        """A file name as xonsh's own completion quoted it (a space after a file), read back."""
        path = path[:-1] if path.endswith(" ") else path
        try:
            read = ast.literal_eval(path)
            return read if isinstance(read, str) else path
        except (ValueError, SyntaxError):
            return path

    @contextual_command_completer
    def complete(context):
        if not context.args or word(context.args[0]) != @P@:
            return None
        # The words before the cursor's, then what of that one is typed, read as closed.
        words = [word(arg) for arg in context.args[: context.arg_index]]
        raw = context.opening_quote + context.prefix
        current = context.prefix
        if context.opening_quote:
            try:
                read = ast.literal_eval(raw + context.opening_quote.lstrip("rRbBfFpPuU"))
                current = read if isinstance(read, str) else current
            except (ValueError, SyntaxError):
                pass
        words.append(current)
        prog = words[0]
        if prog.startswith("~/"):
            prog = os.path.join(os.path.expanduser("~"), prog[2:])
        env = XSH.env.detype()
        env["@V@"] = "xonsh"
        try:
            out = subprocess.run([prog, "--", *words], env=env, stdin=subprocess.DEVNULL,
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True).stdout
        except (OSError, subprocess.SubprocessError):
            raise StopIteration  # nothing offered, and no other completer asked either
        lines = out.decode("utf-8", "surrogateescape").split("\n")
        if lines and lines[-1] == "":
            lines.pop()
        if len(lines) < 2 or lines[0] != "@FMT@" or not lines[-1].startswith(":"):
            raise StopIteration
        directive = lines[-1][1:].split(":", 1)
        bits = int(directive[0])
        found = set()
        for line in lines[1:-1]:
            value, _, description = line.partition("\t")
            found.add(RichCompletion(quoted(value), prefix_len=len(raw), display=value,
                                     description=description, append_space=not bits & 1))
        if len(directive) > 1:
            # xonsh's own file names, after the text the program keeps before them.
            prefix = directive[1]
            rest = current[len(prefix):]
            asked = context._replace(prefix=current[len(prefix):], opening_quote="", closing_quote="")
            paths, _ = contextual_complete_path(asked, cdpath=False, filtfunc=os.path.isdir if bits & 16 else None)
            for path in paths:
                plain = prefix + plain_path(path)
                found.add(RichCompletion(quoted(plain), prefix_len=len(raw), display=plain,
                                         append_space=not plain.endswith("/") and not bits & 1))
        if not found:
            raise StopIteration  # the program's answer is that nothing stands here
        return found

    # Under a name of its own: xonsh's completers have names of commands too ("bash").
    add_one_completer("@F@_completion", complete, "start")

__@F@_completer()
del __@F@_completer
)sh";

struct Field {
  std::string_view name;
  std::string text;
};

/// `script` with each "@NAME@" of `fields` replaced, in one pass.
std::string fill(std::string_view script, std::initializer_list<Field> fields) {
  std::string out;
  std::size_t at = 0;
  while (at < script.size()) {
    const std::size_t open = script.find('@', at);
    if (open == std::string_view::npos) break;
    out.append(script.substr(at, open - at));
    const std::size_t close = script.find('@', open + 1);
    const Field* field = nullptr;
    if (close != std::string_view::npos) {
      for (const Field& f : fields) {
        if (f.name == script.substr(open + 1, close - open - 1)) field = &f;
      }
    }
    if (field == nullptr) {
      out += '@';
      at = open + 1;
      continue;
    }
    out += field->text;
    at = close + 1;
  }
  if (at < script.size()) out.append(script.substr(at));
  return out;
}

/// `text` as one single-quoted bash or zsh word: nothing in it is expanded.
std::string single_quoted(std::string_view text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

/// `text` as one fish word in single quotes, where only \\ and \' are escapes.
std::string fish_quoted(std::string_view text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\\' || c == '\'') out += '\\';
    out += c;
  }
  return out + "'";
}

/// `text` as one nushell string: single-quoted (nothing in it is read), or double-quoted
/// with backslash escapes when it holds a single quote.
std::string nu_quoted(std::string_view text) {
  if (text.find('\'') == std::string_view::npos) return std::string("'").append(text).append("'");
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

/// `text` as one elvish string in single quotes, where a quote is written twice.
std::string elvish_quoted(std::string_view text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'') out += '\'';
    out += c;
  }
  return out + "'";
}

/// `text` as one Python string literal: backslash, quote and control characters escaped.
std::string python_quoted(std::string_view text) {
  std::string out = "'";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '\'') {
      out += '\\';
      out += c;
    } else if (byte < 0x20U || byte == 0x7FU) {
      constexpr std::string_view hex = "0123456789abcdef";
      out.append("\\x").append(1, hex[byte >> 4U]).append(1, hex[byte & 0xFU]);
    } else {
      out += c;
    }
  }
  return out + "'";
}

/// `name` fit for a shell function name: other characters than ASCII letters and digits become "_".
std::string function_name(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) c = '_';
  }
  return out;
}

/// `text` fit for a comment line (and the `#compdef` line): blanks and control characters become "?".
std::string comment_text(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) <= 0x20U || c == 0x7F) c = '?';
  }
  return out;
}

constexpr std::size_t npos = std::string_view::npos;

/// The forms a user types `name` in as a bash or zsh command word, which bash looks its
/// completion up by as typed: the name itself and, when it holds a character the shell
/// reads specially, with a backslash before each such character, in single quotes
/// (unless it holds one) and in double quotes (unless it holds "!", which history
/// expansion reads there too).
std::vector<std::string> typed_forms(std::string_view name) {
  constexpr std::string_view specials = " \t\n'\"\\$`&|;()<>*?[]{}!#~^";
  std::vector<std::string> forms{std::string(name)};
  if (name.find_first_of(specials) == npos) return forms;
  std::string backslashed;
  std::string double_quoted = "\"";
  for (const char c : name) {
    if (specials.find(c) != npos) backslashed += '\\';
    backslashed += c;
    if (c == '"' || c == '\\' || c == '$' || c == '`') double_quoted += '\\';
    double_quoted += c;
  }
  forms.push_back(std::move(backslashed));
  if (name.find('\'') == npos) forms.push_back(std::string("'").append(name).append("'"));
  if (name.find('!') == npos) forms.push_back(double_quoted + '"');
  return forms;
}

/// bash's `complete` arguments after the function: each typed form of the name, after
/// "--" so that a name beginning with "-" is no option.
std::string bash_names(std::string_view name) {
  std::string out = "--";
  for (const std::string& form : typed_forms(name)) out += ' ' + single_quoted(form);
  return out;
}

/// What follows `#compdef`, which compinit splits at blanks and reads without quoting:
/// the name itself, looked up with the user's quotes removed; a name holding a blank as
/// a pattern of its typed forms (compared as typed), the blank matched by "?".
std::string zsh_compdef(std::string_view name) {
  if (name.find_first_of(" \t\n") == npos) return comment_text(name);
  constexpr std::string_view pattern_specials = "*?[]()|<>~^#\\";
  std::string out = "-p (";
  std::string_view separator;
  for (const std::string& form : typed_forms(name)) {
    out += separator;
    separator = "|";
    for (const char c : form) {
      if (c == ' ' || c == '\t' || c == '\n') {
        out += '?';
        continue;
      }
      if (pattern_specials.find(c) != npos) out += '\\';
      out += c;
    }
  }
  return out + ')';
}

/// The name as fish's `complete -c` wants it, quoted: that option reads its argument once
/// more as fish syntax, so a quote in it would vanish and "$" or "{" would expand. Each
/// such character becomes the wildcard "?", which matches it (and any other character:
/// a near name gets the completion too); "*" and "?" match themselves.
std::string fish_names(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (std::string_view("'\"\\$~{}").find(c) != npos) c = '?';
  }
  return fish_quoted(out);
}

}  // namespace

std::string completion_variable(std::string_view program) {
  std::string out;
  out.reserve(program.size() + 10);
  if (!program.empty() && program[0] >= '0' && program[0] <= '9') out += '_';
  for (const char c : program) {
    if (c >= 'a' && c <= 'z') {
      out += static_cast<char>(c - 'a' + 'A');
    } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      out += c;
    } else {
      out += '_';
    }
  }
  out += "_COMPLETE";
  return out;
}

std::optional<Shell> shell_named(std::string_view name) noexcept {
  if (name == "bash") return Shell::Bash;
  if (name == "zsh") return Shell::Zsh;
  if (name == "fish") return Shell::Fish;
  if (name == "nu") return Shell::Nu;
  if (name == "elvish") return Shell::Elvish;
  if (name == "xonsh") return Shell::Xonsh;
  return std::nullopt;
}

std::string completion_script(Shell shell, std::string_view program) {
  std::string_view text = bash_script;
  std::string names;
  switch (shell) {
    case Shell::Bash:
      names = bash_names(program);
      break;
    case Shell::Zsh:
      text = zsh_script;
      names = zsh_compdef(program);
      break;
    case Shell::Fish:
      text = fish_script;
      names = fish_names(program);
      break;
    case Shell::Nu:
      text = nu_script;
      names = nu_quoted(program);
      break;
    case Shell::Elvish:
      text = elvish_script;
      names = elvish_quoted(program);
      break;
    case Shell::Xonsh:
      text = xonsh_script;
      names = python_quoted(program);
      break;
  }
  return fill(text, {{"F", function_name(program)},
                     {"P", std::move(names)},
                     {"V", completion_variable(program)},
                     {"FMT", std::string(completion_format)},
                     {"C", comment_text(program)}});
}

std::string zsh_completion_file(std::string_view program) {
  std::string out = std::string("_").append(program);
  // zsh calls the function by this name through `eval`: nothing in it may be shell syntax.
  for (std::size_t i = 1; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || c == '.' || c >= 0x80U;
    if (!plain) out[i] = '_';
  }
  return out;
}

}  // namespace quib::cmdline
