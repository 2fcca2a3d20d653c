#!/usr/bin/env bash
# Installs what is missing, builds Kelvaro and runs build/kelvaro with the given arguments:
# without any, the tray application, which needs an X11 display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target kelvaro
if (($# == 0)) && [ -z "${DISPLAY:-}" ]; then
  cat >&2 <<'TEXT'
Kelvaro is a tray application for an X11 desktop, and no display is open here (DISPLAY is not
set). Either:
  - run `bash scripts/run.sh` in a terminal of your desktop session (X11, or Wayland with
    XWayland);
  - connect with `ssh -X` to bring your own display along;
  - or try it on a virtual display with a window manager and a tray, all installed already:
        bash scripts/with-xserver.sh --wm --tray -- build/kelvaro
    and drive it from a second shell with `build/kelvaro toggle`, `build/kelvaro add TEXT`,
    `build/kelvaro list` ..., which reach it without a display.
The command line works without a display: `bash scripts/run.sh --help`.
TEXT
  exit 1
fi
exec build/kelvaro "$@"
