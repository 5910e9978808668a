#!/usr/bin/env bash
# Sets up, builds and runs every test. With "sanitize" it does so under ASan + UBSan.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
flavour="${1:-release}"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$flavour"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export SDL_AUDIODRIVER=dummy
export SDL_VIDEODRIVER=dummy
cd "$root/build/$flavour"
ctest --output-on-failure -j "$(nproc)"
