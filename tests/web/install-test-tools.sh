#!/usr/bin/env bash
# Installs puppeteer-core from the npm registry into the given folder (the build's), once. It
# drives Debian's Chromium: no browser is downloaded.
set -euo pipefail
folder=$1
version=24.43.1  # supports node 18 and later, and drives Chromium 156
if [ -f "$folder/node_modules/puppeteer-core/package.json" ] &&
  grep -q "\"version\": \"$version\"" "$folder/node_modules/puppeteer-core/package.json"; then
  exit 0
fi
command -v npm >/dev/null || { echo "npm is missing: tools/install-deps.sh web-test" >&2; exit 1; }
[ -x /usr/bin/chromium ] || { echo "chromium is missing: tools/install-deps.sh web-test" >&2; exit 1; }
mkdir -p "$folder"
PUPPETEER_SKIP_DOWNLOAD=1 npm install --prefix "$folder" --no-audit --no-fund --no-save "puppeteer-core@$version"
