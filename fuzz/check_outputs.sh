#!/usr/bin/env bash
# Writes the generators' outputs for COUNT random trees (gen_fuzz_outputs) and has the
# tools that read them judge each: mandoc's linter the manual pages, `bash -n` and
# `zsh -n` the bash and zsh completions, `fish --no-execute` the fish ones. Prints every
# complaint with its file and fails on any.
#
#   bash fuzz/check_outputs.sh GEN_FUZZ_OUTPUTS WORK_DIR COUNT
set -uo pipefail
if (($# != 3)); then
  echo "usage: bash fuzz/check_outputs.sh GEN_FUZZ_OUTPUTS WORK_DIR COUNT" >&2
  exit 2
fi
gen="$1"
work="$2"
count="$3"
rm -rf "${work}"
mkdir -p "${work}"
"${gen}" "${work}" "${count}" || exit 1

failed=0
complain() {
  echo "$1"
  failed=1
}

# mandoc at every level, style included: quib's own pages draw no message at all, so
# any message is something a random tree can make the generator write.
mapfile -t pages < <(find "${work}" -path '*/man/*' -type f | sort)
if ((${#pages[@]} == 0)); then
  complain "no manual pages were written"
fi
# mandoc judges a title's case on its raw text, so the letters of an escape (\(aq for a
# quote, \[u00FC] for a letter beyond ASCII) count as lower case: that one message is
# dropped for a title that holds an escape.
lint=$(mandoc -Tlint -W style "${pages[@]}" 2>&1 |
  grep -v -E 'STYLE: lower case character in document title: TH .*\\')
[[ -z "${lint}" ]] || complain "${lint}"

# Each shell reads its scripts without running them; a complaint on standard error
# counts even when the status is 0. The scripts hold no more of a tree than its name, so
# most trees share them: each distinct script is read once, by the first file that
# holds it.
distinct() {
  find "${work}" -name "$1" -type f -print0 | sort -z | xargs -0 md5sum | sort -s -k1,1 -u | cut -c35-
}
errors="${work}/shell-errors"
: >"${errors}"
while IFS= read -r file; do
  bash -n "${file}" 2>>"${errors}" || complain "bash -n ${file} failed"
done < <(distinct prog.bash)
while IFS= read -r file; do
  zsh -n "${file}" 2>>"${errors}" || complain "zsh -n ${file} failed"
done < <(distinct _prog)
while IFS= read -r file; do
  fish --no-execute "${file}" 2>>"${errors}" || complain "fish --no-execute ${file} failed"
done < <(distinct prog.fish)
[[ -s "${errors}" ]] && complain "$(cat "${errors}")"
exit "${failed}"
