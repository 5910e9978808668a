#!/usr/bin/env bash
# The game in a browser.
#   scripts/web.sh          installs emscripten, builds the libraries for wasm once (into a cache
#                           folder outside the clone), builds the game and writes the site into
#                           build/web/
#   scripts/web.sh serve    serves build/web on http://127.0.0.1:${TESSARY_WEB_PORT:-8080}/
#   scripts/web.sh libs     only the toolchain and the library cache
#   scripts/web.sh test     the browser test (tests/web) against build/web
#   scripts/web.sh measure  the browser build's figures (docs/PERFORMANCE.md)
#
# The libraries come from Debian's own sources (apt-get source), built with -pthread: the game's
# threads (the save worker, the ad network, sound decoding, web requests) run as wasm threads.
# Everything is offline once the packages are installed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cache="${TESSARY_WEB_CACHE:-$HOME/.cache/tessary-web}"
jobs="${JOBS:-4}"
command="${1:-build}"

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive

install_packages() {
  local missing=()
  for p in emscripten cmake dpkg-dev chromium gzip nlohmann-json3-dev libcli11-dev; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  # Node may come from elsewhere with its own npm (whose package conflicts with Debian's npm).
  command -v node >/dev/null || missing+=(nodejs)
  command -v npm >/dev/null || missing+=(npm)
  # `apt-get source` needs deb-src entries beside the deb ones, same mirrors and suites.
  local sources=/etc/apt/sources.list.d/debian.sources
  local added=0
  if [ -f "$sources" ] && ! grep -q '^Types:.*deb-src' "$sources"; then
    echo "web: adding deb-src entries to $sources"
    $sudo sed -i 's/^Types: deb$/Types: deb deb-src/' "$sources"
    added=1
  fi
  if [ ${#missing[@]} -gt 0 ] || [ "$added" = 1 ]; then
    $sudo apt-get update -q
  fi
  if [ ${#missing[@]} -gt 0 ]; then
    echo "web: installing ${missing[*]}"
    $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

# Debian's node packages hold the acorn that emcc's optimiser needs, whichever node runs it.
export NODE_PATH=/usr/share/nodejs
export EM_FROZEN_CACHE=""

# The wasm flags every library and the game are built with.
web_cflags="-pthread -O2"

build_library() {
  local name="$1" package="$2" dir
  shift 2
  if [ -f "$cache/done-$name" ]; then
    return
  fi
  mkdir -p "$cache/src/$name" "$cache/build"
  # Each package's sources in a folder of their own: libsdl2's name starts the others' too.
  dir="$(find "$cache/src/$name" -mindepth 1 -maxdepth 1 -type d | head -1)"
  if [ -z "$dir" ]; then
    (cd "$cache/src/$name" && apt-get source -q "$package" >/dev/null)
    dir="$(find "$cache/src/$name" -mindepth 1 -maxdepth 1 -type d | head -1)"
  fi
  echo "web: building $name from $dir"
  rm -rf "$cache/build/$name"
  emcmake cmake -S "$dir" -B "$cache/build/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$cache/prefix" -DCMAKE_FIND_ROOT_PATH="$cache/prefix" \
    -DCMAKE_PREFIX_PATH="$cache/prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS="$web_cflags" -DCMAKE_CXX_FLAGS="$web_cflags" "$@" >"$cache/build/$name.log" 2>&1 ||
    { tail -30 "$cache/build/$name.log"; exit 1; }
  cmake --build "$cache/build/$name" -j "$jobs" >>"$cache/build/$name.log" 2>&1 ||
    { tail -30 "$cache/build/$name.log"; exit 1; }
  cmake --install "$cache/build/$name" >>"$cache/build/$name.log" 2>&1
  touch "$cache/done-$name"
}

build_libraries() {
  build_library freetype freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  build_library sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=ON
  build_library sdl2-ttf libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
  build_library sdl2-mixer libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC_LIBFLAC=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MP3_MPG123=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=STB
  build_library sdl2-image libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_PNG=ON
}

build_game() {
  # nlohmann/json is header-only: Debian's headers, copied beside the wasm libraries (the rest of
  # /usr/include is the desktop's C library and must stay out of the wasm build).
  local nlohmann="$cache/json"
  if [ ! -f "$nlohmann/nlohmann/json.hpp" ]; then
    mkdir -p "$nlohmann"
    cp -r "$(dirname "$(dpkg -L nlohmann-json3-dev | grep '/nlohmann/json.hpp$' | head -1)")" "$nlohmann/"
  fi
  # So is CLI11, the launcher's command-line parser.
  local cli11="$cache/cli11"
  if [ ! -f "$cli11/CLI/CLI.hpp" ]; then
    mkdir -p "$cli11"
    cp -r "$(dirname "$(dpkg -L libcli11-dev | grep '/CLI/CLI.hpp$' | head -1)")" "$cli11/"
  fi
  emcmake cmake -S "$root/app/web" -B "$root/build/web-build" -DCMAKE_BUILD_TYPE=Release \
    -DTESSARY_WEB_PREFIX="$cache/prefix" -DTESSARY_JSON_INCLUDE="$nlohmann" -DTESSARY_CLI11_INCLUDE="$cli11" \
    -DCMAKE_CXX_COMPILER_LAUNCHER="$(command -v ccache || true)" >/dev/null
  cmake --build "$root/build/web-build" -j "$jobs"
  rm -rf "$root/build/web"
  mkdir -p "$root/build/web/icons"
  cp "$root/build/web-build/tessary.js" "$root/build/web-build/tessary.wasm" "$root/build/web-build/tessary.data" \
    "$root/build/web/"
  [ -f "$root/build/web-build/tessary.worker.js" ] && cp "$root/build/web-build/tessary.worker.js" "$root/build/web/"
  cp "$root/app/web/site/"* "$root/build/web/"
  for size in 192 512; do
    src="$root/packaging/icons/hicolor/${size}x${size}/apps/tessary.png"
    [ -f "$src" ] || src="$root/packaging/icons/hicolor/512x512/apps/tessary.png"
    cp "$src" "$root/build/web/icons/tessary-$size.png"
  done
  # The offline copy is keyed by the build, so a new build replaces the old one in the cache.
  local stamp
  stamp="$(cat "$root"/build/web/tessary.{js,wasm,data} | sha256sum | cut -c1-16)"
  sed -i "s/@BUILD@/$stamp/" "$root/build/web/service-worker.js"
  echo "web: site written to build/web ($(du -sh "$root/build/web" | cut -f1))"
}

case "$command" in
  build)
    install_packages
    build_libraries
    build_game
    ;;
  libs)
    install_packages
    build_libraries
    ;;
  serve)
    exec node "$root/app/web/serve.mjs" "$root/build/web" "${TESSARY_WEB_PORT:-8080}"
    ;;
  test)
    cd "$root/tests/web"
    [ -d node_modules/puppeteer-core ] || npm ci --no-audit --no-fund
    exec node --test
    ;;
  measure)
    cd "$root/tests/web"
    [ -d node_modules/puppeteer-core ] || npm ci --no-audit --no-fund
    exec node measure.mjs
    ;;
  *)
    echo "web.sh: unknown command '$command' (build, libs, serve, test, measure)" >&2
    exit 2
    ;;
esac
