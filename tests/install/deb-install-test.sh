#!/usr/bin/env bash
# Builds the Debian package once, unpacks it into a scratch root and plays the installed game from
# there: the package must carry the game, every tool, the assets, the desktop entry and the icons,
# depend on runtime libraries only, and the installed game must find its assets by itself, play a
# script that takes a screenshot, and play three levels by itself (--autoplay 3).
#   deb-install-test.sh BUILD_DIR [CPACK]
set -euo pipefail
build="$(cd "${1:?usage: deb-install-test.sh BUILD_DIR [CPACK]}" && pwd)"
cpack="${2:-cpack}"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/tessary-deb.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

for tool in "$cpack" dpkg-deb; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done

# The package.
(cd "$build" && "$cpack" -G DEB -B "$scratch/package" >"$scratch/cpack.log" 2>&1) || {
  cat "$scratch/cpack.log" >&2
  echo "FAIL: cpack could not build the package" >&2
  exit 1
}
deb="$(find "$scratch/package" -maxdepth 1 -name 'tessary_*.deb' | head -n 1)"
[ -n "$deb" ] || { echo "FAIL: cpack wrote no tessary_*.deb" >&2; exit 1; }
echo "package: $(basename "$deb") ($(du -h "$deb" | cut -f1))"

depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for lib in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libsdl2-image-2.0-0 libcurl4; do
  grep -Eq "(^|, )$lib( |,|$)" <<<"$depends" || fail "Depends lacks $lib"
done
if grep -q -- '-dev' <<<"$depends"; then
  fail "Depends names a build-time package: $depends"
fi

# The scratch root.
root="$scratch/root"
dpkg-deb -x "$deb" "$root"
bin="$root/usr/bin"
expected=(usr/bin/tessary usr/share/tessary/assets/fonts/Quicksand-Bold.ttf usr/share/tessary/assets/catalogue.json
  usr/share/applications/tessary.desktop)
for size in 16 24 32 48 64 128 256 512; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/tessary.png")
done
for tool in "$build"/tessary-*; do
  [ -x "$tool" ] && [ -f "$tool" ] && expected+=("usr/bin/$(basename "$tool")")
done
for file in "${expected[@]}"; do
  [ -e "$root/$file" ] || fail "the package has no /$file"
done
if grep -q '^Exec=tessary$' "$root/usr/share/applications/tessary.desktop" &&
  grep -q '^Icon=tessary$' "$root/usr/share/applications/tessary.desktop"; then :; else
  fail "the desktop entry does not start tessary with its icon"
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/tessary.desktop" || fail "the desktop entry is not valid"
fi
# Every icon is a PNG of the size its folder says (the IHDR width and height, big-endian).
for size in 16 24 32 48 64 128 256 512; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/tessary.png"
  [ -f "$png" ] || continue
  header="$(od -An -tx1 -N24 "$png" | tr -d ' \n')"
  [ "${header:0:16}" = "89504e470d0a1a0a" ] || { fail "$png is not a PNG"; continue; }
  width=$((16#${header:32:8}))
  height=$((16#${header:40:8}))
  [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "$png is ${width}x${height}, not ${size}x${size}"
done
[ "$failures" -eq 0 ] || { echo "$failures problem(s) with the package" >&2; exit 1; }

# The installed game, with no --assets.
"$bin/tessary" --version | grep -q '^tessary [0-9]' || fail "tessary --version prints no version"
data="$scratch/data"
mkdir -p "$data"
shot="$scratch/home.png"
cat >"$scratch/play.txt" <<SCRIPT
frames 5
screenshot $shot
quit
SCRIPT
if ! "$bin/tessary" --headless --data-dir "$data" --script "$scratch/play.txt" >"$scratch/play.log" 2>&1; then
  cat "$scratch/play.log" >&2
  fail "the installed game did not play the script"
fi
if [ -f "$shot" ]; then
  header="$(od -An -tx1 -N24 "$shot" | tr -d ' \n')"
  [ "${header:0:16}" = "89504e470d0a1a0a" ] || fail "the screenshot is not a PNG"
  [ "$((16#${header:32:8}))x$((16#${header:40:8}))" = "540x960" ] || fail "the screenshot is not 540x960"
else
  fail "the installed game wrote no screenshot"
fi

# The game plays three levels by itself and quits; an old build without autoplay only has the
# script run above.
if "$bin/tessary" --help | grep -q -- '--autoplay'; then
  set +e
  timeout 240 "$bin/tessary" --headless --data-dir "$scratch/autoplay-data" --autoplay 3 \
    >"$scratch/autoplay.out" 2>"$scratch/autoplay.err"
  status=$?
  set -e
  if [ "$status" -ne 0 ]; then
    tail -n 20 "$scratch/autoplay.out" "$scratch/autoplay.err" >&2
    if [ "$status" -eq 124 ]; then
      fail "the installed game's autoplay of 3 levels did not end within 240 s"
    else
      fail "the installed game's autoplay of 3 levels exited with status $status"
    fi
  else
    echo "autoplay: 3 levels played by the installed game"
  fi
else
  echo "note: this tessary has no --autoplay; only the script was played"
fi

# The assets it used were the installed ones, not the source tree's: without the installed font
# it must refuse to start and name the installed path.
rm "$root/usr/share/tessary/assets/fonts/Quicksand-Bold.ttf"
set +e
"$bin/tessary" --headless --data-dir "$data" --script "$scratch/play.txt" >"$scratch/nofont.log" 2>&1
status=$?
set -e
if [ "$status" -ne 2 ] || ! grep -q "$root/usr/share/tessary/assets/fonts/Quicksand-Bold.ttf\|usr/share/tessary/assets/fonts/Quicksand-Bold.ttf" "$scratch/nofont.log"; then
  cat "$scratch/nofont.log" >&2
  fail "the installed game did not look for its assets in the installed tree (status $status)"
fi

[ "$failures" -eq 0 ] || { echo "$failures problem(s) with the installed game" >&2; exit 1; }
echo "the package installs and plays from a scratch root"
