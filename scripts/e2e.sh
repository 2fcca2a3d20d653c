#!/usr/bin/env bash
# Runs the end-to-end tests: the built build/kelvaro on a virtual X server of its own, with a
# window manager and a system tray, against real X clients. Build first (scripts/test.sh does).
#   scripts/e2e.sh [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
export KELVARO_BUILD="$build"
exec bash scripts/with-xserver.sh --wm --tray -- python3 tests/e2e/desktop_test.py
