#!/usr/bin/env bash
# Installs the Debian 12 packages that a task needs, and only those that are missing. Safe to
# run again: with everything present it installs nothing and asks apt nothing.
#
#   tools/install-deps.sh play       building and running the game (tools/play.sh)
#   tools/install-deps.sh package    also building and checking the .deb (tools/package.sh)
#   tools/install-deps.sh            also the tests, benchmarks and tools that tools/check.sh runs
#   tools/install-deps.sh windows    also the Windows cross-build and wine to test it
#   tools/install-deps.sh web        building and serving the web page (tools/play.sh --web)
#   tools/install-deps.sh web-test   also its tests: Chromium, Firefox ESR, WebKitGTK's driver and
#                                    MiniBrowser, Xvfb with Mesa's software GL for the two that run
#                                    in a window, and npm (puppeteer-core goes into the build folder,
#                                    never a browser download)
set -euo pipefail

mode=${1:-dev}
case "$mode" in
  play | package | dev | windows | web | web-test) ;;
  *) echo "usage: tools/install-deps.sh [play | package | windows | web | web-test]" >&2; exit 2 ;;
esac

# The compiler, the build tools and the libraries CMake looks for (the README's list).
packages=(
  g++ cmake ninja-build
  libglut-dev libglew-dev libglu1-mesa-dev libgl-dev libx11-dev libxrandr-dev libxinerama-dev libncurses-dev
)
# The browser build: emscripten (with its clang, binaryen and node), googletest's source for
# its tests, python3 for the server. A machine whose node comes from elsewhere (NodeSource)
# keeps it: emscripten takes any node of 12 or later. npm ships with Debian's node as a
# package of its own and inside NodeSource's.
if [ "$mode" = web ] || [ "$mode" = web-test ]; then
  packages=(cmake ninja-build emscripten googletest python3)
  [ "$mode" = web-test ] && packages+=(chromium firefox-esr webkit2gtk-driver xvfb libgl1-mesa-dri libegl-mesa0
    fonts-dejavu-core)
  command -v npm >/dev/null || { [ "$mode" = web-test ] && packages+=(npm); }
fi
if [ "$mode" != play ] && [ "$mode" != web ] && [ "$mode" != web-test ]; then
  packages+=(dpkg-dev desktop-file-utils appstream lintian)
fi
if [ "$mode" = dev ] || [ "$mode" = windows ]; then
  packages+=(
    pkg-config python3
    clang clang-format libclang-rt-14-dev
    libgtest-dev libgmock-dev libbenchmark-dev libxtst-dev
    xvfb x11-utils x11-xkb-utils xkb-data
    openbox metacity twm xfonts-base
    xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
    debootstrap tmux faketime locales
    git
  )
fi

windows=0
if [ "$mode" = windows ]; then
  windows=1
  # The posix thread model: the win32 one lacks std::thread and std::mutex. dpkg-dev (above)
  # unpacks the source packages of freeglut and GLEW; googletest is the framework's source,
  # built for Windows with the tests. wine runs the tests; with recommends off, the X and GL
  # libraries it loads are named here.
  packages+=(
    g++-mingw-w64-x86-64-posix googletest
    wine wine64
    libgl1-mesa-dri libxrandr2 libxi6 libxcursor1 libxinerama1 libxcomposite1 libxxf86vm1 libxfixes3
    libxrender1
  )
fi

as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
updated=0

# Runs apt-get as root. While another apt or dpkg holds its lock, waits for it (up to ten
# minutes) instead of failing: dpkg's lock through apt's own time-out, the package lists' lock
# (which apt-get update takes without waiting) by trying again every few seconds.
apt_get() {
  local deadline=$((SECONDS + 600)) log
  log=$(mktemp)
  until "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 "$@" 2>"$log"; do
    cat "$log" >&2
    if ! grep -q 'Could not get lock' "$log" || [ "$SECONDS" -ge "$deadline" ]; then
      rm -f "$log"
      return 1
    fi
    echo "Waiting for the other apt to finish..." >&2
    sleep 5
  done
  cat "$log" >&2
  rm -f "$log"
}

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
      # A sources.list of comments alone (its entries moved to .sources files) has no line to take.
      if [ -f /etc/apt/sources.list ]; then
        { grep -E '^\s*deb\s' /etc/apt/sources.list || true; } | sed -E 's/^\s*deb\s+(\[[^]]*\]\s+)?(\S+)\s+(\S+)\s+(.*)$/Types: deb-src\nURIs: \2\nSuites: \3\nComponents: \4\n/'
      fi
    } | awk 'BEGIN { RS = ""; ORS = "\n\n" } /URIs:[^\n]*debian/'
  )
  [ -n "$entries" ] || { echo "no Debian apt source to make deb-src entries from" >&2; exit 1; }
  printf '%s\n' "$entries" | "${as_root[@]}" tee "$source_entries" >/dev/null
  apt_get update -qq
  updated=1
fi

# One dpkg-query for all of them, so that a run with everything present takes a moment.
installed=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null | awk '$2 == "installed" { print $1 }' || true)
missing=()
for package in "${packages[@]}"; do
  grep -qxF "$package" <<<"$installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
[ "$updated" -eq 1 ] || apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
