#!/usr/bin/env bash
# Runs the end-to-end tests: the built build/kelvaro on virtual X servers of their own, with a
# window manager and a system tray, then once without a tray, against real X clients. Build
# first (scripts/test.sh does).
#   scripts/e2e.sh [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
export KELVARO_BUILD=${1:-build}
status=0
bash scripts/with-xserver.sh --wm -- python3 tests/e2e/desktop_test.py --without-tray || status=1
bash scripts/with-xserver.sh --wm --tray -- python3 tests/e2e/desktop_test.py || status=1
bash scripts/with-xserver.sh --wm -- python3 tests/e2e/flood_test.py || status=1
exit "$status"
