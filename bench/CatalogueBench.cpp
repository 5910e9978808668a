// Loading the shipped catalogue as the game does at start: every level path resolved and checked,
// every level file read and parsed once, so that broken levels are known before a tap. Run a
// Release build:
//   tessary_bench --benchmark_filter=Catalogue
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "puzzle/Catalogue.h"

namespace {

using namespace Tovrek::Tessary;

void BM_CatalogueLoadParsesEveryLevel(benchmark::State& state) {
  std::size_t levels = 0;
  for (auto _ : state) {
    std::vector<BundleInfo> bundles;
    std::string error;
    if (!Catalogue::TryLoad(TESSARY_SOURCE_ASSETS, bundles, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    levels = 0;
    for (BundleInfo& bundle : bundles) {
      for (PackInfo& pack : bundle.packInfos) {
        levels += pack.LevelDatas().size();
      }
    }
    benchmark::DoNotOptimize(levels);
  }
  state.counters["levels"] = static_cast<double>(levels);
}
BENCHMARK(BM_CatalogueLoadParsesEveryLevel)->Unit(benchmark::kMillisecond);

}  // namespace
