// Any catalogue text: the reader never crashes, and it either fills the bundles and says nothing,
// or leaves them untouched and names the fault. What it accepts keeps the catalogue's limits:
// at least one bundle, bounded texts, no negative price, every level file a regular file inside
// the assets folder and already parsed (or marked broken) within the level limits.
#include <unistd.h>

#include <algorithm>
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
    // Ways out of the folder for the fuzzer to find; the loader must refuse every one.
    std::error_code ignored;
    std::filesystem::create_symlink("/proc/self/status", path / "levels" / "status.txt", ignored);
    std::filesystem::create_directory_symlink("/etc", path / "levels" / "etc", ignored);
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
    static const std::filesystem::path root = std::filesystem::canonical(AssetsFolder());
    Check(!bundles.empty());
    for (BundleInfo& bundle : bundles) {
      Check(bundle.bundleName.size() <= Catalogue::MaxNameBytes);
      Check(bundle.packListItemPrefab.size() <= Catalogue::MaxIdBytes);
      for (PackInfo& pack : bundle.packInfos) {
        Check(!pack.packId.empty() && pack.packId.size() <= Catalogue::MaxIdBytes);
        Check(pack.packName.size() <= Catalogue::MaxNameBytes);
        Check(pack.packDescription.size() <= Catalogue::MaxDescriptionBytes);
        Check(pack.unlockCoinsAmount >= 0);
        Check(pack.HasLevelDats());
        for (const auto& level : pack.levelFiles) {
          Check(level != nullptr);
          const std::filesystem::path path(level->Path());
          Check(path.is_absolute());
          Check(std::mismatch(root.begin(), root.end(), path.begin(), path.end()).first == root.end());
          Check(std::filesystem::is_regular_file(path));
        }
        for (const auto& level : pack.LevelDatas()) {
          Check(level->IsLevelFileParsed() != level->IsBroken());
          if (level->IsLevelFileParsed()) {
            Check(level->YCells() <= LevelData::MaxRows && level->XCells() <= LevelData::MaxColumns);
            Check(level->Shapes().size() <= static_cast<std::size_t>(LevelData::MaxPieces));
          }
        }
      }
    }
  } else {
    Check(!error.empty());
    Check(bundles.size() == 1 && bundles[0].bundleName == "untouched" && bundles[0].packInfos.empty());
  }
  return 0;
}
