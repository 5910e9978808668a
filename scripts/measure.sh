#!/usr/bin/env bash
# Re-measures every whole-process figure of docs/PERFORMANCE.md on this machine:
#   cold start to the first drawn frame of the home screen, headless and windowed (Xvfb), against
#   the bare SDL2 floor programs; peak resident memory (first frame, and after playing 20 levels);
#   instructions per frame while playing (callgrind; does not drift with machine load).
# Needs a Release build with the floor programs (cmake/Bench.cmake), hyperfine, Xvfb, valgrind.
#   scripts/measure.sh [BUILD_DIR]      (default build/perf, a Release build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/perf}
game="$build/tessary"
floor_headless="$build/bench-floor-headless"
floor_windowed="$build/bench-floor-windowed"
for tool in hyperfine Xvfb valgrind callgrind_annotate /usr/bin/time; do
  command -v "$tool" > /dev/null || { echo "measure: $tool is missing" >&2; exit 2; }
done
for program in "$game" "$floor_headless" "$floor_windowed"; do
  [[ -x $program ]] || { echo "measure: $program is missing; build $build first" >&2; exit 2; }
done

work=$(mktemp -d /tmp/tessary-measure.XXXXXX)
xvfb_pid=""
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
printf 'quit\n' > "$work/quit.txt"  # the driver quits right after the first drawn frame
export SDL_AUDIODRIVER=dummy
echo "machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), load $(cut -d' ' -f1-3 /proc/loadavg)"

section() { printf '\n== %s\n' "$1"; }

# Each run starts from an empty data folder, as a first start does.
section "cold start to the first drawn frame, headless (hyperfine)"
hyperfine -N --warmup 3 --runs 30 --export-markdown "$work/headless.md" \
  --prepare "rm -rf $work/data" \
  -n floor "$floor_headless" \
  -n game "$game --headless --data-dir $work/data --script $work/quit.txt" > /dev/null
cat "$work/headless.md"

# One virtual display for all windowed runs, so that no figure includes the display's own start.
display=:$((100 + RANDOM % 800))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
xvfb_pid=$!
sleep 1
section "cold start to the first presented frame, windowed under Xvfb $display (hyperfine)"
DISPLAY=$display hyperfine -N --warmup 3 --runs 20 --export-markdown "$work/windowed.md" \
  --prepare "rm -rf $work/data" \
  -n floor "$floor_windowed" \
  -n game "$game --data-dir $work/data --script $work/quit.txt" > /dev/null
cat "$work/windowed.md"

peak() {  # peak resident set of a command, in MB
  rm -rf "$work/data"
  /usr/bin/time -f '%M' -o "$work/rss" "$@" > /dev/null 2>&1 || true
  awk '{printf "%.1f MB\n", $1 / 1024}' "$work/rss"
}
section "peak resident memory (/usr/bin/time -v)"
echo "floor headless:                     $(peak "$floor_headless")"
echo "game headless, first frame:         $(peak "$game" --headless --data-dir "$work/data" --script "$work/quit.txt")"
echo "game headless, after 20 levels:     $(peak "$game" --headless --data-dir "$work/data" --autoplay 20)"
echo "floor windowed:                     $(DISPLAY=$display peak "$floor_windowed")"
echo "game windowed, first frame:         $(DISPLAY=$display peak "$game" --data-dir "$work/data" --script "$work/quit.txt")"
echo "game windowed, after 20 levels:     $(DISPLAY=$display peak "$game" --data-dir "$work/data" --autoplay 20)"

# What a cold start loads and runs: the shared objects of the game and the floor (ldd), and the
# instructions of one headless cold start (callgrind), split into the dynamic loader, building
# the scene and drawing the first frame.
section "shared objects at start (ldd) and cold start instructions, headless (callgrind)"
echo "shared objects: game $(ldd "$game" | wc -l), floor $(ldd "$floor_headless" | wc -l)"
rm -rf "$work/data"
valgrind --tool=callgrind --callgrind-out-file="$work/cg.start" "$game" --headless --data-dir "$work/data" \
  --script "$work/quit.txt" > /dev/null 2>&1
valgrind --tool=callgrind --callgrind-out-file="$work/cg.floor" "$floor_headless" > /dev/null 2>&1
callgrind_annotate --inclusive=yes "$work/cg.start" 2> /dev/null | awk '
  function millions(text) { gsub(",", "", text); return sprintf("%.1f M", text / 1e6) }
  /PROGRAM TOTALS/ { total = millions($1) }
  / [^ ]*:_dl_start / { loader = millions($1) }
  /GameScene::Build\(/ { scene = millions($1) }
  /HeadlessPlatform::DrawFrame\(/ && !frame { frame = millions($1) }
  END { printf "game: %s in all; loader %s, building the scene %s, drawing the first frame %s\n", total, loader, scene, frame }'
callgrind_annotate --inclusive=yes "$work/cg.floor" 2> /dev/null | awk '
  function millions(text) { gsub(",", "", text); return sprintf("%.1f M", text / 1e6) }
  /PROGRAM TOTALS/ { total = millions($1) }
  / [^ ]*:_dl_start / { loader = millions($1) }
  END { printf "floor: %s in all; loader %s\n", total, loader }'

# Instructions per frame while a level is played (the game screen, a piece under the finger most
# frames): the difference between playing two levels and one, over the difference in frames.
section "instructions per frame while playing, headless 540x960 (callgrind)"
count() {  # total instructions and RunFrame calls of one autoplay run
  rm -rf "$work/data"
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.$1" "$game" --headless --data-dir "$work/data" \
    --autoplay "$1" > /dev/null 2>&1
  local total frames
  total=$(callgrind_annotate "$work/cg.$1" 2> /dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
  # Calls into Scene::RunFrame, summed over the call records of the raw callgrind file.
  frames=$(awk '
    /^c?fn=\([0-9]+\) .*Tovrek::Engine::Scene::RunFrame\(float\)/ { match($0, /\([0-9]+\)/); ids[substr($0, RSTART, RLENGTH)] = 1 }
    /^cfn=\([0-9]+\)/ { match($0, /\([0-9]+\)/); pending = (substr($0, RSTART, RLENGTH) in ids); next }
    /^calls=/ { if (pending) { split(substr($0, 7), parts, " "); n += parts[1] } pending = 0 }
    END { print n + 0 }' "$work/cg.$1")
  echo "$total $frames"
}
read -r ir1 frames1 < <(count 1)
read -r ir2 frames2 < <(count 2)
echo "1 level: $ir1 instructions, $frames1 frames; 2 levels: $ir2 instructions, $frames2 frames"
awk -v a="$ir1" -v b="$ir2" -v fa="$frames1" -v fb="$frames2" \
  'BEGIN {printf "instructions per frame: %.1f million\n", (b - a) / (fb - fa) / 1e6}'
