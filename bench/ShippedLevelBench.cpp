// The shipped levels at their largest: parsing the file, and SetupLevel of the largest level of
// each geometry as the game screen does when an unfinished level comes back (half of the pieces
// on the board where the save put them, two of them hinted). Run a Release build:
//   tessary_bench --benchmark_filter=Shipped
#include <benchmark/benchmark.h>

#include "bench/BenchBoard.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "board/BoardTemplates.h"
#include "board/GameArea.h"
#include "engine/Canvas.h"
#include "engine/ui/GridLayout.h"

namespace {

using namespace Tovrek;
using namespace Tovrek::Engine;
using namespace Tovrek::Tessary;
using namespace Tovrek::Tessary::Bench;

LevelData::LevelType TypeOf(benchmark::State& state) { return static_cast<LevelData::LevelType>(state.range(0)); }

void BM_ShippedLevelParse(benchmark::State& state) {
  const ShippedLevel largest = LargestShippedLevel(TypeOf(state));
  const std::string text = ReadText(fs::path(TESSARY_SOURCE_ASSETS) / largest.path);
  for (auto _ : state) {
    LevelData level(TextAsset::FromText("bench", text), "bench", 0);
    benchmark::DoNotOptimize(level.Shapes().size());
  }
  state.SetLabel(largest.path);
  state.counters["cells"] = largest.cells;
  state.counters["pieces"] = largest.pieces;
}
BENCHMARK(BM_ShippedLevelParse)->ArgName("type")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// SetupLevel of a parsed level (the catalogue keeps its levels parsed after the first start),
// with restored placements and hints; the pools are warm, as from the second level on.
void BM_ShippedLevelSetup(benchmark::State& state) {
  Log::SetEcho(false);
  Device::SetScreen({1080, 1920}, 160);
  const ShippedLevel largest = LargestShippedLevel(TypeOf(state));
  auto level = std::make_shared<LevelData>(
      TextAsset::FromText("bench", ReadText(fs::path(TESSARY_SOURCE_ASSETS) / largest.path)), "bench", 0);
  std::vector<std::optional<CellPos>> placed;
  for (std::size_t i = 0; i < level->Shapes().size(); ++i) {
    if (i % 2 == 0) {
      placed.emplace_back(level->Shapes()[i].Anchor());
    } else {
      placed.emplace_back(std::nullopt);
    }
  }
  const std::vector<int> hints{1, 3};
  {
    Scene scene;
    GameArea* area = Bench::MakeBoard();
    area->SetupLevel(level, placed, hints);
    scene.FlushDestroyed();
    for (auto _ : state) {
      area->SetupLevel(level, placed, hints);
      scene.FlushDestroyed();  // the previous level's piece containers go at the end of the frame
    }
  }
  state.SetLabel(largest.path);
  state.counters["cells"] = largest.cells;
  state.counters["pieces"] = largest.pieces;
  Log::SetEcho(true);
}
BENCHMARK(BM_ShippedLevelSetup)->ArgName("type")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
