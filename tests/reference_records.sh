#!/usr/bin/env bash
# The reference's records are the code's: every command section of docs/commands.md names
# a record type, and each member it gives (beside an argument, or beside the type) is
# compiled as a check that the record has that member of that very type; the record's
# own facts (facts_of) must name the section's command words, so each record stands
# under the command that parses into it. A wrong name, type or place fails to compile
# or to run.
#   reference_records.sh DOC WORK CXX INCLUDE_DIR LIBRARY...
set -euo pipefail
doc=$1 work=$2 cxx=$3 include=$4
shift 4
rm -rf "$work"
mkdir -p "$work"
source="$work/records_check.cpp"

declare -a asserts=() facts=()
sections=0 records=0 section="" words=""
# A member as the reference declares it, `TYPE NAME`, checked against RECORD.
member() {
  local record=$1 declaration=$2
  local type=${declaration% *} name=${declaration##* }
  asserts+=("static_assert(std::is_same_v<decltype(${record}::${name}), ${type}>, \"${section}: ${declaration}\");")
}
record=""
while IFS= read -r line; do
  if [[ $line =~ ^##\ (quib( .*)?)$ ]]; then
    section=${BASH_REMATCH[1]}
    words=${section#quib}
    words=${words# }
    record=""
    sections=$((sections + 1))
  elif [[ $line =~ ^Record:\ \`([^\`]+)\`(.*)$ ]]; then
    record=${BASH_REMATCH[1]}
    rest=${BASH_REMATCH[2]}
    records=$((records + 1))
    while [[ $rest =~ \`([^\`]+)\`(.*)$ ]]; do
      member "$record" "${BASH_REMATCH[1]}"
      rest=${BASH_REMATCH[2]}
    done
    if [[ -n $words ]]; then facts+=("  failures += words_are(quib::cli::facts_of<${record}>().words, \"${words}\");"); fi
  elif [[ -n $record && $line =~ ^\|\ [^|]+\ \|\ \`([^\`]+)\`\ \| ]]; then
    member "$record" "${BASH_REMATCH[1]}"
  fi
done <"$doc"
if ((sections == 0 || records != sections)); then
  echo "$doc: $records records for $sections command sections" >&2
  exit 1
fi

{
  cat <<'CPP'
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <quib/cli/commands.h>
#include <quib/cli/facts.h>
#include <quib/cli/live_commands.h>

CPP
  printf '%s\n' "${asserts[@]}"
  cat <<'CPP'

int words_are(std::string_view got, std::string_view want) {
  if (got == want) return 0;
  std::printf("the record under 'quib %.*s' is the one of 'quib %.*s'\n", static_cast<int>(want.size()), want.data(),
              static_cast<int>(got.size()), got.data());
  return 1;
}

int main() {
  int failures = 0;
CPP
  printf '%s\n' "${facts[@]}"
  echo '  return failures == 0 ? 0 : 1;'
  echo '}'
} >"$source"
"$cxx" -std=c++20 -I"$include" "$source" -o "$work/records_check" "$@"
"$work/records_check"
echo "${#asserts[@]} members of $records records checked"
