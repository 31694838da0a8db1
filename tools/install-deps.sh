#!/usr/bin/env bash
# Installs the Debian 12 packages that building, playing and testing need, and only those
# that are missing. Safe to run again: with everything present it installs nothing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config python3
  clang clang-format libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  freeglut3-dev libglew-dev libglu1-mesa-dev libgl-dev libx11-dev libxtst-dev libxrandr-dev libxinerama-dev
  xvfb x11-utils x11-xkb-utils xkb-data
  openbox metacity
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
  dpkg-dev desktop-file-utils appstream lintian debootstrap
  libncurses-dev tmux faketime
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
