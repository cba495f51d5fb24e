#!/usr/bin/env bash
# Builds every target of a preset (default: release) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
bash scripts/deps.sh
start=$SECONDS
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
built=$SECONDS
# As many tests at once as the machine has processors (the preset says two, for a
# developer's own runs); a test that must run alone says so itself.
ctest --preset "$preset" -j "$(nproc)"
# Where a CI run's time goes, for whoever tries to make it shorter.
echo "${preset}: configure and build $((built - start)) s, tests $((SECONDS - built)) s"
