#!/usr/bin/env bash
# Checks the C++ sources with clang-format (the repository's .clang-format) and clang-tidy
# (its .clang-tidy), and fails on any finding.
#
#   bash scripts/lint.sh                  every tracked C++ file
#   bash scripts/lint.sh FILE...          those files
#   bash scripts/lint.sh --changed BASE   the C++ files the commits BASE..HEAD touched, and
#                                         those changed in the work tree
#   bash scripts/lint.sh --ci             formatting over every file; clang-tidy over the
#                                         change CI checks (below)
#   bash scripts/lint.sh --format-only    clang-format alone (no build folder needed)
#   bash scripts/lint.sh --fix ...        rewrite the files instead of failing
#   -j N                                  clang-tidy runs at once (default: nproc)
#
# The change CI checks, on a fresh clone of main: the commits since QUIB_CI_BASE when the
# CI system says which commit it checked before (GitHub's github.event.before, GitLab's
# CI_COMMIT_BEFORE_SHA); otherwise since the main that the landed branch last merged: the
# second parent of the newest merge on HEAD's first-parent line. Branches merge main
# before they land and main only moves forward, so that commit is main as it stood before
# the landing or older, and the range holds every commit the landing brought (it may hold
# more). Without either (a shallow clone, a history without merges), every file. A change
# to a .clang-tidy, .clang-format or this script is checked over every file too.
#
# clang-tidy reads the compile commands of the `lint` preset (build/lint), whose sources
# are each compiled on their own and without GCC's precompiled headers, which clang
# cannot read. A header is checked through one file that includes it: its own source,
# else, for an installed header, the file that compiles it alone (public_headers_alone),
# else the first compiled file that includes it, through other headers if need be.
# Findings in headers are printed once.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

fix=0 tidy=1 ci=0 jobs=$(nproc) base="" files=()
while (($#)); do
  case $1 in
    --fix) fix=1 ;;
    --format-only) tidy=0 ;;
    --changed) base=$2; shift ;;
    --ci) ci=1 ;;
    -j) jobs=$2; shift ;;
    -j*) jobs=${1#-j} ;;
    -*) echo "lint.sh: unknown option '$1'" >&2; exit 2 ;;
    *) files+=("$1") ;;
  esac
  shift
done

bash scripts/deps.sh lint

cxx_pattern='\.(cpp|h)$'
mapfile -t every_file < <(git ls-files | grep -E "$cxx_pattern")
if ((ci)); then
  if [[ -n ${QUIB_CI_BASE:-} ]]; then
    base=$QUIB_CI_BASE
  elif merge=$(git rev-list --first-parent --merges -n 1 HEAD) && [[ -n $merge ]] &&
       git rev-parse -q --verify "$merge^2" >/dev/null; then
    base=$(git rev-parse "$merge^2")
  fi
  echo "lint.sh: clang-tidy over the change since ${base:-the start: every file}"
fi
whole=0
if [[ -n $base ]]; then
  if ! git rev-parse -q --verify "$base^{commit}" >/dev/null; then
    echo "lint.sh: '$base' is no commit of this clone" >&2
    exit 2
  fi
  mapfile -t files < <({
    git log --format= --name-only "$base..HEAD"
    git diff --name-only "$base" HEAD  # what merges resolved
    git diff --name-only HEAD
  } | sort -u)
  # A change to the rules themselves is checked over the whole tree.
  for f in "${files[@]}"; do
    if [[ $f == .clang-tidy || $f == */.clang-tidy || $f == .clang-format || $f == scripts/lint.sh ]]; then
      echo "lint.sh: $f changed: checking every file"
      whole=1
      break
    fi
  done
  if ((!whole)); then
    mapfile -t files < <(printf '%s\n' "${files[@]}" | grep -E "$cxx_pattern" | while read -r f; do
      if [[ -f $f ]]; then echo "$f"; fi
    done)
  fi
elif ((${#files[@]} == 0)); then
  whole=1
fi
((whole)) && files=("${every_file[@]}")
format_files=("${files[@]}")
((ci)) && format_files=("${every_file[@]}")

status=0

# Formatting.
if ((fix)); then
  ((${#format_files[@]} == 0)) || clang-format -i "${format_files[@]}"
else
  # One clang-format for all: it names each file it would change in its messages.
  mapfile -t unformatted < <(
    printf '%s\0' "${format_files[@]}" | xargs -0 -r clang-format --dry-run -Werror 2>&1 >/dev/null |
      sed -n 's/^\(.*\):[0-9][0-9]*:[0-9][0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u
  )
  if ((${#unformatted[@]})); then
    echo 'not formatted as .clang-format says (clang-format -i FILE... rewrites them):'
    printf '  %s\n' "${unformatted[@]}"
    status=1
  fi
fi
((tidy)) || exit "$status"
if ((${#files[@]} == 0)); then
  echo "lint.sh: no C++ file changed since $base"
  exit "$status"
fi

# The lint preset's compile commands, and what the build generates for the sources to
# include (custom commands' headers and tables), nothing else of the build.
build=build/lint
cmake --preset lint >/dev/null
mapfile -t generated < <(ninja -C "$build" -t targets all | sed -n 's/^\([^/][^:]*\.\(inc\|h\)\): CUSTOM_COMMAND$/\1/p')
if ((${#generated[@]})); then ninja -C "$build" "${generated[@]}" >/dev/null; fi
mapfile -t units < <(sed -n 's/^  "file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json" | sort -u)

# The first compiled file that includes HEADER, through other headers if need be.
includer() {
  local -a wanted=("$1") next=()
  local -A seen=(["$1"]=1)
  local h name u
  while ((${#wanted[@]})); do
    next=()
    for h in "${wanted[@]}"; do
      name=$(basename "$h")
      while read -r u; do
        [[ -n $u ]] || continue
        if [[ -n ${is_unit[$root/$u]:-} ]]; then echo "$root/$u"; return; fi
        if [[ $u == *.h && -z ${seen[$u]:-} ]]; then seen[$u]=1; next+=("$u"); fi
      done < <(git grep -lE "^#include [<\"]([^>\"]*/)?${name//./\\.}[>\"]" -- '*.cpp' '*.h')
    done
    wanted=("${next[@]}")
  done
}

declare -A is_unit=()
for u in "${units[@]}"; do is_unit[$u]=1; done
chosen=()
for f in "${files[@]}"; do
  path=$root/$f
  unit=""
  if [[ -n ${is_unit[$path]:-} ]]; then
    unit=$path
  elif [[ $f == *.h ]]; then
    alone=$root/$build/tests/public_headers_alone/$(tr '/.' '__' <<<"${f#include/}").cpp
    if [[ -n ${is_unit[${path%.h}.cpp]:-} ]]; then
      unit=${path%.h}.cpp
    elif [[ $f == include/* && -n ${is_unit[$alone]:-} ]]; then
      unit=$alone
    else
      unit=$(includer "$f")
    fi
  fi
  if [[ -z $unit ]]; then
    echo "lint.sh: nothing in $build compiles $f; clang-tidy cannot read it" >&2
    status=1
    continue
  fi
  chosen+=("$unit")
done
# Every file the whole tree's run is asked for, and each installed header alone.
if ((whole)); then
  for u in "${units[@]}"; do [[ $u == "$root/$build/"* ]] && chosen+=("$u"); done
fi
((${#chosen[@]})) || exit "$status"
mapfile -t chosen < <(printf '%s\n' "${chosen[@]}" | sort -u)
echo "lint.sh: clang-tidy on ${#chosen[@]} file$( ((${#chosen[@]} == 1)) || echo s)"

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export out build
export header_filter="^$root/(include|src|suite|tools|tests|bench|fuzz|examples)/"
# One file's run; its output under a name of its own.
tidy_one() {
  local log
  log=$out/$(md5sum <<<"$1" | cut -c1-16)
  if [[ -n ${export_fixes:-} ]]; then
    clang-tidy -p "$build" --quiet "--header-filter=$header_filter" "--export-fixes=$log.yaml" "$1" >/dev/null 2>&1 || true
  else
    clang-tidy -p "$build" --quiet "--header-filter=$header_filter" "$1" >"$log.out" 2>"$log.err" || echo "$1" >"$log.failed"
  fi
}
export -f tidy_one
if ((fix)); then
  # Fixes exported per file and applied once, so two files that include one header do
  # not both rewrite it.
  export export_fixes=1
  printf '%s\n' "${chosen[@]}" | xargs -P "$jobs" -n 1 bash -c 'tidy_one "$1"' tidy
  clang-apply-replacements "$out"
  clang-format -i "${files[@]}"
  exit "$status"
fi
printf '%s\n' "${chosen[@]}" | xargs -P "$jobs" -n 1 bash -c 'tidy_one "$1"' tidy

# Each finding once (a header's are reported by every file that includes it), with the
# lines clang-tidy prints under it.
cat "$out"/*.out 2>/dev/null | awk '
  /^\/[^ ]+:[0-9]+:[0-9]+: (warning|error): / { key = $0; keep = !(key in seen); seen[key] = 1; if (keep) n++ }
  key != "" && keep { print }
  END { if (n) printf "clang-tidy: %d finding%s\n", n, (n == 1 ? "" : "s") > "/dev/stderr"; exit n > 0 }
' || status=1
for failed in "$out"/*.failed; do
  [[ -e $failed ]] || continue
  if ! grep -qE '^/[^ ]+:[0-9]+:[0-9]+: (warning|error): ' "${failed%.failed}.out"; then
    echo "clang-tidy could not read $(cat "$failed"):" >&2
    cat "${failed%.failed}.err" >&2
  fi
  status=1
done
exit "$status"
