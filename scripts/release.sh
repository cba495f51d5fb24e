#!/usr/bin/env bash
# Makes a release of the grammar, in files only: it never commits or tags.
#
#     scripts/release.sh [--date YYYY-MM-DD] VERSION
#
# Refuses VERSION when it is not higher than the newest release kept in docs/releases, or
# when the grammar's changes since that release call for a larger step (a breaking change:
# a major one). Otherwise it keeps the release's grammar snapshot (docs/releases/VERSION.json,
# never rewritten afterwards), puts the release notes at the top of CHANGELOG.md and of the
# Debian changelog (cmake/debian/changelog), sets the project version in CMakeLists.txt
# and the release date of the manual pages, and rewrites docs/grammar.json and
# docs/commands.md as that version. Every file is written to a scratch folder first and
# copied into place only when all of them are ready. The date defaults to today (UTC).
#
# QUIB_GEN=path/to/quib-gen uses a quib-gen already built from this tree; without it the
# script builds one with the release preset.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: scripts/release.sh [--date YYYY-MM-DD] VERSION" >&2
  exit 2
}
fail() {
  echo "release: $*; nothing was changed" >&2
  exit 1
}

date=$(date -u +%F)
while (($#)); do
  case "$1" in
    --date)
      (($# >= 2)) || usage
      date="$2"
      shift 2
      ;;
    -*) usage ;;
    *) break ;;
  esac
done
(($# == 1)) || usage
version="$1"
if [[ ! "$date" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] || [[ "$(date -u -d "$date" +%F 2>/dev/null)" != "$date" ]]; then
  echo "release: \"$date\" is not a date: YYYY-MM-DD" >&2
  exit 2
fi

releases=docs/releases
debian_changelog=cmake/debian/changelog
man_date_file=tools/quib-gen/CMakeLists.txt
for f in CMakeLists.txt "$debian_changelog" "$man_date_file"; do
  [[ -f "$f" ]] || fail "$f is missing"
done
mkdir -p "$releases"

gen="${QUIB_GEN:-}"
if [[ -z "$gen" ]]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target quib-gen
  gen=build/release/tools/quib-gen/quib-gen
fi

# The decision: quib-gen checks the version's form, reads the kept releases and compares.
status=0
"$gen" release-check "$releases" --release "$version" || status=$?
if ((status != 0)); then
  echo "release: $version refused; nothing was changed" >&2
  exit "$status"
fi

last=""
while IFS= read -r f; do last="$f"; done < <(find "$releases" -maxdepth 1 -name '*.json' -printf '%f\n' | sort -V)
[[ -z "$last" ]] || last="$releases/$last"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$gen" snapshot --release "$version" --output "$tmp/snapshot.json"
"$gen" markdown --release "$version" --output "$tmp/commands.md"

# The notes: the difference from the last kept release, or the first release's note.
if [[ -n "$last" ]]; then
  "$gen" changelog "$last" "$tmp/snapshot.json" --date "$date" >"$tmp/notes.md"
  "$gen" changelog "$last" "$tmp/snapshot.json" --debian >"$tmp/notes.debian"
else
  printf '## %s (%s)\n\nThe first release with a kept grammar snapshot.\n' "$version" "$date" >"$tmp/notes.md"
  printf '  * The first release with a kept grammar snapshot.\n' >"$tmp/notes.debian"
fi

# CHANGELOG.md, newest first: the new section goes above the first release's heading
# (a heading that begins with a digit); a section of another kind, such as the
# library's interface changes, stays above them.
if [[ -f CHANGELOG.md ]]; then
  awk -v notes="$tmp/notes.md" '
    !done && /^## [0-9]/ { while ((getline line < notes) > 0) print line; print ""; done = 1 }
    { print }
    END { if (!done) { print ""; while ((getline line < notes) > 0) print line } }
  ' CHANGELOG.md >"$tmp/CHANGELOG.md"
else
  { printf '# Changelog\n\nChanges to the quib command line, newest first.\n\n'; cat "$tmp/notes.md"; } >"$tmp/CHANGELOG.md"
fi

# The Debian entry: the package name and the maintainer as the newest entry has them.
package=$(awk 'NR == 1 { print $1 }' "$debian_changelog")
maintainer=$(sed -n 's/^ -- \(.*>\)  .*$/\1/p' "$debian_changelog" | head -n 1)
[[ -n "$package" && -n "$maintainer" ]] || fail "$debian_changelog has no entry to take the package and maintainer from"
{
  printf '%s (%s) unstable; urgency=medium\n\n' "$package" "$version"
  cat "$tmp/notes.debian"
  printf '\n -- %s  %s\n\n' "$maintainer" "$(LC_ALL=C date -u -R -d "$date")"
  cat "$debian_changelog"
} >"$tmp/debian-changelog"

# The project's version, and the manual pages' date, which is the release's.
sed -E "s/^(project\(quib_grammar VERSION )[0-9]+\.[0-9]+\.[0-9]+( |\))/\1$version\2/" CMakeLists.txt >"$tmp/CMakeLists.txt"
grep -q "^project(quib_grammar VERSION $version[ )]" "$tmp/CMakeLists.txt" || fail "CMakeLists.txt has no project(quib_grammar VERSION ...) line"
sed -E "s/^(set\(QUIB_MAN_DATE \")[0-9-]+(\"\))/\1$date\2/" "$man_date_file" >"$tmp/man-date"
grep -q "^set(QUIB_MAN_DATE \"$date\")" "$tmp/man-date" || fail "$man_date_file has no set(QUIB_MAN_DATE ...) line"

# Everything is ready: put it in place.
cp "$tmp/snapshot.json" "$releases/$version.json"
cp "$tmp/snapshot.json" docs/grammar.json
cp "$tmp/commands.md" docs/commands.md
cp "$tmp/CHANGELOG.md" CHANGELOG.md
cp "$tmp/debian-changelog" "$debian_changelog"
cp "$tmp/CMakeLists.txt" CMakeLists.txt
cp "$tmp/man-date" "$man_date_file"
echo "release: $version written: $releases/$version.json, CHANGELOG.md, $debian_changelog, CMakeLists.txt," \
  "$man_date_file, docs/grammar.json, docs/commands.md. Review them, build, test and commit."
