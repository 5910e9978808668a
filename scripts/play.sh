#!/usr/bin/env bash
# Sets up, builds and runs the game in a window, with only what playing needs (no test, benchmark
# or fuzzing packages; scripts/test.sh installs those). Extra arguments go to the game,
# for example: scripts/play.sh --window 720x1280
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" play
"$root/scripts/build.sh" play
exec "$root/build/play/tessary" --assets "$root/assets" "$@"
