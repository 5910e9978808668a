/*
 * Runs a save manager, an event bus and a game manager in a scene of their own, while lambdas
 * stand in for the services around them and write what they are asked into one ordered list. A
 * test fills `catalogue`, perhaps writes a save, then calls StartRun, which builds the scene and
 * hands the catalogue over. It plays through the manager and reads `calls`, `coins` and the
 * captured log. EndRun has the progress written to a scratch folder and destroys the scene, so the
 * next StartRun has to rebuild its state from that file.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <any>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/io/FileStorage.h"
#include "puzzle/GameManager.h"
#include "services/GameEventManager.h"
#include "services/SaveManager.h"
#include "services/SaveSettings.h"
#include "services/Utilities.h"

namespace GameTest {

using namespace Tovrek;
using namespace Tovrek::Tessary;

// A 2 × 2 grid with a block in the bottom right corner and three one-cell pieces whose solution
// anchors are (0,0), (1,0) and (0,1).
inline const char* ThreePieceLevel = "t1,0,false,2,2,2,3,4,1";

inline PackInfo MakePack(const std::string& id, int levels, PackUnlockType unlock = PackUnlockType::None, int price = 0,
                         const std::string& levelText = ThreePieceLevel) {
  PackInfo pack;
  pack.packId = id;
  pack.packName = id;
  pack.unlockType = unlock;
  pack.unlockCoinsAmount = price;
  for (int k = 0; k < levels; ++k) {
    // File names take the pack id and an index from 0: MakePack("p", 3) gives p_0.txt, p_1.txt and
    // p_2.txt, and the levels share one text. With zero levels the list stays empty.
    pack.levelFiles.push_back(TextAsset::FromText(id + "_" + std::to_string(k) + ".txt", levelText));
  }
  return pack;
}

// Records the platform log while it lives, quietly.
class LogRecorder {
public:
  LogRecorder() {
    Engine::Log::SetEcho(false);
    token = Engine::Log::Subscribe([this](Engine::LogLevel level, const std::string& message, const std::string&) {
      if (level == Engine::LogLevel::Warning) {
        warnings.push_back(message);
      } else if (level == Engine::LogLevel::Error) {
        errors.push_back(message);
      }
    });
  }
  ~LogRecorder() {
    Engine::Log::Unsubscribe(token);
    Engine::Log::SetEcho(true);
  }
  // The subscribed lambda holds `this`, so the recorder has to stay at one address until the
  // destructor unsubscribes it; a copy would also unsubscribe the same token a second time.
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  static int Count(const std::vector<std::string>& lines, const std::string& part) {
    int count = 0;
    for (const auto& line : lines) {
      count += line.find(part) != std::string::npos ? 1 : 0;
    }
    return count;
  }
  int Warnings(const std::string& part) const { return Count(warnings, part); }
  int Errors(const std::string& part) const { return Count(errors, part); }

  std::vector<std::string> warnings;
  std::vector<std::string> errors;

private:
  int token = 0;
};

// One run of the game with a save manager, the event bus and the game manager, woken together as
// the scene wakes them. Everything the level flow asks of the rest of the game lands in `calls`,
// in order; coins are a plain balance.
class GameManagerTest : public ::testing::Test {
protected:
  struct EventRecorder {
    std::vector<std::string>* calls = nullptr;
    void OnEvent(const std::string& id, const EventManager<GameEventManager>::EventData& data) {
      calls->push_back("event " + id + (data.empty() ? "" : " with data"));
    }
  };

  void SetUp() override {
    folder = scratch.String();
    Engine::FileStorage::SetDataFolder(folder);
    recorder.calls = &calls;
  }
  void TearDown() override {
    // The scene goes before the data folder is reset, so whatever its components still write while
    // being destroyed lands in the scratch folder.
    scene.reset();
    Engine::FileStorage::SetDataFolder("");
  }

  // `configure` runs on the new game manager before it wakes, as authored fields would be set.
  void StartRun(const std::function<void(GameManager&)>& configure = {}) {
    scene.reset();
    scene = std::make_unique<Engine::Scene>();
    {
      // `build` spans the block so that the components wake when it closes, with catalogue,
      // services and settings already in place. `configure` comes last and can therefore override
      // the values set here.
      Engine::Scene::Build build;
      Engine::SceneObject::Create("SaveManager")->AddComponent<SaveManager>();
      events = Engine::SceneObject::Create("GameEventManager")->AddComponent<GameEventManager>();
      manager = Engine::SceneObject::Create("GameManager")->AddComponent<GameManager>();
      manager->bundleInfos = catalogue;
      manager->numLevelsForGift = 5;
      manager->numCoinsPerGift = 50;
      manager->hintCoinCost = 25;
      manager->numLevelsBetweenAds = 0;
      manager->minTimeBetweenAds = 0;
      InstallServices(*manager);
      if (configure) {
        configure(*manager);
      }
    }
    using Handler = EventManager<GameEventManager>::EventHandler;
    events->RegisterEventHandler(GameEventManager::LevelStartedEventId,
                                 Handler::Bind(&recorder, &EventRecorder::OnEvent));
    events->RegisterEventHandler(GameEventManager::ActiveLevelCompletedEventId,
                                 Handler::Bind(&recorder, &EventRecorder::OnEvent));
    scene->RunFrame(0.016f);  // the bus delivers at once from its first frame on
    // Drops what the wake and the first frame recorded, so a test's counts begin with its own
    // actions.
    calls.clear();
  }

  // Pauses (which writes the save file) and quits.
  void EndRun() {
    scene->SendApplicationPause(true);
    scene.reset();
    manager = nullptr;
  }

  void InstallServices(GameManager& game) {
    game.services.trySpend = [this](const std::string& id, int amount) {
      calls.push_back("spend " + id + " " + std::to_string(amount));
      // The request is logged before it is judged, so a refused one shows too: 200 against a
      // balance of 199 leaves 199 and returns false, while 200 against 200 succeeds and leaves 0.
      if (id != "coins" || amount > coins) {
        return false;
      }
      coins -= amount;
      return true;
    };
    game.services.give = [this](const std::string& id, int amount) {
      calls.push_back("give " + id + " " + std::to_string(amount));
      if (id == "coins") {
        coins += amount;
      }
    };
    game.services.playSound = [this](const std::string& id) { calls.push_back("sound " + id); };
    game.services.showPopup = [this](const std::string& id, const std::vector<std::any>& data,
                                     GameServices::PopupClosed closed) {
      calls.push_back("popup " + id);
      popupData = data;
      // The callback is kept and not run, so the popup counts as open until a test calls
      // `popupClosed`. A later popup replaces both values.
      popupClosed = std::move(closed);
    };
    game.services.showScreen = [this](const std::string& id) { calls.push_back("screen " + id); };
    game.services.backScreen = [this] { calls.push_back("back"); };
    game.services.backToScreen = [this](const std::string& id) { calls.push_back("back to " + id); };
    game.services.showInterstitialAd = [this] {
      calls.push_back("interstitial");
      return adAvailable;
    };
    game.services.now = [this] { return clock; };
  }

  // The reference points into the current manager and dies with its scene; fetch it again after
  // EndRun or StartRun.
  PackInfo& Pack(std::size_t bundle = 0, std::size_t pack = 0) { return manager->bundleInfos[bundle].packInfos[pack]; }
  LevelData& Level(PackInfo& pack, std::size_t index) { return *pack.LevelDatas()[index]; }

  // Starts the level and drops every piece on its solution cell.
  void Complete(PackInfo& pack, std::size_t index) {
    manager->StartLevel(pack, Level(pack, index));
    for (const auto& shape : Level(pack, index).Shapes()) {
      manager->SetShapePlaced(shape, shape.Anchor());
    }
  }

  std::string SavePath() const { return folder + "/save.txt"; }
  void WriteSaveJson(const std::string& json) const {
    // The same EncryptDecrypt call with the same key serves both directions, here and in
    // DecodedSave. The file has to be written before StartRun for the run to read it.
    ASSERT_TRUE(
        Engine::FileStorage::WriteAll(SavePath(), Utilities::EncryptDecrypt(json, SaveSettings::Instance().key)).ok);
  }
  std::string DecodedSave() const {
    return Utilities::EncryptDecrypt(Engine::FileStorage::ReadAll(SavePath()).text, SaveSettings::Instance().key);
  }
  // The "game" section as the writer writes it.
  std::string SectionText() const { return Utilities::ConvertToJsonString(SaveValue(manager->Save())); }

  int Count(const std::string& call) const {
    int count = 0;
    for (const auto& entry : calls) {
      // Whole entries are compared, unlike the substring search of LogRecorder::Count.
      count += entry == call ? 1 : 0;
    }
    return count;
  }

  TempFolder scratch{"game"};
  std::string folder;
  std::vector<BundleInfo> catalogue;
  std::unique_ptr<Engine::Scene> scene;
  GameEventManager* events = nullptr;
  GameManager* manager = nullptr;
  EventRecorder recorder;
  std::vector<std::string> calls;
  int coins = 0;
  bool adAvailable = true;
  // The fraction .25 is exact in binary, so tests can compare the stored time and its text without
  // a tolerance.
  double clock = 1'700'000'000'000.25;
  std::vector<std::any> popupData;
  GameServices::PopupClosed popupClosed;
  LogRecorder log;
};

}  // namespace GameTest
