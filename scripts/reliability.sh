#!/usr/bin/env bash
# The long reliability runs, each printing its figures:
#   fuzz    every libFuzzer target for FUZZ_RUNS executions (default 1000000) from its seed corpus
#   trials  TESSARY_KILL_TRIALS SIGKILL trials (default 1000), the failing writes, the damaged saves,
#           and the real game: TESSARY_LEVEL_KILL_TRIALS kills after a completed level (default a
#           tenth of the kill trials; each starts the game, about a second), the quit signals, a
#           second copy on one folder, a folder that cannot be written
#   tsan    the main-thread queue and the local ad network under ThreadSanitizer
#   soak    --autoplay 1, a pause and a full restart, over SOAK_LEVELS levels (default: all) under ASan + LSan
#   valgrind the same soak for VALGRIND_LEVELS levels (default 3) under valgrind memcheck
# With no argument it runs them all. Builds go to folders named for what they hold (unless
# RELIABILITY_TREE / SOAK_TREE name trees already built, below): build/fuzz (the
# fuzzers), build/reliability (the reliability tests and the plain game), build/tsan,
# build/soak-asan (the game under ASan for the soak).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${JOBS:-8}"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# CI has built build/release and build/sanitize already, with the flags the trials and the soak
# need; RELIABILITY_TREE=release and SOAK_TREE=sanitize point those runs at them (the trees are
# taken as they are configured) instead of building every library twice more.
reliability_tree="${RELIABILITY_TREE:-reliability}"
soak_tree="${SOAK_TREE:-soak-asan}"

build() {  # build DIR TARGET... -- CMAKE_ARGS...
  local dir="$1"; shift
  local targets=()
  while [ "$1" != "--" ]; do targets+=("$1"); shift; done
  shift
  if [ "$dir" != "${RELIABILITY_TREE:-}" ] && [ "$dir" != "${SOAK_TREE:-}" ]; then
    cmake -S "$root" -B "$root/build/$dir" -DTESSARY_BENCHMARKS=OFF "$@" >/dev/null
  fi
  for target in "${targets[@]}"; do
    cmake --build "$root/build/$dir" -j "$jobs" --target "$target" >/dev/null
  done
}

run_fuzz() {
  local runs="${FUZZ_RUNS:-1000000}" seconds="${FUZZ_SECONDS:-0}"
  local targets=()
  for dir in "$root"/fuzz/*/; do targets+=("fuzz_$(basename "$dir")"); done
  build fuzz "${targets[@]}" -- -DCMAKE_CXX_COMPILER="${FUZZ_CXX:-clang++-14}" -DTESSARY_FUZZ=ON -DTESSARY_TESTS=OFF
  local status=0
  for dir in "$root"/fuzz/*/; do
    local name work log
    name="$(basename "$dir")"
    work="$(mktemp -d)"
    log="$root/build/fuzz/fuzz_$name.log"
    cp "$dir"/corpus/* "$work"/ 2>/dev/null || true
    local limit=(-runs="$runs")
    [ "$seconds" != 0 ] && limit=(-max_total_time="$seconds")
    if ASAN_OPTIONS="halt_on_error=1:detect_leaks=1" "$root/build/fuzz/fuzz_$name" "${limit[@]}" \
         -max_len=65536 -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
         -artifact_prefix="$root/build/fuzz/crash-$name-" "$work" >"$log" 2>&1; then
      echo "fuzz $name: $(grep -m1 'stat::number_of_executed_units' "$log" | awk '{print $2}') executions, 0 crashes"
    else
      echo "fuzz $name: FAILED, see $log"; status=1
    fi
    rm -rf "$work"
  done
  return $status
}

run_trials() {
  build "$reliability_tree" tests_reliability --
  local kills="${TESSARY_KILL_TRIALS:-1000}"
  local levelKills="${TESSARY_LEVEL_KILL_TRIALS:-$((kills / 10 > 3 ? kills / 10 : 3))}"
  TESSARY_KILL_TRIALS="$kills" TESSARY_LEVEL_KILL_TRIALS="$levelKills" "$root/build/$reliability_tree/tests_reliability" \
    --gtest_filter='SaveReliabilityTest.*:LiveGameSaveTest.*' | grep -E '^\[ figures|^\[  (PASSED|FAILED)'
}

run_tsan() {
  build tsan tests_reliability -- -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread
  local log="$root/build/tsan/tsan.log"
  TSAN_OPTIONS="halt_on_error=0:second_deadlock_stack=1" "$root/build/tsan/tests_reliability" \
    --gtest_filter='ThreadReliabilityTest.*' --gtest_repeat="${TSAN_REPEAT:-20}" >"$log" 2>&1 || true
  local reports passed
  reports="$(grep -c 'WARNING: ThreadSanitizer' "$log" || true)"
  passed="$(grep -c '^\[  PASSED  \]' "$log" || true)"
  echo "tsan: ${TSAN_REPEAT:-20} repeats, $passed passed, $reports ThreadSanitizer reports (log $log)"
  [ "$reports" = 0 ] && [ "$passed" = "${TSAN_REPEAT:-20}" ]
}

# Levels completed so far, read from a save file.
progress() {
  "$root/build/$reliability_tree/tessary-save" decode "$1" 2>/dev/null |
    python3 -c 'import json,sys; d=json.load(sys.stdin); print(sum(e["last_completed_level"]+1 for e in d["game"]["last_completed"]))' 2>/dev/null ||
    echo 0
}

soak() {  # soak LEVELS RUNNER... : one process per level, each starting from the last one's save
  local levels="$1"; shift
  local data; data="$(mktemp -d)"
  local script="$data/pause.txt"
  printf 'pause\nwait 0.2\nresume\nautoplay 1\npause\nwait 0.2\nresume\nquit\n' >"$script"
  local played=0 lost=0 leaks=0 failed=0
  for ((i = 1; i <= levels; i++)); do
    local before after log="$data/run-$i.log"
    before="$(progress "$data/save.txt")"
    if ! timeout "${SOAK_TIMEOUT:-600}" "$@" --headless --data-dir "$data" --script "$script" >"$log" 2>&1; then
      failed=$((failed + 1))
      grep -qE 'LeakSanitizer|definitely lost: [1-9]' "$log" && leaks=$((leaks + 1))
      echo "soak: level $i: the run failed, see $log"
    fi
    grep -q 'autoplay: 1 levels completed, 0 failed' "$log" || { echo "soak: level $i did not complete"; failed=$((failed + 1)); }
    after="$(progress "$data/save.txt")"
    [ "$after" = $((before + 1)) ] || { lost=$((lost + 1)); echo "soak: level $i: progress $before -> $after"; }
    played=$((played + 1))
    [ "$failed" -gt 0 ] && break
  done
  echo "soak ($(basename "$1")): $played levels played, progress $(progress "$data/save.txt"), $lost progress lost, $leaks leaking runs, $failed failed runs (data $data)"
  [ "$lost" = 0 ] && [ "$leaks" = 0 ] && [ "$failed" = 0 ]
}

run_soak() {
  build "$soak_tree" tessary -- -DTESSARY_SANITIZE=ON
  build "$reliability_tree" tessary-save --
  local total
  total="$(python3 -c 'import json,sys; print(sum(len(p["levels"]) for b in json.load(open(sys.argv[1]))["bundles"] for p in b["packs"]))' "$root/assets/catalogue.json")"
  soak "${SOAK_LEVELS:-$total}" "$root/build/$soak_tree/tessary"
}

run_valgrind() {
  build "$reliability_tree" tessary tessary-save --
  soak "${VALGRIND_LEVELS:-3}" valgrind --error-exitcode=9 --leak-check=full --errors-for-leak-kinds=definite \
    "$root/build/$reliability_tree/tessary"
}

what="${1:-all}"
case "$what" in
  fuzz) run_fuzz ;;
  trials) run_trials ;;
  tsan) run_tsan ;;
  soak) run_soak ;;
  valgrind) run_valgrind ;;
  all) run_fuzz; run_trials; run_tsan; run_soak; run_valgrind ;;
  *) echo "usage: $0 [fuzz|trials|tsan|soak|valgrind|all]" >&2; exit 2 ;;
esac
