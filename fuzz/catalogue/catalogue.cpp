// Any catalogue text: the reader never crashes, and it either fills the bundles and says nothing,
// or leaves them untouched and names the fault.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "puzzle/Catalogue.h"

using namespace Tovrek::Tessary;
using Tovrek::Fuzz::Check;

namespace {

// An assets folder holding the level files the seed corpus names.
const std::string& AssetsFolder() {
  static const std::string folder = [] {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tessary-fuzz-catalogue-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path / "levels");
    for (const char* name : {"levels/a.txt", "levels/b.txt"}) {
      if (std::FILE* file = std::fopen((path / name).c_str(), "wb")) {
        std::fputs("t,0,false,1,2,2,3", file);
        std::fclose(file);
      }
    }
    return path.string();
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<BundleInfo> bundles(1);
  bundles[0].bundleName = "untouched";
  std::string error;
  if (Catalogue::TryLoadFromText(text, "catalogue.json", AssetsFolder(), bundles, error)) {
    for (const BundleInfo& bundle : bundles) {
      for (const PackInfo& pack : bundle.packInfos) {
        Check(!pack.packId.empty());
        for (const auto& level : pack.levelFiles) {
          Check(level != nullptr);
        }
      }
    }
  } else {
    Check(!error.empty());
    Check(bundles.size() == 1 && bundles[0].bundleName == "untouched" && bundles[0].packInfos.empty());
  }
  return 0;
}
