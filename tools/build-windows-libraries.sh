#!/usr/bin/env bash
# Builds freeglut 3.4.0 and GLEW 2.2.0 as static Windows libraries from Debian's own source
# packages, into OUT/include and OUT/lib. OUT/built records what was built: a second run
# with the same versions does nothing.
#
#   tools/build-windows-libraries.sh OUT TOOLCHAIN_FILE
#
# Needs deb-src entries (tools/install-deps.sh windows makes them), dpkg-dev and the
# mingw-w64 cross-compiler.
set -euo pipefail
out=$(realpath -m "$1")
toolchain=$(realpath "$2")
freeglut_version=3.4.0
glew_version=2.2.0
stamp="$out/built"
wanted="freeglut $freeglut_version, GLEW $glew_version"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then exit 0; fi

rm -rf "$out"
mkdir -p "$out/source" "$out/include/GL" "$out/lib"
cd "$out/source"
echo "Fetching the Debian source packages of freeglut and GLEW"
# apt warns that it downloads as root unsandboxed when run as root; nothing to act on.
apt-get source -qq freeglut glew 2> >(grep -v unsandboxed >&2) >/dev/null
for dir in "freeglut-$freeglut_version" "glew-$glew_version"; do
  [ -d "$dir" ] || { echo "Debian's source package did not give $dir (found: $(ls -d */))" >&2; exit 1; }
done

echo "Building freeglut $freeglut_version for Windows"
cmake -S "freeglut-$freeglut_version" -B freeglut-build -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DFREEGLUT_BUILD_SHARED_LIBS=OFF -DFREEGLUT_BUILD_STATIC_LIBS=ON \
  -DFREEGLUT_BUILD_DEMOS=OFF -DFREEGLUT_REPLACE_GLUT=OFF >/dev/null
cmake --build freeglut-build >/dev/null
cp freeglut-build/lib/libfreeglut_static.a "$out/lib/"
cp "freeglut-$freeglut_version"/include/GL/*.h "$out/include/GL/"

echo "Building GLEW $glew_version for Windows"
x86_64-w64-mingw32-gcc-posix -O2 -DGLEW_STATIC -DGLEW_NO_GLU -I"glew-$glew_version/include" \
  -c "glew-$glew_version/src/glew.c" -o glew.o
x86_64-w64-mingw32-ar rcs "$out/lib/libglew32s.a" glew.o
cp "glew-$glew_version"/include/GL/{glew,wglew}.h "$out/include/GL/"

echo "$wanted" >"$stamp"
