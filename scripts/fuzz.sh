#!/usr/bin/env bash
# Builds the `fuzz` preset (clang, every library instrumented) and runs one fuzz target
# for at most SECONDS on a scratch copy of its committed corpus, with the dictionary
# written from the grammar's tree. Further arguments go to libFuzzer (e.g. -runs=N).
#   bash scripts/fuzz.sh parse|engine|inspect|text_form|gen|complete|agents SECONDS [libFuzzer flags...]
# New inputs and any crash files stay under build/fuzz-work/TARGET, out of the repository;
# minimize the committed corpus from there with -merge=1.
set -euo pipefail
cd "$(dirname "$0")/.."
if (($# < 2)); then
  echo "usage: bash scripts/fuzz.sh parse|engine|inspect|text_form|gen|complete|agents SECONDS [libFuzzer flags...]" >&2
  exit 2
fi
target="$1"
seconds="$2"
shift 2
bash scripts/deps.sh fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${target}_fuzz"

work="build/fuzz-work/${target}"
mkdir -p "${work}/corpus" "${work}/artifacts"
# A second run of the same target may be copying or rewriting the same files (two runs
# side by side use both cores): a file that appears meanwhile is already there.
for file in fuzz/corpus/"${target}"/*; do
  [[ -f "${file}" && ! -e "${work}/corpus/${file##*/}" ]] || continue
  cp "${file}" "${work}/corpus/" 2>/dev/null || [[ -e "${work}/corpus/${file##*/}" ]]
done
# A small allocation fill and quarantine keep ASan's cost per run down; use-after-free
# within the last 64 MB of frees is still caught. No stack is recorded for each allocation
# (a seventh of the gen target's time): a report still shows where the bad access was, and
# the crash file run again with ASAN_OPTIONS unset shows where the memory was allocated and
# freed.
export ASAN_OPTIONS="${ASAN_OPTIONS:-max_malloc_fill_size=0:quarantine_size_mb=64:malloc_context_size=0}"
# -entropic=0: with the entropic schedule, libFuzzer 14 spent most of each run updating
# feature frequencies (7 times fewer runs a second on the text_form target).
exec "build/fuzz/fuzz/${target}_fuzz" -dict="build/fuzz/fuzz/${target}.dict" -max_total_time="${seconds}" \
  -artifact_prefix="${work}/artifacts/" -print_final_stats=1 -entropic=0 "$@" "${work}/corpus"
