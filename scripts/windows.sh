#!/usr/bin/env bash
# The Windows build from this machine: installs what is missing (the mingw-w64 cross
# compiler, Wine, GoogleTest's sources), builds the `windows` preset in build/windows/
# (the libraries, the parse-check suite, quib-parse.exe, the worked example quib.exe and
# the unit tests) and runs its tests under Wine, in a Wine prefix of the build's own
# (build/windows/wine). No display is needed: every program is a console program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh windows
export WINEDEBUG=-all
cmake --preset windows
# Wine sets up its prefix on its first start, seconds of mostly waiting: the fixture test
# that does it runs while the build does, and finds the prefix ready when ctest runs it
# again with the others.
ctest --preset windows -R '^wine_prefix$' >build/windows/wine-prefix.log 2>&1 &
prefix=$!
cmake --build --preset windows
wait "$prefix" || cat build/windows/wine-prefix.log
ctest --preset windows
