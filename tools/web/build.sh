#!/usr/bin/env bash
# Builds the browser version into build/web (`make web`): gets the Debian source
# packages of sources.txt into build/web-deps/src, builds SDL2 from its source
# into build/web-deps/prefix, then the game and its page with emscripten.
# Each step is skipped when its result is there already; everything it makes
# stays inside build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
deps=$root/build/web-deps
out=$root/build/web
jobs=${JOBS:-$(nproc)}
# emscripten's JavaScript tools need Debian's node modules (node-acorn); a Node.js
# from elsewhere does not look for them there.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
mkdir -p "$deps/src" "$out"

# Debian's source packages (their Debian patches applied, as Debian builds them).
while read -r pkg; do
  case "$pkg" in ''|'#'*) continue ;; esac
  if ! compgen -G "$deps/src/$pkg-[0-9]*/" >/dev/null; then
    echo "== the source of $pkg"
    (cd "$deps/src" && apt-get source -qq "$pkg" 2>&1 | grep -v 'unsandboxed as root' || true)
    compgen -G "$deps/src/$pkg-[0-9]*/" >/dev/null || { echo "apt-get source $pkg brought nothing" >&2; exit 1; }
  fi
done <"$root/tools/web/sources.txt"

# SDL2 for the browser: video through WebGL, audio through Web Audio, and none of
# the parts a page has no use for.
if [ ! -f "$deps/prefix/lib/libSDL2.a" ]; then
  echo "== SDL2 for the browser"
  sdl=$(compgen -G "$deps/src/libsdl2-[0-9]*/" | head -n 1)
  emcmake cmake -S "$sdl" -B "$deps/sdl2-build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps/prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF \
    -DSDL_POWER=OFF -DSDL_HIDAPI=OFF -DSDL_VIRTUAL_JOYSTICK=OFF >"$deps/sdl2-configure.log" 2>&1 \
    || { tail -n 30 "$deps/sdl2-configure.log" >&2; exit 1; }
  cmake --build "$deps/sdl2-build" -j "$jobs" >"$deps/sdl2-build.log" 2>&1 \
    || { tail -n 30 "$deps/sdl2-build.log" >&2; exit 1; }
  cmake --install "$deps/sdl2-build" >/dev/null
fi

echo "== the game for the browser"
emcmake cmake -S "$root/tools/web" -B "$root/build/web-obj" -DQUILLROW_WEB_DEPS="$deps" -DQUILLROW_WEB_OUT="$out" >/dev/null
cmake --build "$root/build/web-obj" -j "$jobs"
echo "the site is in build/web (make serve-web serves it)"
