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
cmake --build --preset windows
ctest --preset windows
