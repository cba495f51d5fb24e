# Completes each line of a cases file in bash, calling the completion function the way
# bash calls it, and prints what is offered: one candidate a line, then a line holding
# only the character 0x1e.
#
#   bash --norc --noprofile bash_driver.bash CASES source SCRIPT...
#       sources the completion scripts themselves;
#   bash --norc --noprofile bash_driver.bash CASES loader BASH_COMPLETION
#       sources bash-completion, whose loader finds each program's script through
#       XDG_DATA_DIRS the first time the program is completed.
#
# Each line is completed with the cursor at its end. The lines hold no quotes: bash's
# split is followed for blanks and for the "=" and ":" of COMP_WORDBREAKS only.
set -f
cases=$1 mode=$2
shift 2
if [[ $mode == source ]]; then
    for script in "$@"; do
        source "$script" || exit 1
    done
else
    source "$1" || exit 1
fi

while IFS= read -r line; do
    words=()
    for token in $line; do
        while [[ $token =~ ^([=:]+|[^=:]+)(.*)$ ]]; do
            words+=("${BASH_REMATCH[1]}")
            token=${BASH_REMATCH[2]}
        done
    done
    [[ $line == *[[:blank:]] ]] && words+=("")
    program=${words[0]}
    if [[ $mode == loader ]] && ! complete -p "$program" &>/dev/null; then
        _completion_loader "$program"
    fi
    spec=$(complete -p "$program" 2>/dev/null)
    if [[ ! $spec =~ -F\ ([^ ]+) ]]; then
        echo "no completion function for $program: ${spec:-nothing registered}" >&2
        exit 1
    fi
    COMP_WORDS=("${words[@]}")
    COMP_CWORD=$((${#words[@]} - 1))
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMP_TYPE=9
    COMP_KEY=9
    COMPREPLY=()
    "${BASH_REMATCH[1]}" "$program" "${words[COMP_CWORD]}" "${words[COMP_CWORD - 1]}"
    ((${#COMPREPLY[@]})) && printf '%s\n' "${COMPREPLY[@]}"
    printf '\036\n'
done <"$cases"
