#!/usr/bin/env bash
# Installs what is missing, builds Kelvaro and runs build/kelvaro with the given arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target kelvaro
exec build/kelvaro "$@"
