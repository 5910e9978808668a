#!/usr/bin/env bash
# The game in a real window on a private X server: minimising the window writes the save,
# bringing it back lets the game play on, and closing the window quits with the save written.
# Exits 77 (skipped) only when Xvfb is not installed.
#   window-save-test.sh TESSARY XWINDOW_TOOL
set -euo pipefail
game="${1:?usage: window-save-test.sh TESSARY XWINDOW_TOOL}"
tool="${2:?usage: window-save-test.sh TESSARY XWINDOW_TOOL}"
if ! command -v Xvfb >/dev/null; then
  echo "SKIP: Xvfb is not installed (apt-get install xvfb)"
  exit 77
fi
scratch="$(mktemp -d "${TMPDIR:-/tmp}/tessary-window.XXXXXX")"
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$scratch/game.log" ] && sed 's/^/  game: /' "$scratch/game.log" >&2; exit 1; }

# Xvfb picks a free display and writes its number once it accepts clients.
exec 3>"$scratch/display"
Xvfb -displayfd 3 -screen 0 1024x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
  [ -s "$scratch/display" ] && break
  sleep 0.1
done
[ -s "$scratch/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$scratch/display")"
# The window for real (the test runner points SDL at its invisible driver), without sound.
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
# The system's X11 and OpenGL libraries keep a few blocks at exit that are not the game's.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

data="$scratch/data"
save="$data/save.txt"
"$game" --data-dir "$data" --window 270x480 >"$scratch/game.log" 2>&1 &
game_pid=$!
"$tool" wait Tessary || fail "the game opened no window"
sleep 0.5
[ ! -e "$save" ] || rm -f "$save"

wait_for_save() {
  for _ in $(seq 50); do
    [ -s "$save" ] && return 0
    kill -0 "$game_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

"$tool" unmap Tessary || fail "cannot minimise the window"
wait_for_save || fail "minimising the window wrote no save"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended when minimised"
"$tool" map Tessary || fail "cannot bring the window back"
sleep 0.5
kill -0 "$game_pid" 2>/dev/null || fail "the game ended when the window came back"

rm -f "$save"
"$tool" close Tessary || fail "cannot close the window"
status=0
for _ in $(seq 100); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$game_pid" 2>/dev/null; then
  fail "closing the window did not end the game"
fi
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "the game exited with status $status after the window was closed"
[ -s "$save" ] || fail "closing the window wrote no save"
echo "minimising and closing the window both write the save"
