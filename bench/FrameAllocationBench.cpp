// Heap allocations per steady frame: a frame that looks like the one before should allocate
// nothing, whether a popup is open over the home screen or a level is being played with nothing
// moving. Every allocation of the process is counted by the operator new below, which replaces
// the library's in this executable alone.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/BenchGame.h"
#include "engine/headless/HeadlessPlatform.h"
#include "engine/sdl/Renderer.h"
#include "ui/PopupManager.h"

namespace {

std::atomic<long long> allocations{0};

void* Allocate(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) {
    return memory;
  }
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  const auto align = static_cast<std::size_t>(alignment);
  if (void* memory = std::aligned_alloc(align, (size + align - 1) / align * align)) {
    return memory;
  }
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }

namespace {

using Tovrek::Tessary::Bench::GameRun;

[[gnu::noinline]] void MeasuredFrame(GameRun& game) { game.Frame(); }

// Frames after the warm-up, each counted: `allocs_per_frame` is the average over the measured
// frames, `allocating_frames` how many of them allocated at all.
void MeasureAllocations(benchmark::State& state, GameRun& game) {
  game.Frames(120);  // the popup's or the screen's animations end, every cache is warm
  long long frames = 0;
  long long allocatingFrames = 0;
  double drawn = 0;
  auto* headless = dynamic_cast<Tovrek::Engine::HeadlessPlatform*>(game.platform.get());
  const long long before = allocations.load();
  for (auto _ : state) {
    const long long start = allocations.load();
    MeasuredFrame(game);
    allocatingFrames += allocations.load() > start ? 1 : 0;
    ++frames;
    drawn += headless != nullptr ? static_cast<double>(headless->Canvas().GetRenderer().LastFrame().damagedPixels) : 0;
  }
  state.counters["drawn_px"] = drawn / static_cast<double>(frames > 0 ? frames : 1);
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(frames > 0 ? frames : 1);
  state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
}

// The settings popup open over the home screen, 540 × 960, nothing touched.
void BM_PopupOpenFrameAllocations(benchmark::State& state) {
  GameRun game({{"home", {"levels/squares_first_steps/01.txt"}, 1}}, 540, 960);
  if (!game.Ok()) {
    state.SkipWithError(game.error.c_str());
    return;
  }
  game.parts.popupManager->Show("settings");
  MeasureAllocations(state, game);
}
BENCHMARK(BM_PopupOpenFrameAllocations)->Unit(benchmark::kMicrosecond);

// A level on the game screen, nothing touched.
void BM_GameScreenIdleFrameAllocations(benchmark::State& state) {
  GameRun game({{"play", {"levels/squares_first_steps/01.txt"}, 1}}, 540, 960);
  if (!game.Ok()) {
    state.SkipWithError(game.error.c_str());
    return;
  }
  game.Game().StartLevel(game.Pack(0), *game.Pack(0).LevelDatas().at(0));
  MeasureAllocations(state, game);
}
BENCHMARK(BM_GameScreenIdleFrameAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace
