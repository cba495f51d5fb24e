#!/usr/bin/env bash
# What the grammar's installed headers cost a file that uses them: compiles the two
# consumers in tests/package_consumer (the simplest: the one call, then print; the
# dispatching one: copy the record and visit it), the worked example's main
# (examples/quib) and a file of the standard headers the consumers use alone,
# in turn, RUNS times each (default 7), and prints each one's median CPU seconds and
# its ratio to the standard headers. Uses the release build's install.
#
# `consumer-cost.sh --instructions` counts instead the compiler's instructions for each
# file, once, under valgrind: slower (minutes), but the same on a busy machine as on an
# idle one, where CPU seconds vary by a third from run to run.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=seconds
if [[ "${1:-}" == --instructions ]]; then
  mode=instructions
  command -v valgrind >/dev/null || { echo "--instructions needs valgrind (apt-get install valgrind)" >&2; exit 1; }
  shift
fi
runs="${1:-7}"
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install build/release --prefix "$prefix" >/dev/null

files=(std_headers main dispatch example)
declare -A times
# The worked example's main (completion, the one call, its dispatch) is measured too.
source_of() { [[ $1 == example ]] && echo examples/quib/main.cpp || echo "tests/package_consumer/$1.cpp"; }
if [[ $mode == instructions ]]; then
  # The compiler proper (cc1plus), as the driver would run it for this command.
  for f in "${files[@]}"; do
    src=$(source_of "$f")
    read -r -a cc1 < <(g++ -std=c++20 -O2 -c -I"$prefix/include/quib" "$src" -o /dev/null -### 2>&1 |
      grep -m1 cc1plus | sed -e 's/"//g' -e 's/ -o [^ ]*/ -o \/dev\/null/')
    out=$(mktemp)
    valgrind --tool=callgrind --callgrind-out-file="$out" "${cc1[@]}" >/dev/null 2>&1
    times[$f]=$(awk '/^(summary|totals):/ {print $2; exit}' "$out")
    rm -f "$out"
  done
  printf '%-12s %14s %8s\n' file instructions ratio
  for f in "${files[@]}"; do
    printf '%-12s %14s %8.2f\n' "$f" "${times[$f]}" "$(awk -v a="${times[$f]}" -v b="${times[std_headers]}" 'BEGIN {print a / b}')"
  done
  exit 0
fi
for ((i = 0; i < runs; i++)); do
  for f in "${files[@]}"; do
    # User plus system seconds of one compile, as the kernel counted them.
    t=$( { TIMEFORMAT='%U %S'; time g++ -std=c++20 -O2 -c -I"$prefix/include/quib" \
      "$(source_of "$f")" -o /dev/null; } 2>&1 | awk '{print $1 + $2}')
    times[$f]+="$t "
  done
done
median() { tr ' ' '\n' | grep -v '^$' | sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
base=$(median <<<"${times[std_headers]}")
printf '%-12s %8s %8s\n' file "median s" ratio
for f in "${files[@]}"; do
  m=$(median <<<"${times[$f]}")
  printf '%-12s %8.2f %8.2f\n' "$f" "$m" "$(awk -v a="$m" -v b="$base" 'BEGIN {print a / b}')"
done
