#!/usr/bin/env bash
# Runs the Wayland end-to-end tests: the built build/kelvaro on a headless sway session of its
# own with XWayland, against native Wayland clients. Skipped, with a line saying so, where sway
# is not installed. Build first (scripts/test.sh does).
#   scripts/e2e-wayland.sh [BUILD_FOLDER] [--speed]
set -euo pipefail
cd "$(dirname "$0")/.."
export KELVARO_BUILD=${1:-build}
shift || true
status=0
bash scripts/with-sway.sh -- python3 tests/e2e/wayland_test.py "$@" || status=$?
if ((status == 77)); then
  echo "== End-to-end on Wayland: skipped (sway or XWayland is not installed)"
  exit 0
fi
exit "$status"
