#!/usr/bin/env bash
# A consumer compiled below C++20 gets one clear error: each installed header (under
# INCLUDE_DIR) included alone by a file compiled with -std=c++17, and with the
# compiler's own default standard (gnu++17 for GCC 12), fails with the headers' #error
# naming -std=c++20 as its first error (GCC quotes the directive, Clang its text alone),
# and with no error but that and the stop after it (the wall of C++20 errors it spares
# a consumer).
#   cxx_standard_check.sh CXX INCLUDE_DIR WORK
set -euo pipefail
cxx=$1 include=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
status=0
mapfile -t headers < <(cd "$include" && find quib -name '*.h' | sort)
((${#headers[@]} > 0)) || { echo "no headers under $include" >&2; exit 1; }
for header in "${headers[@]}"; do
  unit="$work/$(tr '/.' '__' <<<"$header").cpp"
  printf '#include <%s>\n' "$header" >"$unit"
  for standard in -std=c++17 ""; do
    label="$header with ${standard:-the default standard}"
    if "$cxx" $standard -fsyntax-only -I"$include" "$unit" >"$work/out" 2>&1; then
      echo "$label: compiled" >&2
      status=1
      continue
    fi
    errors=$(grep -E '(fatal )?error:' "$work/out" || true)
    first=$(head -n 1 <<<"$errors")
    if [[ $first != *"need C++20: compile with -std=c++20"* ]]; then
      echo "$label: the first error is not the one naming -std=c++20: $first" >&2
      status=1
    fi
    others=$(tail -n +2 <<<"$errors" | grep -v 'quib/cmdline/cxx20_required' || true)
    if [[ -n $others ]]; then
      echo "$label: more errors than the one:" >&2
      echo "$others" >&2
      status=1
    fi
  done
done
exit $status
