// Solver and generator timings. Run a Release build: tessary_bench --benchmark_filter=Solver
#include <benchmark/benchmark.h>

#include "puzzle/LevelData.h"
#include "puzzle/TextAsset.h"
#include "puzzle/generator/PuzzleGenerator.h"
#include "puzzle/solver/LevelSolver.h"
#include "tests/puzzle/solver/PolyominoTiling.h"

namespace {

using namespace Tovrek::Tessary;

// Both 6 x 10 benchmarks tile the same 60 cells, exactly enough for the twelve five-cell
// pentominoes. Only the last argument of CountTilings differs, so comparing the two timings shows
// what that flag costs or saves.
void BM_SolverPentominoes6x10EveryTiling(benchmark::State& state) {
  for (auto _ : state) {
    const auto count = Testing::CountTilings(Testing::Rectangle(6, 10), Testing::Pentominoes(), false);
    benchmark::DoNotOptimize(count.raw);
    // The counters are assigned, not added up, so they report the last pass alone. Every pass gets
    // the same input.
    state.counters["raw"] = static_cast<double>(count.raw);
    state.counters["nodes"] = static_cast<double>(count.nodes);
  }
}
// Iterations(1) takes the number of passes out of the library's hands: the time shown is a single
// sample.
BENCHMARK(BM_SolverPentominoes6x10EveryTiling)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SolverPentominoes6x10ByClasses(benchmark::State& state) {
  for (auto _ : state) {
    const auto count = Testing::CountTilings(Testing::Rectangle(6, 10), Testing::Pentominoes(), true);
    benchmark::DoNotOptimize(count.raw);
    state.counters["raw"] = static_cast<double>(count.raw);
    state.counters["distinct"] = static_cast<double>(count.distinct);
  }
}
BENCHMARK(BM_SolverPentominoes6x10ByClasses)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SolverPentominoes8x8HoleEveryTiling(benchmark::State& state) {
  for (auto _ : state) {
    const auto count = Testing::CountTilings(Testing::SquareWithCentreHole(), Testing::Pentominoes(), false);
    benchmark::DoNotOptimize(count.raw);
    state.counters["raw"] = static_cast<double>(count.raw);
  }
}
BENCHMARK(BM_SolverPentominoes8x8HoleEveryTiling)->Unit(benchmark::kMillisecond)->Iterations(3);

// Same region and pieces as the run above, with the flag of CountTilings set; keep the two in step
// or their times stop being comparable.
void BM_SolverPentominoes8x8HoleByClasses(benchmark::State& state) {
  for (auto _ : state) {
    const auto count = Testing::CountTilings(Testing::SquareWithCentreHole(), Testing::Pentominoes(), true);
    benchmark::DoNotOptimize(count.raw);
    state.counters["distinct"] = static_cast<double>(count.distinct);
  }
}
BENCHMARK(BM_SolverPentominoes8x8HoleByClasses)->Unit(benchmark::kMillisecond)->Iterations(5);

// Levels like the hardest of the generated packs, one per geometry.
PuzzleGenerator::Options HardLevel(int which) {
  PuzzleGenerator::Options options;
  options.unique = true;
  options.minSize = 3;
  // The fixed seed gives BM_SolverSolveHardLevel the same request on each run.
  // BM_SolverGenerateHardLevel overwrites it.
  options.seed = 7;
  switch (which) {
    case 0:
      options.type = LevelData::LevelType::Square;
      options.rows = options.cols = 10;
      options.pieces = 18;
      options.maxSize = 9;
      options.blocks = 3;
      break;
    case 1:
      options.type = LevelData::LevelType::Triangle;
      options.rows = 8;
      // Triangles in a row overlap by half a width, so 15 columns span (15 + 1) / 2 = 8 widths,
      // matching the 8 rows.
      options.cols = 15;
      options.pieces = 22;
      options.maxSize = 8;
      options.blocks = 3;
      break;
    case 2:
      options.type = LevelData::LevelType::Hexagon;
      options.isVertHexagons = true;
      options.rows = options.cols = 9;
      options.pieces = 16;
      options.maxSize = 9;
      options.blocks = 4;
      break;
    // Reached with 3. It repeats case 2 with only the hexagons' orientation changed, so the two
    // timings differ by that alone.
    default:
      options.type = LevelData::LevelType::Hexagon;
      options.isVertHexagons = false;
      options.rows = options.cols = 9;
      options.pieces = 16;
      options.maxSize = 9;
      options.blocks = 4;
      break;
  }
  return options;
}

// Indexed by the same number as HardLevel's switch, so the order must match its cases and
// DenseRange must stay within 0 to 3.
const char* const GeometryNames[] = {"square", "triangle", "hexagon-vertical", "hexagon-horizontal"};

void BM_SolverSolveHardLevel(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  state.SetLabel(GeometryNames[which]);
  // Generated before the loop, so its time is not counted.
  const PuzzleGenerator::Result level = PuzzleGenerator::Generate(HardLevel(which));
  if (!level.ok) {
    state.SkipWithError(level.error.c_str());
    return;
  }
  for (auto _ : state) {
    // The level is parsed again in each pass, so the time covers parsing as well as solving.
    LevelData data(TextAsset::FromText("bench", level.text), "bench", 0);
    const LevelSolver::Result result = LevelSolver::Solve(data);
    benchmark::DoNotOptimize(result.solutions);
    state.counters["nodes"] = static_cast<double>(result.nodes);
  }
}
BENCHMARK(BM_SolverSolveHardLevel)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_SolverGenerateHardLevel(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  state.SetLabel(GeometryNames[which]);
  // Seeds run 1, 2, 3 and so on, so the time is an average over different levels, and a run with
  // more passes covers more seeds.
  std::uint32_t seed = 1;
  for (auto _ : state) {
    PuzzleGenerator::Options options = HardLevel(which);
    options.seed = seed++;
    const PuzzleGenerator::Result result = PuzzleGenerator::Generate(options);
    benchmark::DoNotOptimize(result.ok);
    // Shows the tries of the last seed, not a mean over the seeds.
    state.counters["tries"] = static_cast<double>(result.tries);
  }
}
BENCHMARK(BM_SolverGenerateHardLevel)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
