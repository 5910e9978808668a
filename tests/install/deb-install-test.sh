#!/usr/bin/env bash
# Builds the Debian packages once (tessary and tessary-tools, from a build configured with the
# distribution's layout: layout-build.sh), checks them with lintian (no error, no warning), unpacks
# them into a scratch root and plays the installed game from there: the packages must carry the
# game, every tool, the data, the desktop entry, the metainfo, the icons and the manual pages,
# depend on runtime libraries only, and the installed game must find its data by itself, play a
# script that takes a screenshot and three levels by itself (--autoplay 3), and the installed
# level tool must pass every shipped level.
#   deb-install-test.sh BUILD_DIR [CPACK]
set -euo pipefail
build="$(cd "${1:?usage: deb-install-test.sh BUILD_DIR [CPACK]}" && pwd)"
cpack="${2:-cpack}"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/tessary-deb.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
app=io.github.tessary.Tessary

for tool in "$cpack" dpkg-deb lintian; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
done

# The packages.
(cd "$build" && "$cpack" -G DEB -B "$scratch/package" >"$scratch/cpack.log" 2>&1) || {
  cat "$scratch/cpack.log" >&2
  echo "FAIL: cpack could not build the packages" >&2
  exit 1
}
# (sed reads to the end: a `head` that stops early would kill the writer with SIGPIPE, which
# pipefail turns into a silent exit.)
deb="$(find "$scratch/package" -maxdepth 1 -name 'tessary_*.deb' | sed -n 1p)"
tools_deb="$(find "$scratch/package" -maxdepth 1 -name 'tessary-tools_*.deb' | sed -n 1p)"
[ -n "$deb" ] && [ -n "$tools_deb" ] || { echo "FAIL: cpack wrote no tessary_*.deb and tessary-tools_*.deb" >&2; exit 1; }
for package in "$deb" "$tools_deb"; do
  echo "package: $(basename "$package") ($(du -h "$package" | cut -f1))"
done

# What a distribution's review runs first. An override needs a written reason beside it.
lintian --tag-display-limit 0 "$deb" "$tools_deb" >"$scratch/lintian.log" 2>&1 || true
cat "$scratch/lintian.log"
if grep -Eq '^[EW]: ' "$scratch/lintian.log"; then
  fail "lintian reports $(grep -c '^E: ' "$scratch/lintian.log") error(s) and $(grep -c '^W: ' "$scratch/lintian.log") warning(s)"
fi

depends="$(dpkg-deb -f "$deb" Depends)"
recommends="$(dpkg-deb -f "$deb" Recommends)"
echo "Depends: $depends"
echo "Recommends: $recommends"
# What the game links comes from dpkg-shlibdeps, with the lowest version that serves.
for lib in libsdl2-2[.]0-0 libsdl2-ttf-2[.]0-0 libc6 "libstdc[+][+]6"; do
  grep -Eq "(^|, )$lib \\(>= [0-9]" <<<"$depends" || fail "Depends lacks a versioned $lib"
done
# What it opens on first use is only recommended: the game plays without it.
for lib in libsdl2-mixer-2.0-0 libsdl2-image-2.0-0 libcurl4; do
  grep -Eq "(^|, )$lib( |,|$)" <<<"$recommends" || fail "Recommends lacks $lib"
  if grep -Eq "(^|, )$lib( |,|$)" <<<"$depends"; then
    fail "Depends names $lib, which the game opens only on first use"
  fi
done
if grep -q -- '-dev' <<<"$depends, $recommends"; then
  fail "the game's relations name a build-time package: $depends; $recommends"
fi
tools_depends="$(dpkg-deb -f "$tools_deb" Depends)"
grep -Eq "(^|, )tessary \\(= $(dpkg-deb -f "$deb" Version)\\)" <<<"$tools_depends" ||
  fail "tessary-tools does not depend on this very tessary: $tools_depends"

# The scratch root.
root="$scratch/root"
dpkg-deb -x "$deb" "$root"
dpkg-deb -x "$tools_deb" "$root"
bin="$root/usr/games"
data="$root/usr/share/games/tessary/assets"
expected=(usr/games/tessary usr/share/games/tessary/assets/catalogue.json
  usr/share/applications/$app.desktop usr/share/metainfo/$app.metainfo.xml
  usr/share/doc/tessary/copyright usr/share/doc/tessary/changelog.Debian.gz
  usr/share/doc/tessary-tools/copyright usr/share/doc/tessary-tools/changelog.Debian.gz)
for size in 16 24 32 48 64 128 256 512; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$app.png")
done
for tool in "$build"/tessary-*; do
  [ -x "$tool" ] && [ -f "$tool" ] && expected+=("usr/games/$(basename "$tool")" "usr/share/man/man6/$(basename "$tool").6.gz")
done
expected+=(usr/share/man/man6/tessary.6.gz)
for file in "${expected[@]}"; do
  [ -e "$root/$file" ] || [ -L "$root/$file" ] || fail "the packages have no /$file"
done
if [ -d "$root/usr/bin" ] || [ -d "$root/usr/share/tessary" ]; then
  fail "the packages still use /usr/bin or /usr/share/tessary"
fi
# The tools are in their own package, not the game's.
if grep -q 'usr/games/tessary-' <<<"$(dpkg-deb -c "$deb")"; then
  fail "the game's package carries the tools"
fi

# The font: the packaged copy is a relative link to fonts-quicksand's, which the game depends on.
font="$data/fonts/Quicksand-Bold.ttf"
if [ -L "$font" ]; then
  target="$(readlink "$font")"
  case "$target" in /*) fail "the font link $target is absolute" ;; esac
  grep -Eq "(^|, )fonts-quicksand( |,|$)" <<<"$depends" || fail "the font is a link, and Depends lacks fonts-quicksand"
  # In the scratch root the dependency is the machine's own copy.
  [ -f /usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf ] || {
    echo "FAIL: fonts-quicksand is not installed here, so the scratch root cannot follow the font link" >&2
    exit 1
  }
  mkdir -p "$root/usr/share/fonts/truetype"
  ln -s /usr/share/fonts/truetype/quicksand "$root/usr/share/fonts/truetype/quicksand"
fi
[ -f "$font" ] || fail "the font $font cannot be opened"

if grep -q '^Exec=tessary$' "$root/usr/share/applications/$app.desktop" &&
  grep -q "^Icon=$app\$" "$root/usr/share/applications/$app.desktop"; then :; else
  fail "the desktop entry does not start tessary with its icon"
fi
# Every icon is a PNG of the size its folder says (the IHDR width and height, big-endian).
for size in 16 24 32 48 64 128 256 512; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$app.png"
  [ -f "$png" ] || continue
  header="$(od -An -tx1 -N24 "$png" | tr -d ' \n')"
  [ "${header:0:16}" = "89504e470d0a1a0a" ] || { fail "$png is not a PNG"; continue; }
  width=$((16#${header:32:8}))
  height=$((16#${header:40:8}))
  [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "$png is ${width}x${height}, not ${size}x${size}"
done
[ "$failures" -eq 0 ] || { echo "$failures problem(s) with the package" >&2; exit 1; }

# The installed game, with no --assets.
grep -q '^tessary [0-9]' <<<"$("$bin/tessary" --version)" || fail "tessary --version prints no version"
datadir="$scratch/data"
mkdir -p "$datadir"
shot="$scratch/home.png"
cat >"$scratch/play.txt" <<SCRIPT
frames 5
screenshot $shot
quit
SCRIPT
if ! "$bin/tessary" --headless --data-dir "$datadir" --script "$scratch/play.txt" >"$scratch/play.log" 2>&1; then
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
if grep -q -- '--autoplay' <<<"$("$bin/tessary" --help)"; then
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

# The installed level tool passes every shipped level (each parses and has one solution).
levels=()
while IFS= read -r file; do levels+=("$file"); done < <(find "$data/levels" -type f -name '*.txt' | sort)
[ "${#levels[@]}" -gt 0 ] || fail "the package ships no levels under $data/levels"
if ! "$bin/tessary-levels" check --json --quiet "${levels[@]}" >"$scratch/check.json" 2>"$scratch/check.log"; then
  tail -n 20 "$scratch/check.json" "$scratch/check.log" >&2
  fail "the installed tessary-levels check refused a shipped level"
fi
# The machine-readable verdict: every shipped file ok, each with exactly one solution.
if ! python3 - "$scratch/check.json" "${#levels[@]}" <<'PY'
import json, sys
report = json.load(open(sys.argv[1]))
files = report["files"]
bad = [f["file"] for f in files if not f["ok"] or f["solutions"] != 1]
assert len(files) == int(sys.argv[2]), f"{len(files)} files reported, {sys.argv[2]} checked"
assert not bad, f"not ok: {bad[:5]}"
print(f"check --json: {report['summary']['ok']} of {report['summary']['files']} shipped levels ok, one solution each")
PY
then
  fail "the installed tessary-levels check --json did not pass every shipped level"
fi

# The data it used was the installed one, not the source tree's: without the installed font it
# must refuse to start and name the installed path.
rm "$font"
set +e
"$bin/tessary" --headless --data-dir "$datadir" --script "$scratch/play.txt" >"$scratch/nofont.log" 2>&1
status=$?
set -e
if [ "$status" -ne 2 ] || ! grep -qF "$font" "$scratch/nofont.log"; then
  cat "$scratch/nofont.log" >&2
  fail "the installed game did not look for its data in the installed tree (status $status)"
fi

[ "$failures" -eq 0 ] || { echo "$failures problem(s) with the installed game" >&2; exit 1; }
echo "the packages are lintian-clean, install and play from a scratch root"
