#!/usr/bin/env bash
# Installs what building and running the game need when something is missing, builds the game
# alone (Release, no tests) in build/play and starts it: in a window on an X display, else in
# the terminal (gloamfiend-term, which plays in plain lines where the terminal cannot show the
# page); with --web, the page (below). Arguments go to the program. With nothing changed a
# relaunch goes straight to the game: no apt, no configure, and a build that finds nothing to do.
set -euo pipefail
cd "$(dirname "$0")/.."

# --web: the game as a web page. Builds the web preset's game (emscripten) and serves build/web
# on 127.0.0.1 with the headers its threads need; open the address it prints in a browser.
if [ "${1:-}" = --web ]; then
  shift
  tools/install-deps.sh web
  if [ ! -f build/web/build.ninja ]; then
    cmake --preset web >/dev/null
  fi
  cmake --build build/web --target gloamfiend
  exec python3 tools/serve-web.py "$@" build/web
fi

# Over SSH or on a text console there is no X display: the terminal program instead.
program=gloamfiend
if [ -z "${DISPLAY:-}" ]; then
  program=gloamfiend-term
  echo "gloamfiend: no X display (DISPLAY is not set): playing in the terminal." >&2
fi
tools/install-deps.sh play
build=build/play
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$build" --target "$program"
exec "$build/$program" "$@"
