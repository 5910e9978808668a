#include <benchmark/benchmark.h>

#include "bench/BenchGame.h"

using Tovrek::Tessary::Bench::GameRun;

// Out of line so that a profiler can count the measured frames alone:
// valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*' tessary_bench --benchmark_filter=…
[[gnu::noinline]] static void MeasuredFrame(GameRun& game) { game.Frame(); }

// One whole headless frame of the home screen, the first thing a player sees: input, updates,
// layout and drawing into the offscreen surface.
static void BM_HomeScreenFrame(benchmark::State& state) {
  GameRun game({{"home", {"levels/squares_first_steps/01.txt"}, 1}}, static_cast<int>(state.range(0)),
               static_cast<int>(state.range(1)));
  if (!game.Ok()) {
    state.SkipWithError(game.error.c_str());
    return;
  }
  for (auto _ : state) {
    MeasuredFrame(game);
  }
}
BENCHMARK(BM_HomeScreenFrame)
    ->ArgNames({"w", "h"})
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMicrosecond);
