// Frames of the game screen with the largest triangle level, whose tray is paged at 540 x 960:
// a piece dragged over the grid, and the frame in which the tray turns a page (every slot of the
// old page goes, every slot of the new one comes). Run a Release build:
// tessary_bench --benchmark_filter=PagedTray
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchGame.h"
#include "app/PiecePlacer.h"
#include "board/GameArea.h"
#include "engine/Input.h"

namespace {

using namespace Tovrek;
using namespace Tovrek::Engine;
using namespace Tovrek::Tessary;
using namespace Tovrek::Tessary::Bench;

[[gnu::noinline]] void MeasuredTrayFrame(GameRun& run) { run.Frame(); }

void QueueFinger(InputEvent::Type type, Vec2 screen) {
  InputEvent event;
  event.type = type;
  event.pointerId = 0;
  event.isTouch = true;
  event.position = screen;
  Input::Queue(event);
}

// The level on screen, its tray paged; null (and the benchmark skipped) otherwise.
GameArea* PagedBoard(benchmark::State& state, GameRun& run) {
  if (!run.Ok()) {
    state.SkipWithError(run.error.c_str());
    return nullptr;
  }
  run.Game().StartLevel(run.Pack(0), *run.Pack(0).LevelDatas().at(0));
  run.Frames(60);  // the screen slides in
  GameArea* board = PiecePlacer::ActiveBoard();
  if (board == nullptr || !board->Pager().IsPaged() || board->GridTiles().empty()) {
    state.SkipWithError("the largest triangle level's tray is not paged");
    return nullptr;
  }
  return board;
}

// A piece held under the finger, moving every frame between the cells of the grid's middle row.
// Args: draw (0: logic and layout only, 1: drawn as the game draws).
void BM_PagedTrayDragFrame(benchmark::State& state) {
  const ShippedLevel largest = LargestShippedLevel(LevelData::LevelType::Triangle);
  GameRun run({{"tri", {largest.path}, 1}}, 540, 960, state.range(0) != 0);
  GameArea* board = PagedBoard(state, run);
  if (board == nullptr) {
    return;
  }
  const Vec2 pieceAt = board->ShapeObjects().front()->tiles.front()->Node().LocalToScreen({0, 0});
  const std::vector<Vec2> targets = MiddleRowCells(*board);
  if (targets.size() < 2) {
    state.SkipWithError("the middle row has fewer than two cells");
    return;
  }
  QueueFinger(InputEvent::Type::PointerDown, pieceAt);
  run.Frame();
  for (int i = 1; i <= 10; ++i) {
    QueueFinger(InputEvent::Type::PointerMove, Vec2::Lerp(pieceAt, targets[0], static_cast<float>(i) / 10));
    run.Frame();
  }
  std::size_t next = 0;
  for (auto _ : state) {
    next = (next + 1) % targets.size();
    QueueFinger(InputEvent::Type::PointerMove, targets[next]);
    MeasuredTrayFrame(run);
  }
  QueueFinger(InputEvent::Type::PointerUp, targets[next]);
  run.Frame();
  state.counters["pieces"] = largest.pieces;
  state.counters["pages"] = board->Pager().PageCount();
}
BENCHMARK(BM_PagedTrayDragFrame)->ArgNames({"draw"})->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The frame after a page turn, back and forth between the first two pages. Args: draw.
void BM_PagedTrayTurnFrame(benchmark::State& state) {
  const ShippedLevel largest = LargestShippedLevel(LevelData::LevelType::Triangle);
  GameRun run({{"tri", {largest.path}, 1}}, 540, 960, state.range(0) != 0);
  GameArea* board = PagedBoard(state, run);
  if (board == nullptr) {
    return;
  }
  int page = 0;
  for (auto _ : state) {
    page = 1 - page;
    board->Pager().ShowPage(page);
    MeasuredTrayFrame(run);
  }
  state.counters["pages"] = board->Pager().PageCount();
}
BENCHMARK(BM_PagedTrayTurnFrame)->ArgNames({"draw"})->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
