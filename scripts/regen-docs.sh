#!/usr/bin/env bash
# Builds quib-gen and rewrites the committed outputs it keeps in docs/: the command
# reference (docs/commands.md), the grammar snapshot (docs/grammar.json) and the tools an
# agent is offered (docs/tools.json). Run it
# after changing the grammar, review `git diff docs/` (and, for the snapshot,
# `quib-gen compat` against the committed one), then commit them with the change.
# It also says what the release check (the CTest test release_check) will say of the
# grammar against the newest release kept in docs/releases, which it never rewrites.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target quib-gen
gen="build/$preset/tools/quib-gen/quib-gen"
mkdir -p docs
if [[ -f docs/grammar.json ]]; then
  # Say what the change does to callers before the old snapshot is replaced.
  tmp="$(mktemp)"
  trap 'rm -f "$tmp"' EXIT
  "$gen" snapshot --output "$tmp"
  status=0
  "$gen" compat docs/grammar.json "$tmp" || status=$?
  if ((status == 3)); then
    echo "regen-docs: the grammar changed in a way that breaks existing callers (listed above)" >&2
  elif ((status != 0)); then
    exit "$status"
  fi
fi
"$gen" snapshot --output docs/grammar.json
"$gen" markdown --output docs/commands.md
"$gen" schema --output docs/tools.json
echo "regen-docs: wrote docs/grammar.json, docs/commands.md and docs/tools.json"
if [[ -d docs/releases ]]; then
  status=0
  "$gen" release-check docs/releases || status=$?
  if ((status == 3)); then
    echo "regen-docs: the release check will fail (above) until callers get back what they rely on or the major version is raised" >&2
  elif ((status != 0)); then
    exit "$status"
  fi
fi
