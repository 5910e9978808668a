// Board set-up timings: reading a large level file and building its grid and pieces, as the game
// screen does at every level start and reset. Run a Release build:
//   tessary_bench --benchmark_filter=Board
#include <benchmark/benchmark.h>

#include "bench/BenchBoard.h"

#include <algorithm>
#include <memory>
#include <string>

#include "board/BoardTemplates.h"
#include "board/GameArea.h"
#include "engine/Canvas.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/GridLayout.h"
#include "puzzle/LevelData.h"
#include "puzzle/TextAsset.h"

namespace {

using namespace Tovrek;
using namespace Tovrek::Engine;
using namespace Tovrek::Tessary;

// A side × side level of the given type, every cell open, cut into rectangles small enough that
// there are never more than a level may hold (LevelData::MaxPieces: at most 8 across, 16 down).
std::string LevelText(int type, int side) {
  const int across = 8;
  const int down = LevelData::MaxPieces / across;
  const int width = std::max(2, (side + across - 1) / across);
  const int height = std::max(2, (side + down - 1) / down);
  const int piecesAcross = (side + width - 1) / width;
  std::string text = "bench," + std::to_string(type) + ",false," + std::to_string(side) + "," + std::to_string(side);
  text.reserve(text.size() + static_cast<std::size_t>(side * side) * 5);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      text += "," + std::to_string(10 + (y / height) * piecesAcross + x / width);
    }
  }
  return text;
}

std::shared_ptr<LevelData> ParsedLevel(const std::string& text) {
  auto level = std::make_shared<LevelData>(TextAsset::FromText("bench", text), "bench", 0);
  benchmark::DoNotOptimize(level->Shapes().size());  // parses the file
  return level;
}

void BM_BoardParseLevel(benchmark::State& state) {
  const std::string text = LevelText(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (ParsedLevel(text)->IsBroken()) {
    state.SkipWithError("the bench level is refused by the parser");
    return;
  }
  for (auto _ : state) {
    auto level = ParsedLevel(text);
    benchmark::DoNotOptimize(level.get());
  }
  state.counters["cells"] = static_cast<double>(state.range(1) * state.range(1));
}
BENCHMARK(BM_BoardParseLevel)
    ->ArgNames({"type", "side"})
    ->ArgsProduct({{0}, {16, 32, 64}})
    ->Unit(benchmark::kMicrosecond);

// Parse plus SetupLevel: layout, clearing the previous level, grid, tray and pieces. The pools
// are warm after the first round, as they are from the second level of a session on. Sizes run
// up to 64 × 64, the largest board a level may have; per_cell should stay about the same.
void BM_BoardSetupLevel(benchmark::State& state) {
  Log::SetEcho(false);
  Device::SetScreen({1080, 1920}, 160);
  const std::string text = LevelText(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (ParsedLevel(text)->IsBroken()) {
    Log::SetEcho(true);
    state.SkipWithError("the bench level is refused by the parser");
    return;
  }
  {
    Scene scene;
    GameArea* area = Bench::MakeBoard();
    for (auto _ : state) {
      area->SetupLevel(ParsedLevel(text), {}, {});
      // The containers of the previous level's pieces go at the end of the frame.
      scene.FlushDestroyed();
    }
    state.counters["pieces"] = static_cast<double>(area->ShapeObjects().size());
    // The time one cell costs: flat from board to board when set-up grows linearly.
    state.counters["per_cell"] =
        benchmark::Counter(static_cast<double>(state.range(1) * state.range(1)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  }
  Log::SetEcho(true);
}
BENCHMARK(BM_BoardSetupLevel)
    ->ArgNames({"type", "side"})
    ->ArgsProduct({{0, 1, 2}, {10, 16, 32, 50, 64}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
