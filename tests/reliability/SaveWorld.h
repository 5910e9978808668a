#pragma once

// The game's saveable managers on one scene, woken the way the game wakes them, over the save
// file in the current data folder. Shared by the reliability tests and the save-reader fuzzer.

#include <memory>
#include <string>

#include "ads/MobileAdsManager.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/io/PackagedData.h"
#include "puzzle/GameManager.h"
#include "services/CurrencyManager.h"
#include "services/SaveManager.h"
#include "services/SoundManager.h"
#include "services/Utilities.h"

namespace Tovrek::Reliability {

// A save as the game writes it after some play: coins spent, music off, two packs under way, a
// level half placed with a hint, the consent given.
inline const char* ReferenceSaveJson() {
  return R"({"currency_manager":{"amounts":{"coins":1234}},)"
         R"("sound_manager":{"is_music_on":false,"is_sound_effects_on":true},)"
         R"("game":{"unlocked_packs":["squares_more"],"last_completed":[{"pack_id":"squares_first_steps",)"
         R"("last_completed_level":11},{"pack_id":"triangles_blocks","last_completed_level":3}],)"
         R"("level_save_datas":[{"id":"squares_first_steps_12","data":{"timestamp":"c487e36863aea92a",)"
         R"("placed_cell_positions":"0,0,-1,-1,3,2","hints_placed":[1]}}],"num_levels_till_ad":2,)"
         R"("last_ad_timestamp":1797986501038.1},"mobile_ads_manager":{"consent_status":1}})";
}

inline std::string Scramble(const std::string& json) {
  return Utilities::EncryptDecrypt(json, SaveSettings::Instance().key);
}

struct SaveWorld {
  std::unique_ptr<Engine::Scene> scene = std::make_unique<Engine::Scene>();
  SaveManager* save = nullptr;
  CurrencyManager* currency = nullptr;
  SoundManager* sound = nullptr;
  Tessary::GameManager* game = nullptr;
  MobileAdsManager* ads = nullptr;

  SaveWorld() {
    // The shipped settings (currencies, sounds, ads), wherever the process was started from.
    Engine::PackagedData::SetFolder(TESSARY_SOURCE_ASSETS);
    Engine::Scene::Build build;
    save = Engine::SceneObject::Create("SaveManager")->AddComponent<SaveManager>();
    currency = Engine::SceneObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
    sound = Engine::SceneObject::Create("SoundManager")->AddComponent<SoundManager>();
    game = Engine::SceneObject::Create("GameManager")->AddComponent<Tessary::GameManager>();
    ads = Engine::SceneObject::Create("MobileAdsManager")->AddComponent<MobileAdsManager>();
  }
  ~SaveWorld() { scene->Shutdown(); }
  SaveWorld(const SaveWorld&) = delete;
  SaveWorld& operator=(const SaveWorld&) = delete;

  // What the game does when the player leaves it: every saveable is written to the file.
  void Pause() { save->OnApplicationPause(true); }
};

}  // namespace Tovrek::Reliability
