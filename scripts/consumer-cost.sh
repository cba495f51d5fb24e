#!/usr/bin/env bash
# What the grammar's installed headers cost a file that uses them: compiles the two
# consumers in tests/package_consumer (the simplest: parse and print; the dispatching
# one: copy the record and visit it) and a file of the standard headers they use alone,
# in turn, RUNS times each (default 7), and prints each one's median CPU seconds and
# its ratio to the standard headers. Uses the release build's install.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-7}"
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install build/release --prefix "$prefix" >/dev/null

files=(std_headers main dispatch)
declare -A times
for ((i = 0; i < runs; i++)); do
  for f in "${files[@]}"; do
    # User plus system seconds of one compile, as the kernel counted them.
    t=$( { TIMEFORMAT='%U %S'; time g++ -std=c++20 -O2 -c -I"$prefix/include" \
      "tests/package_consumer/$f.cpp" -o /dev/null; } 2>&1 | awk '{print $1 + $2}')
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
