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
ctest --preset "$preset"
# Where a CI run's time goes, for whoever tries to make it shorter.
echo "${preset}: configure and build $((built - start)) s, tests $((SECONDS - built)) s"
