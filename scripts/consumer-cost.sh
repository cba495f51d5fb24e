#!/usr/bin/env bash
# What the grammar's installed headers cost a file that uses them: compiles the two
# consumers in tests/package_consumer (the simplest: the one call, then print; the
# dispatching one: copy the record and visit it), a file that parses with parse_args and
# prints the text form as a test or a tool that is not main does (parse_text, written
# here), the worked example's main
# (examples/quib), the same main over plain standard types (example_plain: its own
# dispatch without the grammar's headers) and a file of the standard headers the
# consumers use alone, in turn, RUNS times each (default 7), and prints each one's
# median CPU seconds and its ratio to the standard headers. Uses the release build's
# install.
#
# `consumer-cost.sh --instructions` counts instead the compiler's instructions for each
# file, once, under valgrind: slower (minutes), but the same on a busy machine as on an
# idle one, where CPU seconds vary by a third from run to run.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=seconds
if [[ "${1:-}" == --instructions ]]; then
  mode=instructions
  command -v valgrind >/dev/null || { echo "--instructions needs valgrind (apt-get install valgrind)" >&2; exit 1; }
  shift
fi
runs="${1:-7}"
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install build/release --prefix "$prefix" >/dev/null

# The worked example's main over plain standard types, written afresh from today's
# records and main: the records as plain structs in plain variants, the library's calls
# only declared, no header of this project included. Compiled, never linked.
plain="$prefix/example_plain.cpp"
{
  cat <<'EOF'
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quib::cmdline {
enum class CandidateKind : std::uint8_t { Command, Option, Value, File, Directory };
struct Candidate {
  std::string value;
  std::string description;
  CandidateKind kind = CandidateKind::Value;
};
using Source = std::vector<Candidate> (*)(std::string_view current, std::span<const std::string> before);
struct NamedSource {
  std::string_view name;
  Source source;
};
struct ParseError {
  std::string message;
};
struct ToolAnswer {
  std::string text;
  std::string structured;
};
template <class T>
class Result {
 public:
  Result(T value) : v_(std::move(value)) {}
  Result(ParseError error) : v_(std::move(error)) {}

 private:
  std::variant<T, ParseError> v_;
};
class Command;
int write_output(std::string_view text, std::string_view program) noexcept;
[[noreturn]] void print_refusal_and_exit(const ParseError& error) noexcept;
void complete_if_requested(int argc, const char* const* argv, Command (*tree)(),
                           std::span<const NamedSource> sources = {});
}  // namespace quib::cmdline
namespace quib_example {
std::array<quib::cmdline::NamedSource, 1> value_sources();
}  // namespace quib_example
EOF
  awk '/^namespace quib::cli::live \{/, /^\}  \/\/ namespace quib::cli::live/' include/quib/cli/live_commands.h
  echo 'namespace quib::cli {'
  sed -n '/using LiveVariant =/,/;/p' include/quib/cli/live_commands.h | sed 's/using LiveVariant =/using LiveCommands =/'
  awk '/^namespace quib::cli \{/ {on = 1; next} /^namespace detail \{/ {on = 0} on' include/quib/cli/commands.h
  sed -n '/using CommandsVariant =/,/;/p' include/quib/cli/commands.h | sed 's/using CommandsVariant =/using Commands =/'
  cat <<'EOF'
struct Cli {
  std::optional<Commands> command{};
};
inline constexpr std::string_view program_name = "quib";
struct MainOptions {
  std::string_view version;
};
struct CommandFacts {
  std::string_view words;
  std::string_view about;
  bool hidden = false;
  bool deprecated = false;
};
cmdline::Command root_command();
Cli parse_or_exit(int argc, const char* const* argv, const MainOptions& options = {});
cmdline::ParseError refuse(const Commands& command, std::string message);
CommandFacts facts_of(const Commands& command) noexcept;
std::string text_form(const Commands& command);
std::optional<std::vector<std::string>> to_args(const Commands& command);
void serve_mcp_if_requested(cmdline::Result<cmdline::ToolAnswer> (*handler)(const Cli&), std::string_view version = {});
cmdline::ToolAnswer record_answer(const Cli& record);
}  // namespace quib::cli
EOF
  sed -n '/^namespace {/,$p' examples/quib/main.cpp |
    sed 's/quib::cli::facts_of(command)/quib::cli::facts_of(quib::cli::Commands(quib::cli::Live{command}))/'
} >"$plain"

# Parses with parse_args and prints the text form of the record or the refusal.
parse_text="$prefix/parse_text.cpp"
cat >"$parse_text" <<'EOF'
#include <cstdio>

#include <quib/cli/grammar.h>
#include <quib/cli/text_form.h>

int main(int argc, char** argv) {
  const auto result = quib::cli::parse_args(argc, argv);
  if (!result) {
    std::puts(result.error().text_form().c_str());
    return 2;
  }
  std::puts(quib::cli::text_form(*result->command).c_str());
  return 0;
}
EOF

files=(std_headers main parse_text dispatch example example_plain)
declare -A times
# The worked example's main (completion, the one call, its dispatch) is measured too.
source_of() {
  case $1 in
  example) echo examples/quib/main.cpp ;;
  example_plain) echo "$plain" ;;
  parse_text) echo "$parse_text" ;;
  *) echo "tests/package_consumer/$1.cpp" ;;
  esac
}
if [[ $mode == instructions ]]; then
  # The compiler proper (cc1plus), as the driver would run it for this command.
  for f in "${files[@]}"; do
    src=$(source_of "$f")
    read -r -a cc1 < <(g++ -std=c++20 -O2 -c -I"$prefix/include" "$src" -o /dev/null -### 2>&1 |
      grep -m1 cc1plus | sed -e 's/"//g' -e 's/ -o [^ ]*/ -o \/dev\/null/')
    out=$(mktemp)
    valgrind --tool=callgrind --callgrind-out-file="$out" "${cc1[@]}" >/dev/null 2>&1
    times[$f]=$(awk '/^(summary|totals):/ {print $2; exit}' "$out")
    rm -f "$out"
  done
  printf '%-14s %14s %8s\n' file instructions ratio
  for f in "${files[@]}"; do
    printf '%-14s %14s %8.2f\n' "$f" "${times[$f]}" "$(awk -v a="${times[$f]}" -v b="${times[std_headers]}" 'BEGIN {print a / b}')"
  done
  exit 0
fi
for ((i = 0; i < runs; i++)); do
  for f in "${files[@]}"; do
    # User plus system seconds of one compile, as the kernel counted them.
    t=$( { TIMEFORMAT='%U %S'; time g++ -std=c++20 -O2 -c -I"$prefix/include" \
      "$(source_of "$f")" -o /dev/null; } 2>&1 | awk '{print $1 + $2}')
    times[$f]+="$t "
  done
done
median() { tr ' ' '\n' | grep -v '^$' | sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
base=$(median <<<"${times[std_headers]}")
printf '%-14s %8s %8s\n' file "median s" ratio
for f in "${files[@]}"; do
  m=$(median <<<"${times[$f]}")
  printf '%-14s %8.2f %8.2f\n' "$f" "$m" "$(awk -v a="$m" -v b="$base" 'BEGIN {print a / b}')"
done
