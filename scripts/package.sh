#!/usr/bin/env bash
# Builds the package preset, in build/package/ (a tree of its own, so that its install
# locations never reach build/release's cache), and makes its two Debian packages with
# CPack: libquib-grammar-dev (components dev and quib-gen) and quib-parse (inspector);
# quib's own pages and completions (quib-docs) go into neither. Checks what each package
# holds, builds a program against the -dev package as a system holds it, then runs
# lintian on each: an error or a warning fails (a tag a package overrides, with its
# reason, in cmake/debian/lintian-overrides.in does not count; notes are not shown).
# Prints the packages' paths last. Installs dpkg-dev (CPack's dpkg-shlibdeps computes
# the dependencies, from the dynamically linked executables that CPack picks out with
# `file`) and lintian when missing.
#
# `package.sh --configure-only` configures the package tree and stops: the test
# package_locations installs build/release after it, where the locations once leaked.
set -euo pipefail
cd "$(dirname "$0")/.."
configure_only=false
if [[ "${1:-}" == --configure-only ]]; then configure_only=true; fi
$configure_only || bash scripts/deps.sh package
# The libraries, the CMake package and the pkg-config file go into Debian's multiarch
# folder (/usr/lib/x86_64-linux-gnu), where pkg-config and find_package look for them
# and a cross build can tell one architecture's from another's (CPack installs under
# /usr). It stays in build/package's cache, which nothing else uses. QUIB_PACKAGE_DIR
# names another folder for the tree.
dir=${QUIB_PACKAGE_DIR:-build/package}
cmake --preset package -B "$dir" -DCMAKE_INSTALL_LIBDIR="lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)" >/dev/null
$configure_only && exit 0
cmake --build "$dir"
# Packages of an earlier layout or version would be taken for this build's.
rm -f "$dir"/*.deb
(cd "$dir" && cpack -G DEB)
dev=$(ls "$dir"/libquib-grammar-dev_*.deb)
inspector=$(ls "$dir"/quib-parse_*.deb)

status=0
fail() {
  echo "package check: $*" >&2
  status=1
}
# The paths each package holds, without the leading "./", directories left out.
declare -A listing
for deb in "$dev" "$inspector"; do
  listing[$deb]=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '/$')
done
files_of() { printf '%s\n' "${listing[$1]}"; }
# A package holds a path matching the extended regex, or it fails.
holds() {
  grep -Eq "$2" <<<"$(files_of "$1")" || fail "$(basename "$1") lacks $2"
}
lacks() {
  local found
  found=$(grep -E "$2" <<<"$(files_of "$1")" || true)
  [[ -z $found ]] || fail "$(basename "$1") holds $(tr '\n' ' ' <<<"$found")"
}

for deb in "$dev" "$inspector"; do
  # quib's own page, its commands' pages, its completions: they belong to the tool's package.
  lacks "$deb" '^usr/share/man/man1/quib\.1|^usr/share/man/man1/quib-live-'
  lacks "$deb" '^usr/share/(bash-completion/completions/quib|zsh/.*/_quib|fish/.*/quib\.fish)$'
  name=$(dpkg-deb -f "$deb" Package)
  holds "$deb" "^usr/share/doc/$name/copyright\$"
  holds "$deb" "^usr/share/doc/$name/changelog\\.gz\$"
  # Debian's zsh does not read /usr/share/zsh/site-functions.
  lacks "$deb" '^usr/share/zsh/site-functions/'
done
# Each tool's page and completions in its own package, and no other pages.
for pair in "$dev:quib-gen" "$inspector:quib-parse"; do
  deb=${pair%%:*} tool=${pair##*:}
  holds "$deb" "^usr/bin/$tool\$"
  holds "$deb" "^usr/share/man/man1/$tool\\.1\\.gz\$"
  holds "$deb" "^usr/share/bash-completion/completions/$tool\$"
  holds "$deb" "^usr/share/zsh/vendor-completions/_$tool\$"
  holds "$deb" "^usr/share/fish/vendor_completions\\.d/$tool\\.fish\$"
  others=$(files_of "$deb" | grep -E '^usr/share/man/' | grep -Ev "^usr/share/man/man1/$tool(\\.1|-[a-z-]+\\.1)\\.gz\$" || true)
  [[ -z $others ]] || fail "$(basename "$deb") holds pages of another program: $others"
done
lacks "$dev" '^usr/bin/quib-parse$'
lacks "$inspector" '^usr/bin/quib-gen$'
# The inspector's README describes its answers; it goes with it.
holds "$inspector" '^usr/share/doc/quib-parse/README\.md$'
# What one builds against, only in the -dev package.
holds "$dev" '^usr/include/quib/cli/.+\.h$'
holds "$dev" '^usr/include/quib/cmdline/.+\.h$'
# Headers only under the project's own folder, none in a generic one such as /usr/include/cli.
outside=$(files_of "$dev" | grep -E '^usr/include/' | grep -Ev '^usr/include/quib/' || true)
[[ -z $outside ]] || fail "$(basename "$dev") holds headers outside usr/include/quib: $outside"
holds "$dev" '^usr/lib/.*libquib_cli\.a$'
holds "$dev" '^usr/lib/.*pkgconfig/quib-grammar\.pc$'
holds "$dev" '^usr/lib/.*cmake/quibGrammar/quibGrammarConfig\.cmake$'
lacks "$inspector" '^usr/include/|\.a$|\.pc$|/cmake/'
((status == 0)) || exit 1

# A program built against the -dev package as a Debian system holds it: the package's
# files unpacked into a scratch root stand for /usr, searched the way GCC searches the
# system's own folders (CPLUS_INCLUDE_PATH, LIBRARY_PATH), and pkg-config reads the
# package's own file. With the prefix /usr its flags name no folder (pkg-config drops
# the system's), so the headers are system headers, and the program compiles with
# -Wall -Wextra -Werror; the preprocessor's line markers say how each header was read
# (flag 3: a system header).
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
dpkg-deb -x "$dev" "$root"
read -ra flags <<<"$(PKG_CONFIG_LIBDIR="$root/usr/lib/$multiarch/pkgconfig" pkg-config --cflags --libs quib-grammar)"
[[ ${flags[*]} == "-lquib_cli -lquib_cmdline" ]] ||
  fail "pkg-config --cflags --libs quib-grammar from $(basename "$dev") gives '${flags[*]}', not '-lquib_cli -lquib_cmdline'"
as_system() {
  CPLUS_INCLUDE_PATH="$root/usr/include" LIBRARY_PATH="$root/usr/lib/$multiarch" c++ -std=c++20 "$@"
}
consumer=tests/package_consumer/main.cpp
as_system -Wall -Wextra -Werror "$consumer" -o "$root/consumer" "${flags[@]}" || fail "the consumer does not build against $(basename "$dev")"
answer=""
if [[ -x $root/consumer ]]; then answer=$("$root/consumer" live start waffle --period 600 || true); fi
[[ $answer == 'Live { command: Start { id: "waffle", period: Some(600) } }' ]] ||
  fail "the consumer built against $(basename "$dev") answered '$answer'"
markers=$(as_system -E "$consumer" | grep -E '^# [0-9]+ "[^"]*/include/quib/' || true)
[[ -n $markers ]] || fail "the consumer read no header of $(basename "$dev")"
user_headers=$(grep -Ev ' 3( 4)?$' <<<"$markers" || true)
[[ -z $user_headers ]] || fail "headers of $(basename "$dev") read as a user's, not the system's: $user_headers"
((status == 0)) || exit 1

for deb in "$dev" "$inspector"; do
  lintian --fail-on error,warning "$deb"
done
echo "$dev"
echo "$inspector"
