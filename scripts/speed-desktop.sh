#!/usr/bin/env bash
# Times the real tray application on a virtual X server: copy to history, start with a large
# history, memory, and the event loop during a 100 MB copy. Builds the optimised binary first
# (in build/, or in $KELVARO_BUILD; $KELVARO_JOBS parallel jobs, all cores by default).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export KELVARO_BUILD=${KELVARO_BUILD:-build}
cmake -S . -B "$KELVARO_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$KELVARO_BUILD" -j "${KELVARO_JOBS:-$(nproc)}" --target kelvaro clipboard_owner
exec bash scripts/with-xserver.sh --wm --tray -- python3 tests/e2e/speed.py
