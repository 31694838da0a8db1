#!/usr/bin/env bash
# Installs the Debian 12 packages that building, playing and testing need, and only those
# that are missing. Safe to run again: with everything present it installs nothing.
#
#   tools/install-deps.sh            the Linux build, its tests and benchmarks
#   tools/install-deps.sh windows    also the Windows cross-build and wine to test it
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
  libncurses-dev tmux faketime locales
)

windows=0
if [ "${1:-}" = windows ]; then
  windows=1
  # The posix thread model: the win32 one lacks std::thread and std::mutex. dpkg-dev unpacks
  # the source packages of freeglut and GLEW; googletest is the framework's source, built
  # for Windows with the tests. wine runs the tests; with recommends off, the X and GL
  # libraries it loads are named here.
  packages+=(
    g++-mingw-w64-x86-64-posix dpkg-dev googletest
    wine wine64
    libgl1-mesa-dri libxrandr2 libxi6 libxcursor1 libxinerama1 libxcomposite1 libxxf86vm1 libxfixes3
    libxrender1
  )
fi

as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
updated=0

# freeglut and GLEW for Windows are built from Debian's source packages, which apt finds only
# through deb-src entries: make them from the machine's own Debian sources.
source_entries=/etc/apt/sources.list.d/gloamfiend-deb-src.sources
if [ "$windows" -eq 1 ] && ! grep -rqsE '^\s*(deb-src\s|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  echo "Adding deb-src entries for the machine's Debian sources: $source_entries"
  entries=$(
    {
      for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] && sed -E 's/^Types:.*/Types: deb-src/' "$file" && echo
      done
      if [ -f /etc/apt/sources.list ]; then
        grep -E '^\s*deb\s' /etc/apt/sources.list | sed -E 's/^\s*deb\s+(\[[^]]*\]\s+)?(\S+)\s+(\S+)\s+(.*)$/Types: deb-src\nURIs: \2\nSuites: \3\nComponents: \4\n/'
      fi
    } | awk 'BEGIN { RS = ""; ORS = "\n\n" } /URIs:[^\n]*debian/'
  )
  [ -n "$entries" ] || { echo "no Debian apt source to make deb-src entries from" >&2; exit 1; }
  printf '%s\n' "$entries" | "${as_root[@]}" tee "$source_entries" >/dev/null
  "${as_root[@]}" apt-get update -qq
  updated=1
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
[ "$updated" -eq 1 ] || "${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
