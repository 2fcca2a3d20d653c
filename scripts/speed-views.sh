#!/usr/bin/env bash
# Times the panel on a virtual X server with a window manager: the shortcut that opens it over a
# 10,000-clip history until its first paint (goal: 50 ms), and a key typed into its search field
# until the list has repainted (goal: 16 ms). Builds the optimised benchmark first; extra
# arguments go to the benchmark (for example --benchmark_format=json).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${KELVARO_BUILD:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target kelvaro_views_speed
exec bash scripts/with-xserver.sh --wm -- "$build/bench/kelvaro_views_speed" "$@"
