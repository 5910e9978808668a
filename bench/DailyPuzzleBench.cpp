// How long making the day's puzzle takes (cut, unique check, retries), which the player waits
// for when PLAY is pressed on the daily screen. Run a Release build:
//   tessary_bench --benchmark_filter=DailyPuzzle
#include <benchmark/benchmark.h>

#include "puzzle/DailyPuzzle.h"

namespace {

using namespace Tovrek::Tessary;

// One day of each grid, from a fixed start day.
void BM_DailyPuzzleOneDay(benchmark::State& state) {
  const int day = *DailyPuzzle::ParseDate("2026-12-24") + static_cast<int>(state.range(0));
  for (auto _ : state) {
    const PuzzleGenerator::Result made = DailyPuzzle::Generate(day);
    benchmark::DoNotOptimize(made.text.data());
    state.counters["tries"] = made.tries;
    state.counters["ok"] = made.ok ? 1 : 0;
  }
}
BENCHMARK(BM_DailyPuzzleOneDay)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// A year of days one after another: the slowest of them is what a player may meet.
void BM_DailyPuzzleAYear(benchmark::State& state) {
  const int first = *DailyPuzzle::ParseDate("2027-01-01");
  for (auto _ : state) {
    int failed = 0;
    for (int day = first; day < first + 365; ++day) {
      failed += DailyPuzzle::Generate(day).ok ? 0 : 1;
    }
    state.counters["failed"] = failed;
  }
}
BENCHMARK(BM_DailyPuzzleAYear)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
