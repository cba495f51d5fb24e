#!/bin/sh
# Runs PROGRAM (through RUNNER when set, e.g. wine) in a pseudo-terminal of 60 columns,
# as a person at a terminal runs it, and checks what the terminal receives: help wrapped
# at the terminal's width (or at COLUMNS), styled unless NO_COLOR says not, and the same
# text 100 columns wide into a pipe. Under Wine the pseudo-terminal is Wine's console,
# which adds carriage returns and cursor sequences of its own; those are taken out
# before lines are measured.
set -eu
program=$1
failures=0

# The text a terminal of 60 columns receives for `PROGRAM new-alarm --help`, with the
# environment assignments given as arguments.
on_terminal() {
  script -qec "stty cols 60 rows 40; env $* ${RUNNER:-} '$program' new-alarm --help" /dev/null </dev/null
}
# The widest line once carriage returns and escape sequences are taken out.
widest() {
  tr -d '\r' | sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' | awk '{ if (length($0) > w) w = length($0) } END { print w + 0 }'
}
expect() {
  if [ "$2" != "$3" ]; then
    echo "$1: $2, expected $3"
    failures=$((failures + 1))
  fi
}
range() {
  if [ "$2" -lt "$3" ] || [ "$2" -gt "$4" ]; then
    echo "$1: $2, expected $3 to $4"
    failures=$((failures + 1))
  fi
}
esc=$(printf '\033')

plain=$(on_terminal NO_COLOR=1)
range "widest line on a 60-column terminal" "$(printf '%s\n' "$plain" | widest)" 50 60
# The help's own styles: bold names, bold and underlined headings.
case $plain in *"$esc[1m"* | *"$esc[1;4m"*) expect "styles with NO_COLOR" yes no ;; esac

styled=$(on_terminal)
case $styled in *"$esc[1m"*"$esc[1;4m"* | *"$esc[1;4m"*"$esc[1m"*) ;; *) expect "styles on a terminal" no yes ;; esac
range "widest styled line" "$(printf '%s\n' "$styled" | widest)" 40 60

narrow=$(on_terminal NO_COLOR=1 COLUMNS=40)
range "widest line with COLUMNS=40" "$(printf '%s\n' "$narrow" | widest)" 30 40

piped=$(env NO_COLOR=1 ${RUNNER:-} "$program" new-alarm --help | tr -d '\r')
range "widest line into a pipe" "$(printf '%s\n' "$piped" | widest)" 61 100

exit $((failures > 0))
