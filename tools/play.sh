#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ]; then
  echo "gloamfiend: no X display to open a window on (DISPLAY is not set)." >&2
  exit 1
fi
tools/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target gloamfiend
exec build/default/gloamfiend "$@"
