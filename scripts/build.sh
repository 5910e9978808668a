#!/usr/bin/env bash
# Configures and builds one flavour of the game into build/<flavour>.
#   scripts/build.sh            release build with debug info (build/release)
#   scripts/build.sh sanitize   AddressSanitizer + UndefinedBehaviorSanitizer (build/sanitize)
#   scripts/build.sh play       the game alone, without tests or benchmarks (build/play)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
flavour="${1:-release}"
jobs="$(nproc)"

case "$flavour" in
  release)  args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  debug)    args=(-DCMAKE_BUILD_TYPE=Debug) ;;
  sanitize) args=(-DCMAKE_BUILD_TYPE=Debug -DTESSARY_SANITIZE=ON -DTESSARY_BENCHMARKS=OFF) ;;
  play) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARY_TESTS=OFF -DTESSARY_BENCHMARKS=OFF) ;;
  *) echo "build.sh: unknown flavour '$flavour' (release, debug, sanitize, play)" >&2; exit 2 ;;
esac
targets=()
[ "$flavour" = play ] && targets=(--target tessary)

cmake -S "$root" -B "$root/build/$flavour" "${args[@]}" >/dev/null
cmake --build "$root/build/$flavour" -j "$jobs" "${targets[@]}"
