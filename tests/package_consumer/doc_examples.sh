#!/usr/bin/env bash
# Builds the code of docs/library.md against the installed tree, as a program's maintainer would
# copy it, so that the examples cannot drift from the library:
#   - every ```cpp block is compiled on its own with the flags of `pkg-config --cflags
#     --libs quib-grammar` (warnings as errors), and linked when it holds `int main(`;
#     a block without one (a test file) is compiled only;
#   - the ```cmake block that finds quibGrammar is a consumer's CMakeLists.txt, built
#     with the installed prefix alone, beside the blocks whose first line names their
#     file (`// main.cpp`); the program it builds, `quib`, must print its completion
#     script.
# Usage: doc_examples.sh DOC PREFIX LIBDIR WORK_DIR CXX PKG_CONFIG GENERATOR [FLAGS...]
# FLAGS are extra compile and link flags (the sanitizers).
set -euo pipefail
doc=$1 prefix=$2 libdir=$3 work=$4 cxx=$5 pkg_config=$6 generator=$7
shift 7
extra=("$@")

rm -rf "$work"
mkdir -p "$work/blocks" "$work/project"

# Each block to blocks/N.LANG, its fence's indentation taken off every line.
awk -v dir="$work/blocks" '
  !on && match($0, /^ *```(cpp|cmake)$/) {
    indent = index($0, "`") - 1
    lang = substr($0, indent + 4)
    file = sprintf("%s/%02d.%s", dir, ++n, lang)
    on = 1
    next
  }
  on && $0 ~ /^ *```$/ { on = 0; close(file); next }
  on { print substr($0, indent + 1) > file }
' "$doc"

fenced=$(grep -cE '^ *```(cpp|cmake)$' "$doc" || true)
shopt -s nullglob
cpp=("$work"/blocks/*.cpp)
cmake=("$work"/blocks/*.cmake)
# The consumer's project is the CMake block that finds the package; others say other things.
project_block=$(grep -l 'find_package(quibGrammar' "${cmake[@]}" /dev/null | head -n 1 || true)
if ((${#cpp[@]} == 0 || ${#cpp[@]} + ${#cmake[@]} != fenced)) || [[ -z $project_block ]]; then
  echo "$doc: ${#cpp[@]} C++ and ${#cmake[@]} CMake blocks read of $fenced fenced; expected C++ blocks and a CMake block with find_package(quibGrammar)" >&2
  exit 1
fi

export PKG_CONFIG_LIBDIR=$prefix/$libdir/pkgconfig
unset PKG_CONFIG_PATH
read -r -a flags < <("$pkg_config" --cflags --libs quib-grammar)
warnings=(-Wall -Wextra -Wpedantic -Werror)

# The blocks compile side by side, and beside the CMake project's build.
pids=()
for block in "${cpp[@]}"; do
  name=$(head -n 1 "$block" | sed -n 's|^// \([A-Za-z0-9_./-]*\.[ch]pp\)$|\1|p')
  echo "block $(basename "$block")${name:+ ($name)}"
  if grep -q '^int main(' "$block"; then
    "$cxx" -std=c++20 "${warnings[@]}" "${extra[@]}" -x c++ "$block" -o "${block%.cpp}" "${flags[@]}" &
  else
    "$cxx" -std=c++20 "${warnings[@]}" "${extra[@]}" -x c++ -c "$block" -o "${block%.cpp}.o" "${flags[@]}" &
  fi
  pids+=($!)
  if [[ -n $name ]]; then
    mkdir -p "$work/project/$(dirname "$name")"
    cp "$block" "$work/project/$name"
  fi
done

cp "$project_block" "$work/project/CMakeLists.txt"
cmake -S "$work/project" -B "$work/project/build" -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF \
  "-DCMAKE_CXX_FLAGS=${extra[*]}" "-DCMAKE_EXE_LINKER_FLAGS=${extra[*]}" >/dev/null
cmake --build "$work/project/build" >/dev/null
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
((failed == 0)) || { echo "a block of $doc did not compile" >&2; exit 1; }

# The program the document's project builds prints its completion script as it
# says a user asks for it.
program=$(find "$work/project/build" -maxdepth 1 -type f -perm -u+x -name quib | head -n 1)
script=$(QUIB_COMPLETE=bash "$program")
if [[ $script != '# bash completion for quib.'* ]]; then
  echo "QUIB_COMPLETE=bash $program printed:" >&2
  printf '%s\n' "$script" | head -n 5 >&2
  exit 1
fi
echo "the ${#cpp[@]} C++ blocks of $doc compiled, and its CMake project built and ran"
