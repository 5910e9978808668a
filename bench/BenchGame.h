// Shared by the benchmarks that run the whole game scene: a throw-away assets folder with a
// catalogue of the benchmark's own (over copies of shipped level files), a private data folder,
// and the game built by its own builders on the headless platform.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/scene/GameScene.h"
#include "board/GameArea.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/io/FileStorage.h"
#include "engine/io/PackagedData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutPass.h"
#include "puzzle/GameManager.h"
#include "puzzle/LevelData.h"
#include "puzzle/TextAsset.h"
#include "screens/ConsentPopup.h"

namespace Tovrek::Tessary::Bench {

namespace fs = std::filesystem;

struct ShippedLevel {
  std::string path;  // relative to the assets folder
  int cells = 0;
  int pieces = 0;
};

// The shipped level of the geometry with the most cells (then the most pieces).
inline ShippedLevel LargestShippedLevel(LevelData::LevelType type) {
  ShippedLevel best;
  const fs::path assets = TESSARY_SOURCE_ASSETS;
  for (const auto& pack : fs::directory_iterator(assets / "levels")) {
    if (!pack.is_directory()) {
      continue;
    }
    for (const auto& file : fs::directory_iterator(pack.path())) {
      std::ifstream in(file.path());
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      LevelData level(TextAsset::FromText(file.path().filename().string(), text), "bench", 0);
      if (level.Shapes().empty() || level.Type() != type) {
        continue;
      }
      const int cells = level.XCells() * level.YCells();
      const int pieces = static_cast<int>(level.Shapes().size());
      if (cells > best.cells || (cells == best.cells && pieces > best.pieces)) {
        best = {fs::relative(file.path(), assets).string(), cells, pieces};
      }
    }
  }
  return best;
}

// Where on screen the cells of the board's middle row are: a dragged piece goes to and fro over them.
inline std::vector<Engine::Vec2> MiddleRowCells(GameArea& board) {
  std::vector<Engine::Vec2> targets;
  for (const auto& cell : board.GridTiles()[board.GridTiles().size() / 2]) {
    if (cell && cell->tile) {
      targets.push_back(cell->tile->Node().LocalToScreen({0, 0}));
    }
  }
  return targets;
}

inline std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  return {(std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()};
}

// One pack of the catalogue: `count` levels cycling through `files` (paths in the shipped assets).
struct BenchPack {
  std::string id;
  std::vector<std::string> files;
  int count = 1;
};

class GameRun {
public:
  // `draw`: whether frames are drawn into the offscreen surface (off: logic and layout only).
  GameRun(const std::vector<BenchPack>& packs, int width, int height, bool draw = true) {
    Engine::Log::SetEcho(false);
    root = fs::temp_directory_path() / ("tessary-bench-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "assets" / "levels");
    fs::create_directories(root / "data");
    std::string catalogue = R"({"bundles": [{"name": "Bench", "packListItem": "pack_list_item_squares", "packs": [)";
    for (std::size_t p = 0; p < packs.size(); ++p) {
      const BenchPack& pack = packs[p];
      for (std::size_t f = 0; f < pack.files.size(); ++f) {
        const fs::path to = root / "assets" / "levels" / (pack.id + "_" + std::to_string(f) + ".txt");
        fs::copy_file(fs::path(TESSARY_SOURCE_ASSETS) / pack.files[f], to, fs::copy_options::overwrite_existing);
      }
      catalogue += std::string(p > 0 ? "," : "") + R"({"id": ")" + pack.id + R"(", "name": ")" + pack.id +
                   R"(", "description": "", "unlock": "none", "price": 0, "levels": [)";
      for (int i = 0; i < pack.count; ++i) {
        catalogue += std::string(i > 0 ? "," : "") + "\"levels/" + pack.id + "_" +
                     std::to_string(static_cast<std::size_t>(i) % pack.files.size()) + ".txt\"";
      }
      catalogue += "]}";
    }
    catalogue += "]}]}";
    std::ofstream(root / "assets" / "catalogue.json") << catalogue;

    Engine::FileStorage::SetDataFolder((root / "data").string());
    Engine::PackagedData::SetFolder(TESSARY_SOURCE_ASSETS);
    Engine::PlatformOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    options.assetsDir = TESSARY_SOURCE_ASSETS;
    platform = Engine::Runtime::CreatePlatform(options, error);
    if (!platform) {
      return;
    }
    Engine::Time::Reset();
    Engine::Device::ResetQuit();
    Engine::EventSystem::Reset();
    scene = std::make_unique<Engine::Scene>();
    Engine::Runtime::Wire(*scene, {.drawOn = draw ? platform.get() : nullptr});
    {
      Engine::Scene::Build build;
      if (!GameScene::BuildFrom((root / "assets").string(), error, &parts)) {
        scene.reset();
        return;
      }
    }
    Frames(30);
    // A first start asks for ad consent; the player answers before playing.
    if (auto* consent = parts.consentPopup.Get()) {
      consent->OnNonPersonalisedClicked();
    }
    Frames(30);
  }

  ~GameRun() {
    if (scene) {
      scene->Shutdown();
      scene.reset();
    }
    platform.reset();
    std::error_code ec;
    fs::remove_all(root, ec);
    Engine::Log::SetEcho(true);
  }

  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  bool Ok() const { return scene != nullptr; }
  void Frame() { scene->RunFrame(1.0f / 60.0f); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Frame();
    }
  }
  GameManager& Game() { return *parts.gameManager.Get(); }
  PackInfo& Pack(std::size_t index) { return Game().bundleInfos.at(0).packInfos.at(index); }

  fs::path root;
  std::string error;
  std::unique_ptr<Engine::Platform> platform;
  std::unique_ptr<Engine::Scene> scene;
  GameScene::Parts parts;
};

}  // namespace Tovrek::Tessary::Bench
