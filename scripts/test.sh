#!/usr/bin/env bash
# Installs what is missing, checks the formatting, then builds and runs every test: the sanitizer
# build (AddressSanitizer and UndefinedBehaviorSanitizer), a short fuzzing run of the history
# decoder, and the regular build with warnings as errors; the Debian package made of that build,
# installed into a clean root and tested there; then the end-to-end tests of the real
# application on virtual X servers and on a headless sway session, whose summaries come last.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=${KELVARO_JOBS:-$(nproc)}

echo "== Formatting (.clang-format)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVARO_WERROR=ON >/dev/null
cmake --build build --target format-check

echo "== Sanitizer build"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELVARO_WERROR=ON \
  -DKELVARO_SANITIZE=ON -DKELVARO_BUILD_BENCH=OFF >/dev/null
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize -j "$jobs" --output-on-failure

if [ -x fuzz/run.sh ] || [ -f fuzz/run.sh ]; then
  echo "== Fuzzing the history decoder"
  bash fuzz/run.sh "${KELVARO_FUZZ_SECONDS:-60}"
fi

echo "== Release build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVARO_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure

echo "== The Debian package, installed into a clean root and tested there"
deb=$(bash scripts/package.sh build)
bash scripts/package-test.sh "$deb"

echo "== End-to-end tests (the real application on a virtual X server)"
bash scripts/e2e.sh build

echo "== End-to-end tests on Wayland (the real application on a headless sway)"
bash scripts/e2e-wayland.sh build
