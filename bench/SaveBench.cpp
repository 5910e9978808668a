// The save file of a player with 500 unfinished levels (the text is also built for 50 to 10 000,
// to show it grows linearly) (each with two pieces on the board):
// building its text, the whole save as the game does it at a pause (build, scramble and the
// durable replace of the file), reading it back, and a whole frame of the game in which a change
// is saved at its end, against one without. Run a Release build:
//   tessary_bench --benchmark_filter=Save
#include <benchmark/benchmark.h>

#include <string>

#include "BenchGame.h"
#include "services/SaveManager.h"

namespace {

using namespace Tovrek;
using namespace Tovrek::Engine;
using namespace Tovrek::Tessary;
using namespace Tovrek::Tessary::Bench;

constexpr int Unfinished = 500;

// The game with `unfinished` levels started and left unfinished.
std::unique_ptr<GameRun> PlayerWithUnfinishedLevels(int unfinished = Unfinished) {
  std::vector<std::string> files;
  for (auto type : {LevelData::LevelType::Square, LevelData::LevelType::Triangle, LevelData::LevelType::Hexagon}) {
    files.push_back(LargestShippedLevel(type).path);
  }
  auto run = std::make_unique<GameRun>(std::vector<BenchPack>{{"many", files, unfinished}}, 270, 480, false);
  if (!run->Ok()) {
    return run;
  }
  PackInfo& pack = run->Pack(0);
  for (const auto& level : pack.LevelDatas()) {
    run->Game().StartLevel(pack, *level);
    const auto& shapes = level->Shapes();
    for (std::size_t i = 0; i < 2 && i + 1 < shapes.size(); ++i) {
      run->Game().SetShapePlaced(shapes[i], shapes[i].Anchor());
    }
  }
  run->Frames(2);
  return run;
}

SaveMap Sections(SaveManager& saves) {
  SaveMap sections;
  for (ISaveable* saveable : saves.Saveables()) {
    sections.Add(saveable->SaveId(), saveable->Save());
  }
  return sections;
}

void BM_SaveBuildText(benchmark::State& state) {
  auto run = PlayerWithUnfinishedLevels(static_cast<int>(state.range(0)));
  if (!run->Ok()) {
    state.SkipWithError(run->error.c_str());
    return;
  }
  SaveManager& saves = *run->parts.saveManager.Get();
  // The game keeps both buffers from one save to the next.
  std::string json;
  std::string text;
  for (auto _ : state) {
    SaveManager::BuildFileText(Sections(saves), saves.key, json, text);
    benchmark::DoNotOptimize(text.data());
  }
  const std::size_t bytes = text.size();
  state.counters["unfinished"] = static_cast<double>(run->Game().LevelSaveDatas().size());
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveBuildText)->Arg(50)->Arg(Unfinished)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

// What a pause costs: every section, the scrambled text and the durable replace (fsync included).
void BM_SaveWriteAtPause(benchmark::State& state) {
  auto run = PlayerWithUnfinishedLevels();
  if (!run->Ok()) {
    state.SkipWithError(run->error.c_str());
    return;
  }
  SaveManager& saves = *run->parts.saveManager.Get();
  for (auto _ : state) {
    saves.OnApplicationPause(true);
  }
  state.counters["unfinished"] = static_cast<double>(run->Game().LevelSaveDatas().size());
}
BENCHMARK(BM_SaveWriteAtPause)->Unit(benchmark::kMillisecond);

void BM_SaveReadBack(benchmark::State& state) {
  auto run = PlayerWithUnfinishedLevels();
  if (!run->Ok()) {
    state.SkipWithError(run->error.c_str());
    return;
  }
  SaveManager& saves = *run->parts.saveManager.Get();
  saves.OnApplicationPause(true);
  const std::string path = SaveManager::SaveFilePath();
  for (auto _ : state) {
    SaveManager::FileRead read = SaveManager::ReadFile(path, saves.key);
    if (read.state != SaveManager::FileState::Ok) {
      state.SkipWithError(("the save file did not read back: " + read.error).c_str());
      return;
    }
    benchmark::DoNotOptimize(read.root);
  }
}
BENCHMARK(BM_SaveReadBack)->Unit(benchmark::kMillisecond);

// One frame of the game: nothing to save (0), a change saved at the end of the frame (1), or a
// piece moved in every frame, which is written at most once a second (2).
void BM_SaveFrame(benchmark::State& state) {
  auto run = PlayerWithUnfinishedLevels();
  if (!run->Ok()) {
    state.SkipWithError(run->error.c_str());
    return;
  }
  const auto kind = state.range(0);
  for (auto _ : state) {
    if (kind == 1) {
      SaveManager::RequestSave();
    } else if (kind == 2) {
      SaveManager::RequestSaveSoon();
    }
    run->Frame();
  }
  state.counters["unfinished"] = static_cast<double>(run->Game().LevelSaveDatas().size());
  state.SetLabel(kind == 0 ? "nothing saved" : kind == 1 ? "a change saved every frame" : "a piece moved every frame");
}
BENCHMARK(BM_SaveFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
