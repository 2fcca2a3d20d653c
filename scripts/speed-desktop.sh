#!/usr/bin/env bash
# Times the real tray application on a virtual X server: copy to history, start with a large
# history, memory, and the event loop during a 100 MB copy. Builds the optimised binary first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target kelvaro clipboard_owner
export KELVARO_BUILD=build
exec bash scripts/with-xserver.sh --wm --tray -- python3 tests/e2e/speed.py
