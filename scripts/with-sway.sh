#!/usr/bin/env bash
# Runs one command inside a headless sway session of its own, with XWayland, and tears everything
# down afterwards.
#
#   scripts/with-sway.sh [--] command [args...]
#
# The session has no input devices and renders in software. sway refuses to run as root: run as
# root, the script runs sway as an unprivileged user it creates (kelvaro-e2e) and the command as
# root, all inside a mount and network namespace of their own with a private folder of X sockets,
# so that display numbers and sockets never meet another session's. The command sees WAYLAND_DISPLAY (an
# absolute path), DISPLAY (XWayland) and SWAYSOCK. Exit status 77 with one line on standard error
# means sway or XWayland is not installed: callers skip.
set -euo pipefail

if (($# == 0)); then
  echo "usage: with-sway.sh [--] command [args...]" >&2
  exit 2
fi
[ "$1" = "--" ] && shift

for tool in sway Xwayland; do
  if ! command -v "$tool" >/dev/null; then
    echo "with-sway: $tool is not installed" >&2
    exit 77
  fi
done

readonly user=kelvaro-e2e
if [ "$(id -u)" = 0 ] && [ -z "${KELVARO_SWAY_NAMESPACE:-}" ]; then
  # Several runs may start at once: whichever creates the user (the others wait for the lock on
  # the user database meanwhile), it is there afterwards.
  for _ in $(seq 100); do
    id "$user" >/dev/null 2>&1 && break
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin \
      "$user" 2>/dev/null && break
    sleep 0.1
  done
  id "$user" >/dev/null
  # A private folder of X sockets and a network of loopback only. The rest of /tmp stays as it
  # is: the command (or the tree it runs from) may live there.
  mkdir -p /tmp/.X11-unix
  exec env KELVARO_SWAY_NAMESPACE=1 unshare --mount --net --propagation private -- \
    bash -c 'mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix && exec bash "$0" -- "$@"' \
    "$0" "$@"
fi

readonly deadline_seconds=${KELVARO_SWAY_TIMEOUT:-20}
workdir=$(mktemp -d "${TMPDIR:-/tmp}/with-sway.XXXXXX")
chmod 755 "$workdir"
# sway's own home and runtime folder, the unprivileged user's when run as root.
sway_home="$workdir/sway-home"
sway_runtime="$workdir/sway-runtime"
mkdir -p "$sway_home" "$sway_runtime"
chmod 700 "$sway_runtime"
run_sway=()
if [ "$(id -u)" = 0 ]; then
  chown "$user:" "$sway_home" "$sway_runtime"
  run_sway=(setpriv --reuid="$user" --regid="$user" --init-groups --)
fi
sway_pid=""

cleanup() {
  local status=$?
  if [ -n "$sway_pid" ]; then
    kill "$sway_pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$sway_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$sway_pid" 2>/dev/null || true
    wait "$sway_pid" 2>/dev/null || true
  fi
  rm -rf "$workdir"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# XWayland starts with the session (`force`), not on the first X client, so DISPLAY can be waited
# for; new windows take the keyboard as on a desktop.
cat >"$workdir/config" <<'EOF'
xwayland force
output HEADLESS-1 resolution 1280x800
default_border none
focus_on_window_activation focus
exec_always touch "$XDG_RUNTIME_DIR/sway-ready"
EOF
chmod 644 "$workdir/config"

env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$sway_home" XDG_RUNTIME_DIR="$sway_runtime" \
  LANG=C.UTF-8 WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  "${run_sway[@]}" sway --config "$workdir/config" >"$workdir/sway.log" 2>&1 &
sway_pid=$!

wait_for() {
  local what="$1"
  shift
  local end=$((SECONDS + deadline_seconds))
  until "$@" >/dev/null 2>&1; do
    if ((SECONDS >= end)) || ! kill -0 "$sway_pid" 2>/dev/null; then
      echo "with-sway: timed out waiting for $what; sway's log:" >&2
      tail -n 30 "$workdir/sway.log" >&2
      return 1
    fi
    sleep 0.05
  done
}

wait_for "sway" test -e "$sway_runtime/sway-ready"
export SWAYSOCK WAYLAND_DISPLAY DISPLAY
SWAYSOCK=$(ls "$sway_runtime"/sway-ipc.*.sock | head -n 1)
WAYLAND_DISPLAY="$sway_runtime/$(cd "$sway_runtime" && ls wayland-* | grep -v '\.lock$' | head -n 1)"
# The only X socket of the private socket folder is XWayland's; the server answers once ready.
wait_for "XWayland's socket" sh -c 'ls /tmp/.X11-unix | grep -q "^X"'
DISPLAY=":$(ls /tmp/.X11-unix | sed -n 's/^X//p' | head -n 1)"
# XWayland lets in sway's user alone; root, who runs the command, is let in too.
if [ "$(id -u)" = 0 ]; then
  wait_for "XWayland" "${run_sway[@]}" env DISPLAY="$DISPLAY" xhost +si:localuser:root
fi
wait_for "XWayland" xdpyinfo

# The command's own runtime folder.
export XDG_RUNTIME_DIR="$workdir/runtime"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
status=0
"$@" || status=$?
exit "$status"
