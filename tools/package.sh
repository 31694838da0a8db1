#!/usr/bin/env bash
# Builds the Debian package as a packager would: the game alone (no tests, no benchmarks),
# Debian's default compiler and linker flags from dpkg-buildflags with every hardening
# feature, installed under /usr. Then checks the desktop entry (desktop-file-validate), the
# AppStream metainfo (appstreamcli validate) and the package (lintian: any error fails; its
# warnings and notes are printed). The last line printed is the .deb's path. Installs what is
# missing for this first (tools/install-deps.sh package).
#
# Usage: tools/package.sh [BUILD_FOLDER]   (default build/package)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/package}
tools/install-deps.sh package

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags() { dpkg-buildflags --get "$1"; }
# CMake reads CFLAGS, CXXFLAGS and LDFLAGS; the preprocessor's flags (_FORTIFY_SOURCE) go
# with the compilers'.
CFLAGS="$(flags CFLAGS) $(flags CPPFLAGS)"
CXXFLAGS="$(flags CXXFLAGS) $(flags CPPFLAGS)"
LDFLAGS="$(flags LDFLAGS)"
export CFLAGS CXXFLAGS LDFLAGS

rm -rf "$build"
# Build type None: the flags above alone, as Debian's own CMake builds do.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" -j 2
(cd "$build" && cpack >/dev/null)
deb=$(ls "$build"/package/gloamfiend_*.deb)

unpacked="$build/unpacked"
dpkg-deb -x "$deb" "$unpacked"
echo "== desktop-file-validate"
desktop-file-validate "$unpacked"/usr/share/applications/*.desktop
echo "== appstreamcli validate"
appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml
echo "== lintian"
# Run as root, lintian says it would rather not; that line is left out.
lintian --display-info --fail-on error "$deb" 2> >(grep -v 'running with root privileges' >&2)
echo "== $(stat -c %s "$deb") bytes; $(dpkg-deb -f "$deb" Depends | sed 's/^/Depends: /')"
echo "$deb"
