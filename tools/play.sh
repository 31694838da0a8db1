#!/usr/bin/env bash
# Installs what building and running the game need when something is missing, builds the game
# alone (Release, no tests) in build/play and starts it. With nothing changed a relaunch goes
# straight to the game: no apt, no configure, and a build that finds nothing to do.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ]; then
  echo "gloamfiend: no X display to open a window on (DISPLAY is not set)." >&2
  exit 1
fi
tools/install-deps.sh play
build=build/play
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$build" --target gloamfiend
exec "$build/gloamfiend" "$@"
