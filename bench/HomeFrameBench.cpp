#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/HomeScene.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/io/PackagedData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutPass.h"

using namespace Tovrek::Engine;

// One whole headless frame of the home screen: input, updates, layout and drawing into the
// offscreen surface, at phone resolution.
static void BM_HomeScreenFrame(benchmark::State& state) {
  Log::SetEcho(false);
  PlatformOptions options;
  options.headless = true;
  options.width = static_cast<int>(state.range(0));
  options.height = static_cast<int>(state.range(1));
  options.assetsDir = TESSARY_SOURCE_ASSETS;
  PackagedData::SetFolder(options.assetsDir);
  std::string error;
  auto platform = Platform::Create(options, error);
  if (!platform) {
    state.SkipWithError(error.c_str());
    return;
  }
  Time::Reset();
  {
    Scene scene;
    scene.SetHooks({[] { EventSystem::ProcessInput(); }, [&scene] { LayoutPass::Run(scene); },
                    [&] { platform->DrawFrame(scene); }});
    {
      Scene::Build build;
      Tovrek::Tessary::HomeScene::Build(error);
    }
    scene.RunFrame(1.0f / 60.0f);  // caches (text, shapes) fill on the first frame
    for (auto _ : state) {
      scene.RunFrame(1.0f / 60.0f);
    }
    scene.Shutdown();
  }
  Log::SetEcho(true);
}
BENCHMARK(BM_HomeScreenFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMicrosecond);
