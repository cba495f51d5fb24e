#!/bin/sh
# Runs PROGRAM ARGS... (through RUNNER when set, e.g. wine) with standard output a pipe
# whose reader has already gone, and prints its status and standard error. The reader is
# closed before the program starts, so the outcome does not depend on timing.
set -eu
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkfifo "$dir/pipe"
exec 4<>"$dir/pipe" # a reader (and writer), so that opening the writer does not wait
exec 5>"$dir/pipe"
exec 4<&- # the only reader closed: writing to 5 now fails
status=0
${RUNNER:-} "$@" >&5 2>"$dir/err" || status=$?
printf 'status %s\n' "$status"
cat "$dir/err"
