#!/usr/bin/env bash
# Sets up, builds and runs the game in a window. Extra arguments go to the game,
# for example: scripts/play.sh --window 720x1280
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" release
exec "$root/build/release/tessary" --assets "$root/assets" "$@"
