#!/usr/bin/env bash
# Builds the parse-check suite and runs it; extra arguments go to the suite
# (for example --gtest_filter='cli_parse.parse_live_*').
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target cli_parse
exec ./build/release/suite/cli_parse/cli_parse "$@"
