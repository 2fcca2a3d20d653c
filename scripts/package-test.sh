#!/usr/bin/env bash
# Installs a built Kelvaro package into a clean root of its own (dpkg --root, leaving the machine
# as it was) and tests what it installed: the files are where the desktop looks for them and
# valid, `man kelvaro`, --version (the package's version) and --help of the installed binary,
# bash, zsh and fish completion, and the end-to-end smoke of the installed binary on a virtual
# X server: start, copy, list, toggle.
#   scripts/package-test.sh PACKAGE.deb
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(realpath "${1:?usage: scripts/package-test.sh PACKAGE.deb}")

root=$(mktemp -d "${TMPDIR:-/tmp}/kelvaro-package-root.XXXXXX")
trap 'rm -rf "$root"' EXIT
failures=0
pass() { echo "PASS $1"; }
fail() { echo "FAIL $1"; failures=$((failures + 1)); }
expect() {  # expect DESCRIPTION COMMAND...: the command succeeds
  local what=$1; shift
  if "$@" >"$root/out" 2>&1; then pass "$what"; else fail "$what"; cat "$root/out"; fi
}

# The package's dependencies are the host's libraries (apt resolves them on a real install);
# the clean root holds the package's files alone.
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg --root="$root" --force-depends --force-not-root --log=/dev/null -i "$deb" >"$root/out" 2>&1 ||
  { cat "$root/out"; echo "FAIL dpkg --root could not install $deb"; exit 1; }
usr=$root/usr
kelvaro=$usr/bin/kelvaro
app_id=com.vantrel.Kelvaro

expect "the Depends can be met by the archive" \
  apt-get install --simulate --no-install-recommends "$deb"
for file in bin/kelvaro share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
    share/icons/hicolor/scalable/apps/kelvaro.svg share/icons/hicolor/22x22/apps/kelvaro.png \
    share/icons/hicolor/48x48/apps/kelvaro.png share/icons/hicolor/256x256/apps/kelvaro.png \
    share/man/man1/kelvaro.1.gz share/bash-completion/completions/kelvaro \
    share/zsh/vendor-completions/_kelvaro share/fish/vendor_completions.d/kelvaro.fish \
    share/doc/kelvaro/copyright; do
  [ -f "$usr/$file" ] || fail "the package installs /usr/$file"
done
# The network module, which the program loads at its first request from the library folder
# beside its own: there, and every library it needs is found.
module=$usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/kelvaro/kelvaro-http.so
if [ -f "$module" ] && ldd "$module" >"$root/out" 2>&1 && ! grep -q "not found" "$root/out"; then
  pass "the network module is installed, its libraries found"
else
  fail "the network module at $module"; cat "$root/out" 2>/dev/null || true
fi
expect "desktop-file-validate accepts the desktop entry" \
  desktop-file-validate "$usr/share/applications/$app_id.desktop"
expect "appstreamcli accepts the software centre entry" \
  appstreamcli validate --no-net "$usr/share/metainfo/$app_id.metainfo.xml"

version=$(dpkg-deb -f "$deb" Version)
if [ "$("$kelvaro" --version)" = "kelvaro $version" ]; then
  pass "the installed kelvaro --version is the package's $version"
else
  fail "the installed kelvaro --version says \"$("$kelvaro" --version)\", the package $version"
fi
if "$kelvaro" --help | grep -q '^usage: kelvaro'; then pass "the installed kelvaro --help"
else fail "the installed kelvaro --help"; fi

# man finds the page by name under the installed manual folder, and groff warns of nothing.
manual=$(MANWIDTH=80 man -M "$usr/share/man" -P cat kelvaro 2>/dev/null || true)
if grep -q 'kelvaro toggle' <<<"$manual" && grep -q 'defaults write' <<<"$manual"; then
  pass "man kelvaro"
else
  fail "man kelvaro"
fi
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$usr/share/man/man1/kelvaro.1.gz" 2>&1 >/dev/null)
if [ -z "$warnings" ]; then pass "man -l reads the page without warnings"
else fail "man -l warns:"; echo "$warnings"; fi

# Completion, each shell finding the file where its package looks ($XDG_DATA_DIRS, fpath).
export KELVARO_COMPLETION_PREFIX=$usr
if bash tests/package/completion_test.sh; then pass "bash, zsh and fish complete kelvaro"
else fail "completion"; fi

if KELVARO_BINARY=$kelvaro bash scripts/with-xserver.sh --wm --tray -- \
    python3 tests/package/installed_smoke.py; then
  pass "the installed program's end-to-end smoke"
else
  fail "the installed program's end-to-end smoke"
fi

echo "== Package test: $failures failed"
((failures == 0))
