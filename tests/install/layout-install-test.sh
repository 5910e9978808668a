#!/usr/bin/env bash
# Installs the games-layout build (layout-build.sh) into a scratch prefix, moves the copied source
# tree's assets aside, and plays from the install: the game and every tool must find the
# installed data by themselves, from where the executables are, and keep finding it when the
# whole install is moved to another prefix.
#   layout-install-test.sh LAYOUT_DIR
set -euo pipefail
layout="$(cd "${1:?usage: layout-install-test.sh LAYOUT_DIR}" && pwd)"
build="$layout/build"
source_assets="$layout/source/assets"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/tessary-layout.XXXXXX")"
restore() {
  [ -d "$source_assets.aside" ] && mv "$source_assets.aside" "$source_assets"
  rm -rf "$scratch"
}
trap restore EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 || {
  cat "$scratch/install.log" >&2
  echo "FAIL: cmake --install failed" >&2
  exit 1
}
for file in games/tessary games/tessary-levels games/tessary-level-render games/tessary-save games/tessary-sounds \
  share/games/tessary/assets/catalogue.json share/games/tessary/assets/fonts/Quicksand-Bold.ttf \
  share/applications/io.github.tessary.Tessary.desktop share/metainfo/io.github.tessary.Tessary.metainfo.xml \
  share/icons/hicolor/64x64/apps/io.github.tessary.Tessary.png share/man/man6/tessary.6.gz \
  share/doc/tessary/copyright share/doc/tessary/LICENSE; do
  [ -e "$prefix/$file" ] || fail "the install has no $file"
done
[ "$failures" -eq 0 ] || exit 1

# From here on no source tree has any assets.
mv "$source_assets" "$source_assets.aside"

play() {  # play PREFIX LABEL: three levels by the game itself
  local out="$scratch/autoplay-$2"
  if ! timeout 240 "$1/games/tessary" --headless --data-dir "$scratch/data-$2" --autoplay 3 >"$out.out" 2>"$out.err"; then
    tail -n 20 "$out.out" "$out.err" >&2
    fail "the $2 game did not play three levels"
  elif ! grep -q '^autoplay: 3 levels completed, 0 failed' "$out.out"; then
    cat "$out.out" >&2
    fail "the $2 game's autoplay did not report three levels completed"
  fi
}
play "$prefix" installed
bin="$prefix/games"

# The level tool checks the installed catalogue by default, and draws with the installed font.
"$bin/tessary-levels" catalogue >"$scratch/catalogue.log" 2>&1 || {
  cat "$scratch/catalogue.log" >&2
  fail "tessary-levels catalogue did not find the installed catalogue"
}
# (sed reads to the end: a `head` that stops early kills sort with SIGPIPE, and pipefail then ends
# the script without a word.)
level="$(find "$prefix/share/games/tessary/assets/levels" -type f -name '*.txt' | sort | sed -n 1p)"
"$bin/tessary-levels" render "$level" "$scratch/level.png" --size 270x480 >"$scratch/render.log" 2>&1 &&
  [ -s "$scratch/level.png" ] || {
  cat "$scratch/render.log" >&2
  fail "tessary-levels render could not draw $level from the install"
}

# The save tool takes the save key from the installed settings: a round trip keeps the text.
echo '{"coins":123}' >"$scratch/save.json"
if "$bin/tessary-save" encode "$scratch/save.json" "$scratch/save.txt" >"$scratch/save.log" 2>&1 &&
  "$bin/tessary-save" decode "$scratch/save.txt" >"$scratch/decoded.json" 2>>"$scratch/save.log"; then
  grep -q '"coins": *123' "$scratch/decoded.json" || fail "tessary-save's round trip lost the coins: $(cat "$scratch/decoded.json")"
else
  cat "$scratch/save.log" >&2
  fail "tessary-save could not use the installed save key"
fi

# The sound tool writes only where it is told: with no folder it refuses and writes nothing.
set +e
(cd "$scratch" && "$bin/tessary-sounds" >"$scratch/sounds.log" 2>&1)
status=$?
set -e
[ "$status" -eq 2 ] || fail "tessary-sounds with no folder exited with $status, not 2"
if [ -n "$(find "$scratch" "$layout/source" -name '*.wav' -newer "$scratch/save.json")" ]; then
  fail "tessary-sounds with no folder wrote sounds: $(find "$scratch" "$layout/source" -name '*.wav' -newer "$scratch/save.json")"
fi
"$bin/tessary-sounds" "$scratch/sounds" >"$scratch/sounds.log" 2>&1 || fail "tessary-sounds could not write into a folder"
[ -s "$scratch/sounds/music.wav" ] || fail "tessary-sounds wrote no music.wav into the folder it was given"

# The install moved elsewhere still finds its data beside itself.
mv "$prefix" "$scratch/moved"
play "$scratch/moved" moved

[ "$failures" -eq 0 ] || { echo "$failures problem(s) with the games layout" >&2; exit 1; }
echo "the games layout plays and its tools work with no source tree"
