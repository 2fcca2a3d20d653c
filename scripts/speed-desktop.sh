#!/usr/bin/env bash
# Times the real tray application on a virtual X server: copy to history, start with a large
# history, memory, and the event loop during a 100 MB copy; then copy to history on a headless
# sway session, with wl-copy. Builds the optimised binary first
# (in build/, or in $KELVARO_BUILD; $KELVARO_JOBS parallel jobs, all cores by default).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export KELVARO_BUILD=${KELVARO_BUILD:-build}
cmake -S . -B "$KELVARO_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$KELVARO_BUILD" -j "${KELVARO_JOBS:-$(nproc)}" --target kelvaro clipboard_owner \
  wayland_clipboard_owner wayland_text_window
bash scripts/with-xserver.sh --wm --tray -- python3 tests/e2e/speed.py
bash scripts/e2e-wayland.sh "$KELVARO_BUILD" --speed
