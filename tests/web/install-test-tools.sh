#!/usr/bin/env bash
# Installs puppeteer-core from the npm registry into the given folder (the build's), once. It
# drives Debian's Chromium and Firefox ESR (WebKit has a WebDriver of Debian's own): no browser is
# downloaded.
set -euo pipefail
folder=$1
version=24.43.1  # supports node 18 and later, and drives Chromium 156
for browser in /usr/bin/chromium /usr/bin/firefox-esr /usr/bin/WebKitWebDriver /usr/bin/Xvfb; do
  [ -x "$browser" ] || { echo "$browser is missing: tools/install-deps.sh web-test" >&2; exit 1; }
done
if [ -f "$folder/node_modules/puppeteer-core/package.json" ] &&
  grep -q "\"version\": \"$version\"" "$folder/node_modules/puppeteer-core/package.json"; then
  exit 0
fi
command -v npm >/dev/null || { echo "npm is missing: tools/install-deps.sh web-test" >&2; exit 1; }
mkdir -p "$folder"
# Node trusts only the certificates it was built with unless told otherwise; Debian's own node
# adds the system's, the NodeSource build does not. Where the registry is reached through a
# proxy that this machine's certificate store vouches for, npm would otherwise wait for ever.
if [ -z "${NODE_EXTRA_CA_CERTS:-}" ] && [ -f /etc/ssl/certs/ca-certificates.crt ]; then
  export NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt
fi
PUPPETEER_SKIP_DOWNLOAD=1 npm install --prefix "$folder" --no-audit --no-fund --no-save --fetch-timeout=60000 --fetch-retries=2 \
  "puppeteer-core@$version"
