#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail

packages=(g++ cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev libicu-dev nlohmann-json3-dev pkgconf
  # dpkg-architecture: the test package_locations configures a package build
  dpkg-dev
  # the generated completions and manual pages are tried in the real shells and by man
  bash-completion zsh fish elvish xonsh mandoc man-db)
# `deps.sh fuzz` (scripts/fuzz.sh): clang with its libFuzzer and sanitizer runtimes too.
if [[ "${1:-}" == fuzz ]]; then packages+=(clang libclang-rt-14-dev); fi
# `deps.sh package` (scripts/package.sh): file (CPack picks the binaries with it, for
# dpkg-dev's dpkg-shlibdeps and its dependency list) and lintian.
if [[ "${1:-}" == package ]]; then packages+=(file lintian); fi
# `deps.sh lint` (scripts/lint.sh): clang-format, clang-tidy, and clang-apply-replacements
# for its --fix.
if [[ "${1:-}" == lint ]]; then packages+=(clang-format clang-tidy clang-tools); fi
# `deps.sh windows` (scripts/windows.sh): the mingw-w64 cross compiler with POSIX threads,
# Wine to run what it builds, and GoogleTest's sources to build for Windows. Wine's
# recommended packages (fonts, sound, graphics drivers) are for windowed programs: a
# console program under Wine needs none of them.
apt_options=()
if [[ "${1:-}" == windows ]]; then
  packages+=(g++-mingw-w64-x86-64-posix wine wine64 googletest)
  apt_options+=(--no-install-recommends)
fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${apt_options[@]}" "${missing[@]}"
fi

# Test tools Debian lacks come from npm, at the versions their lock files pin. Each folder
# listed holds a package.json and its package-lock.json; `npm ci` installs it there (in
# its own node_modules, nothing global) when node_modules is missing or older than the
# lock. Add a folder here rather than a second install step elsewhere.
# tests/mcp_client: the protocol's own SDK client; tests/completion/nushell: nushell,
# whose completions are tried at a real Tab beside the other shells'.
npm_folders=(tests/mcp_client tests/completion/nushell)
if [[ -z "${1:-}" ]] && ((${#npm_folders[@]})); then
  if ! command -v npm >/dev/null; then
    sudo=""
    [[ $(id -u) -eq 0 ]] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq nodejs npm
  fi
  for folder in "${npm_folders[@]}"; do
    if [[ ! -d "$folder/node_modules" || "$folder/package-lock.json" -nt "$folder/node_modules" ]]; then
      (cd "$folder" && npm ci --no-audit --no-fund --loglevel=error && touch node_modules)
    fi
  done
fi
