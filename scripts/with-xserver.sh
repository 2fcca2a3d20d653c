#!/usr/bin/env bash
# Runs one command inside a virtual X server of its own and tears everything down afterwards.
#
#   scripts/with-xserver.sh [--wm] [--tray] [--dbus] [--size WxH] [--] command [args...]
#
#   --wm    start openbox and wait until it manages the screen
#   --tray  start trayer (an XEmbed system tray) and wait until it owns the tray selection
#   --dbus  run the command on a private D-Bus session bus (dbus-run-session)
#   --size  screen size, 1280x800 by default
#
# The server picks a free display itself (-displayfd), so several runs can go on side by side.
# DISPLAY is exported to the command; the command's exit status is the script's. Every process
# the script started is ended when it exits, however it exits.
set -euo pipefail

want_wm=0
want_tray=0
want_dbus=0
size=1280x800
while (($#)); do
  case "$1" in
    --wm) want_wm=1 ;;
    --tray) want_tray=1 ;;
    --dbus) want_dbus=1 ;;
    --size) size="$2"; shift ;;
    --) shift; break ;;
    -*) echo "with-xserver: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
  shift
done
if (($# == 0)); then
  echo "usage: with-xserver.sh [--wm] [--tray] [--dbus] [--size WxH] [--] command [args...]" >&2
  exit 2
fi

readonly deadline_seconds=${KELVARO_XSERVER_TIMEOUT:-20}
workdir=$(mktemp -d "${TMPDIR:-/tmp}/with-xserver.XXXXXX")
pids=()

cleanup() {
  local status=$?
  # Newest first: the tray and the window manager go before the server they talk to.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$workdir"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Polls a condition every 50 ms until it holds or the deadline passes.
wait_for() {
  local what="$1"
  shift
  local end=$((SECONDS + deadline_seconds))
  until "$@" >/dev/null 2>&1; do
    if ((SECONDS >= end)); then
      echo "with-xserver: timed out waiting for $what" >&2
      return 1
    fi
    sleep 0.05
  done
}

mkfifo "$workdir/displayfd"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
  3>"$workdir/displayfd" >"$workdir/xvfb.log" 2>&1 &
pids+=($!)
# The server writes its display number once it accepts connections.
display=""
if ! read -r -t "$deadline_seconds" display <"$workdir/displayfd" || [ -z "$display" ]; then
  echo "with-xserver: Xvfb did not start:" >&2
  cat "$workdir/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$display"
unset WAYLAND_DISPLAY

if ((want_wm)); then
  openbox --sm-disable >"$workdir/openbox.log" 2>&1 &
  pids+=($!)
  wait_for "the window manager" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
fi

if ((want_tray)); then
  trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
    >"$workdir/trayer.log" 2>&1 &
  pids+=($!)
  wait_for "the system tray" sh -c 'xdotool search --classname trayer'
fi

status=0
if ((want_dbus)); then
  dbus-run-session -- "$@" || status=$?
else
  "$@" || status=$?
fi
exit "$status"
