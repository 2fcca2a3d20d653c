#!/usr/bin/env bash
# Installs, as root with apt-get, the Debian 12 packages Kelvaro builds and tests with.
# Does nothing when they are all present.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libicu-dev libsimdjson-dev
  googletest libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  qt6-base-dev qt6-svg-dev qt6-qpa-plugins libx11-dev fonts-dejavu-core
  # Colour emoji in the windows and the screenshots.
  fonts-noto-color-emoji
  libxcb1-dev libxcb-xfixes0-dev libxcb-xtest0-dev libxcb-xinput-dev libxcb-xkb-dev
  libxcb-keysyms1-dev libxkbcommon-dev
  libcanberra-dev libcanberra-pulse sound-theme-freedesktop
  # The X11 and end-to-end tests: a virtual X server, a window manager, a tray, a session bus
  # and real X clients.
  python3 xvfb openbox trayer x11-utils xclip xdotool xterm imagemagick dbus dbus-daemon
  # The stand-in desktop portal of the portal adapters' tests.
  python3-dbus python3-gi
  # The Wayland adapters (wayland-scanner comes with libwayland-dev), and their tests: a headless
  # sway with XWayland, Wayland clipboard clients and Qt's Wayland platform for a native window.
  libwayland-dev libxkbcommon-dev sway xwayland x11-xserver-utils wl-clipboard qt6-wayland
  # The package (scripts/package.sh) and its test: the checkers of the desktop entry, the software
  # centre entry, the manual page and the package, and the shells whose completion is tested.
  dpkg-dev desktop-file-utils appstream lintian man-db bash-completion zsh fish
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
