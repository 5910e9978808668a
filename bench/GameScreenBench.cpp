// Whole frames of the real game scene on the headless platform: the game screen while a piece is
// dragged over the largest hexagon level, the same board celebrating its completion, and the level list of a 10
// 000-level pack (set-up and scrolling). Run a Release build: tessary_bench --benchmark_filter='GameScreen|LevelList'
#include <benchmark/benchmark.h>

#include <string>

#include "BenchGame.h"
#include "app/PiecePlacer.h"
#include "board/GameArea.h"
#include "engine/Input.h"
#include "engine/headless/HeadlessPlatform.h"
#include "engine/sdl/Renderer.h"
#include "engine/ui/ScrollView.h"
#include "screens/GameScreen.h"
#include "screens/LevelListScreen.h"
#include "services/GameEventManager.h"
#include "ui/RecyclableListHandler.h"
#include "ui/ScreenManager.h"

namespace {

using namespace Tovrek;
using namespace Tovrek::Engine;
using namespace Tovrek::Tessary;
using namespace Tovrek::Tessary::Bench;

// Out of line so that a profiler can count the measured frames alone:
// valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*' tessary_bench --benchmark_filter=…
[[gnu::noinline]] void MeasuredFrame(GameRun& run) { run.Frame(); }

// The renderer of a headless run that draws; null when it does not.
Renderer* DrawingRenderer(GameRun& run) {
  auto* headless = dynamic_cast<HeadlessPlatform*>(run.platform.get());
  return headless != nullptr ? &headless->Canvas().GetRenderer() : nullptr;
}

// What the measured frames drew: pixels drawn again and commands issued, per frame.
class DrawCounters {
public:
  explicit DrawCounters(Renderer* renderer_) : renderer(renderer_) {}

  void AfterFrame() {
    if (renderer != nullptr) {
      pixels += static_cast<double>(renderer->LastFrame().damagedPixels);
      issued += static_cast<double>(renderer->LastFrame().issued);
      recorded += static_cast<double>(renderer->LastFrame().commands);
    }
  }
  void Report(benchmark::State& state) const {
    if (renderer != nullptr) {
      state.counters["drawn_px"] = benchmark::Counter(pixels, benchmark::Counter::kAvgIterations);
      state.counters["issued"] = benchmark::Counter(issued, benchmark::Counter::kAvgIterations);
      state.counters["recorded"] = benchmark::Counter(recorded, benchmark::Counter::kAvgIterations);
    }
  }

private:
  Renderer* renderer;
  double pixels = 0;
  double issued = 0;
  double recorded = 0;
};

void QueuePointer(InputEvent::Type type, Vec2 screen) {
  InputEvent event;
  event.type = type;
  event.pointerId = 0;
  event.isTouch = true;
  event.position = screen;
  Input::Queue(event);
}

// A piece held under the finger, which moves every frame between two cells in the middle of the
// grid, so the piece follows and the cell under its anchor changes. Args: width, height, draw
// (0: logic and layout only, 1: drawn, 2: drawn whole every frame, as before only what changed
// was drawn again).
void BM_GameScreenDragFrame(benchmark::State& state) {
  const ShippedLevel largest = LargestShippedLevel(LevelData::LevelType::Hexagon);
  GameRun run({{"hex", {largest.path}, 1}}, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
              state.range(2) != 0);
  if (!run.Ok()) {
    state.SkipWithError(run.error.c_str());
    return;
  }
  Renderer* renderer = state.range(2) != 0 ? DrawingRenderer(run) : nullptr;
  if (renderer != nullptr) {
    renderer->SetAlwaysRedrawEverything(state.range(2) == 2);
  }
  DrawCounters counters(renderer);
  run.Game().StartLevel(run.Pack(0), *run.Pack(0).LevelDatas().at(0));
  run.Frames(60);  // the screen slides in
  GameArea* board = PiecePlacer::ActiveBoard();
  if (board == nullptr || board->ShapeObjects().empty() || board->GridTiles().empty()) {
    state.SkipWithError("no level on the board");
    return;
  }
  const auto& piece = board->ShapeObjects().front();
  const Vec2 pieceAt = piece->tiles.front()->Node().LocalToScreen({0, 0});
  const std::vector<Vec2> targets = MiddleRowCells(*board);
  if (targets.size() < 2) {
    state.SkipWithError("the middle row has fewer than two cells");
    return;
  }
  QueuePointer(InputEvent::Type::PointerDown, pieceAt);
  run.Frame();
  for (int i = 1; i <= 10; ++i) {  // lift it clear of the tray
    QueuePointer(InputEvent::Type::PointerMove, Vec2::Lerp(pieceAt, targets[0], static_cast<float>(i) / 10));
    run.Frame();
  }
  std::size_t next = 0;
  for (auto _ : state) {
    next = (next + 1) % targets.size();
    QueuePointer(InputEvent::Type::PointerMove, targets[next]);
    MeasuredFrame(run);
    counters.AfterFrame();
  }
  counters.Report(state);
  QueuePointer(InputEvent::Type::PointerUp, targets[next]);
  run.Frame();
  state.counters["cells"] = largest.cells;
  state.counters["pieces"] = largest.pieces;
}
BENCHMARK(BM_GameScreenDragFrame)
    ->ArgNames({"w", "h", "draw"})
    ->Args({540, 960, 1})
    ->Args({540, 960, 0})
    ->Args({1080, 1920, 1})
    ->Args({540, 960, 2})
    ->Unit(benchmark::kMicrosecond);

// The largest hexagon level completed by its last piece: every frame of the celebration that
// follows (the wave over all its tiles, the confetti) until the popup would open, played again
// whenever it ends. The popup is held back for the whole measurement, so only the celebration is
// on the board. Args as for the drag frame.
void BM_GameScreenCelebrationFrame(benchmark::State& state) {
  const ShippedLevel largest = LargestShippedLevel(LevelData::LevelType::Hexagon);
  GameRun run({{"hex", {largest.path}, 1}}, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
              state.range(2) != 0);
  if (!run.Ok()) {
    state.SkipWithError(run.error.c_str());
    return;
  }
  DrawCounters counters(state.range(2) != 0 ? DrawingRenderer(run) : nullptr);
  LevelData& level = *run.Pack(0).LevelDatas().at(0);
  run.Game().StartLevel(run.Pack(0), level);
  run.Frames(60);  // the screen slides in
  GameArea* board = PiecePlacer::ActiveBoard();
  GameScreen* screen = Scene::Current()->FindFirst<GameScreen>();
  LevelSaveData* save = run.Game().ActiveLevelSaveData();
  if (board == nullptr || screen == nullptr || !screen->celebration || save == nullptr || level.Shapes().empty()) {
    state.SkipWithError("no level on the board");
    return;
  }
  // Every piece but the last on its spot, as the player leaves the board before the last drop.
  const auto& shapes = level.Shapes();
  for (std::size_t i = 0; i + 1 < shapes.size(); ++i) {
    save->placedCellPositions[i] = shapes[i].Anchor();
  }
  board->SetupLevel(level, *save);
  run.Frame();
  run.Game().SetLevelCompletePopupDelay(3600);
  run.Game().SetShapePlaced(shapes.back(), shapes.back().Anchor());
  BoardCelebration& celebration = *screen->celebration;
  if (!celebration.IsPlaying()) {
    state.SkipWithError("the completion did not start the celebration");
    return;
  }
  for (auto _ : state) {
    if (!celebration.IsPlaying()) {
      celebration.Play(*board);
    }
    MeasuredFrame(run);
    counters.AfterFrame();
  }
  counters.Report(state);
  state.counters["cells"] = largest.cells;
  state.counters["pieces"] = largest.pieces;
}
BENCHMARK(BM_GameScreenCelebrationFrame)
    ->ArgNames({"w", "h", "draw"})
    ->Args({540, 960, 1})
    ->Args({540, 960, 0})
    ->Args({1080, 1920, 1})
    ->Unit(benchmark::kMicrosecond);

constexpr int BigPack = 10000;

std::vector<BenchPack> ListPacks() {
  std::vector<std::string> files;
  for (auto type : {LevelData::LevelType::Square, LevelData::LevelType::Triangle, LevelData::LevelType::Hexagon}) {
    files.push_back(LargestShippedLevel(type).path);
  }
  return {{"big", files, BigPack}, {"small", files, 3}};
}

void SelectPack(GameRun& run, std::size_t pack) {
  GameEventManager::Instance()->SendEvent(GameEventManager::PackSelectedEventId, {std::any(&run.Pack(pack))});
}

// From the pack's selection to its level list drawn for the first time: the list takes the
// 10 000 levels and makes the rows of the first screenful (the handler exists: the first pack of
// a session made it). At 540 × 960; arg: draw (off: logic and layout only).
void BM_LevelListSetup(benchmark::State& state) {
  GameRun run(ListPacks(), 540, 960, state.range(0) != 0);
  if (!run.Ok()) {
    state.SkipWithError(run.error.c_str());
    return;
  }
  run.parts.screenManager->Show("pack_levels");
  SelectPack(run, 1);
  run.Frames(60);
  for (auto _ : state) {
    SelectPack(run, 0);
    run.Frame();
    state.PauseTiming();
    SelectPack(run, 1);
    run.Frame();
    state.ResumeTiming();
  }
  state.counters["items_alive"] = run.parts.levelListScreen->levelListHandler->CreatedItemCount();
}
BENCHMARK(BM_LevelListSetup)->ArgNames({"draw"})->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The very first set-up of the level list in a session (the handler and its first rows are made).
void BM_LevelListFirstSetup(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      GameRun run(ListPacks(), 540, 960);
      if (!run.Ok()) {
        state.SkipWithError(run.error.c_str());
        return;
      }
      run.parts.screenManager->Show("pack_levels");
      run.Frames(60);
      state.ResumeTiming();
      SelectPack(run, 0);
      run.Frame();
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LevelListFirstSetup)->Unit(benchmark::kMillisecond)->Iterations(5);

// One frame of the level list of 10 000 levels scrolling at a steady speed; counts the rows made
// after the first screenful (there should be none). Args: width, height, draw (off: logic and
// layout only).
void BM_LevelListScrollFrame(benchmark::State& state) {
  GameRun run(ListPacks(), static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
  if (!run.Ok()) {
    state.SkipWithError(run.error.c_str());
    return;
  }
  run.parts.screenManager->Show("pack_levels");
  SelectPack(run, 0);
  run.Frames(60);
  ScrollView* scroll = run.parts.levelListScreen->levelListScrollRect.Get();
  auto& list = *run.parts.levelListScreen->levelListHandler;
  // One pass down a few screens first, so the pool holds what scrolling needs.
  float offset = 0;
  for (int i = 0; i < 120; ++i) {
    offset += 37;
    scroll->SetScrollOffset(offset);
    run.Frame();
  }
  const int createdBefore = list.CreatedItemCount();
  DrawCounters counters(DrawingRenderer(run));
  for (auto _ : state) {
    offset += 37;  // about a third of a row per frame
    if (offset > scroll->ScrollRange()) {
      offset = 0;
    }
    scroll->SetScrollOffset(offset);
    MeasuredFrame(run);
    counters.AfterFrame();
  }
  counters.Report(state);
  state.counters["items_alive"] = list.CreatedItemCount();
  state.counters["items_made_while_scrolling"] = list.CreatedItemCount() - createdBefore;
}
BENCHMARK(BM_LevelListScrollFrame)
    ->ArgNames({"w", "h", "draw"})
    ->Args({540, 960, 1})
    ->Args({540, 960, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
