#!/usr/bin/env bash
# Builds the game's page (the web preset) and zips it for static hosts and game sites: the
# page's files at the zip's root, index.html first, every path relative (the README says how to
# publish it). Installs what is missing for this first (tools/install-deps.sh web). The last
# line printed is the zip's path.
#
# Usage: tools/package-web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh web
if [ ! -f build/web/build.ninja ]; then
  cmake --preset web >/dev/null
fi
cmake --build build/web --target web_zip >/dev/null
echo "$PWD/build/web/gloamfiend-web.zip"
