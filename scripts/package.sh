#!/usr/bin/env bash
# Builds the release preset and makes the Debian package from it with CPack, then checks
# it with lintian. Prints the package's path last. Installs dpkg-dev (CPack's
# dpkg-shlibdeps computes the package's dependencies, from the dynamically linked
# executables that CPack picks out with `file`) and lintian when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh package
cmake --preset release >/dev/null
cmake --build --preset release
cpack --preset release
deb=$(ls -t build/release/quib-grammar_*.deb | head -n 1)
# Errors fail the script; warnings and notes are shown.
lintian --fail-on error "$deb"
echo "$deb"
