#!/usr/bin/env bash
# Copies the source tree (without build folders or git) into LAYOUT/source and builds the game and
# its tools there, configured as a distribution installs them: executables in games/, data in
# share/games/, and with no test or benchmark library (as scripts/play.sh builds). The copy keeps
# every file's time, so a second run rebuilds only what changed.
#   layout-build.sh SOURCE_DIR LAYOUT_DIR [COMPILER_LAUNCHER]
set -euo pipefail
src="$(cd "${1:?usage: layout-build.sh SOURCE_DIR LAYOUT_DIR [COMPILER_LAUNCHER]}" && pwd)"
layout="${2:?usage: layout-build.sh SOURCE_DIR LAYOUT_DIR [COMPILER_LAUNCHER]}"
launcher="${3:-}"
mkdir -p "$layout"
layout="$(cd "$layout" && pwd)"
case "$src/" in
  "$layout/source/"*) echo "layout-build.sh: $layout/source would hold the source tree itself" >&2; exit 2 ;;
esac

rm -rf "$layout/source"
mkdir -p "$layout/source"
tar -C "$src" --exclude=./build --exclude=./.git --exclude=./out --exclude=./tests/web/node_modules -cf - . |
  tar -C "$layout/source" -xf -

args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARY_TESTS=OFF -DTESSARY_BENCHMARKS=OFF
  -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)
[ -n "$launcher" ] && args+=(-DCMAKE_CXX_COMPILER_LAUNCHER="$launcher")
cmake -S "$layout/source" -B "$layout/build" "${args[@]}" >"$layout/configure.log" 2>&1 || {
  cat "$layout/configure.log" >&2
  echo "FAIL: the games layout does not configure" >&2
  exit 1
}
targets=(tessary)
for main in "$layout"/source/tools/*/Main.cpp; do
  targets+=("tessary-$(basename "$(dirname "$main")")")
done
cmake --build "$layout/build" -j 4 --target "${targets[@]}" >"$layout/build.log" 2>&1 || {
  tail -n 40 "$layout/build.log" >&2
  echo "FAIL: the games layout does not build" >&2
  exit 1
}
echo "built ${targets[*]} in $layout/build (games/, share/games/)"
