#!/usr/bin/env bash
# A package build's locations stay in its own tree: after scripts/package.sh has
# configured its tree (in WORK/package, with Debian's multiarch library folder), the
# install docs/library.md gives still puts the CMake package and the pkg-config file of
# the build BUILD_DIR where that page says, and its pkg-config line finds the package.
#   package_locations.sh SOURCE_DIR BUILD_DIR WORK PKG_CONFIG
set -euo pipefail
source_dir=$1 build_dir=$2 work=$3 pkg_config=$4
rm -rf "$work"
mkdir -p "$work"
QUIB_PACKAGE_DIR="$work/package" bash "$source_dir/scripts/package.sh" --configure-only
# The package tree did take the multiarch folder: else this checks nothing.
grep -q '^CMAKE_INSTALL_LIBDIR:[A-Z]*=lib/.*-linux-' "$work/package/CMakeCache.txt" ||
  { echo "package.sh configured no multiarch library folder in $work/package" >&2; exit 1; }

prefix="$work/prefix"
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
status=0
for file in lib/cmake/quibGrammar/quibGrammarConfig.cmake lib/pkgconfig/quib-grammar.pc; do
  if [[ ! -f $prefix/$file ]]; then
    echo "not where docs/library.md says: $file; the install put: $(cd "$prefix" && find . -name 'quibGrammarConfig.cmake' -o -name '*.pc' | tr '\n' ' ')" >&2
    status=1
  fi
done
# The page's own line for a prefix pkg-config does not search.
PKG_CONFIG_PATH="$prefix/lib/pkgconfig" PKG_CONFIG_LIBDIR=/nonexistent "$pkg_config" --exists quib-grammar ||
  { echo "PKG_CONFIG_PATH=PREFIX/lib/pkgconfig finds no quib-grammar" >&2; status=1; }
exit $status
