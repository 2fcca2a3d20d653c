#!/usr/bin/env bash
# Builds the Debian package and checks it: a release build installed at /usr, packed by cpack
# (its dependencies computed from the binary's libraries), then lintian, which must report no
# error. The package's path is the one line on standard output; the rest goes to standard error.
#   scripts/package.sh [BUILD_FOLDER]    (build-package by default; an existing build is reused)
set -euo pipefail
exec 3>&1 1>&2
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=${KELVARO_JOBS:-$(nproc)}
build=${1:-build-package}

if [ ! -f "$build/CMakeCache.txt" ]; then
  # Only what the package holds (no tests, no benchmarks), with Debian's hardening flags.
  CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  LDFLAGS=$(dpkg-buildflags --get LDFLAGS) \
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKELVARO_BUILD_TESTS=OFF -DKELVARO_BUILD_BENCH=OFF >/dev/null
fi
# cpack builds nothing itself: the program and its data files are built here.
cmake -S . -B "$build" -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build "$build" -j "$jobs" --target kelvaro kelvaro_data_files
rm -f "$build"/kelvaro_*.deb
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log"; exit 1; }
deb=$(ls "$build"/kelvaro_*.deb)

echo "== lintian $deb"
lintian --fail-on error --tag-display-limit 0 "$deb"
echo "$deb" >&3
