# Completes each line of a cases file in fish with `complete -C`, the way fish completes
# a command line, and prints what is offered: one "candidate<TAB>description" a line,
# then a line holding only the character 0x1e.
#
#   fish --no-config fish_driver.fish CASES
#
# fish finds the completions through XDG_DATA_DIRS (its vendor_completions.d folders)
# and loads them only for a command on PATH: the caller sets both.
set -l separator (printf '\036')
while read -l line
    complete -C "$line"
    echo $separator
end <$argv[1]
