/*
 * Registers named callbacks with StateReport, each of which returns one JSON value about the
 * running game. They capture nothing and look up their manager or scene when called, so a value
 * describes the moment of the report and not that of Install. A part whose source does not exist
 * comes out as null, which keeps it apart from an empty list, a zero or false.
 */
#include "app/StateProviders.h"

#include "ads/MobileAdsManager.h"
#include "app/StateReport.h"
#include "engine/Scene.h"
#include "puzzle/DailyPuzzle.h"
#include "puzzle/GameManager.h"
#include "puzzle/PlayerSettings.h"
#include "screens/TopBar.h"
#include "services/CurrencyManager.h"
#include "services/SoundManager.h"
#include "ui/IMobileAdsManager.h"
#include "ui/PopupManager.h"
#include "ui/ScreenManager.h"

namespace Tovrek::Tessary {

using nlohmann::json;

namespace {

// The switch has no default, so a compiler that checks enum switches can point out a state added
// later. The return after it serves values outside the listed ones.
const char* AdStateName(IMobileAdsManager::AdState state) {
  switch (state) {
    case IMobileAdsManager::AdState::None:
      return "none";
    case IMobileAdsManager::AdState::Loading:
      return "loading";
    case IMobileAdsManager::AdState::Loaded:
      return "loaded";
    case IMobileAdsManager::AdState::Showing:
      return "showing";
    case IMobileAdsManager::AdState::Shown:
      return "shown";
    case IMobileAdsManager::AdState::Wait:
      return "wait";
  }
  return "none";
}

// Turns a missing manager into a null pointer, so that each callback can test for the game and use
// it through one variable.
GameManager* Game() { return GameManager::Exists() ? GameManager::Instance() : nullptr; }

}  // namespace

void StateProviders::Install() {
  // The return type is spelled out because the branches return different types, nullptr and the
  // value itself; both convert to json, but a deduced type would not compile.
  StateReport::Provide("screen", []() -> json {
    if (!ScreenManager::Exists()) return nullptr;
    return ScreenManager::Instance()->CurrentScreenId();
  });
  StateReport::Provide("backStack", []() -> json {
    if (!ScreenManager::Exists()) return nullptr;
    return ScreenManager::Instance()->BackStack();
  });
  StateReport::Provide("popups", []() -> json {
    if (!PopupManager::Exists()) return nullptr;
    PopupManager* manager = PopupManager::Instance();
    json ids = json::array();
    for (Popup* popup : manager->ActivePopups()) {
      // An active popup is matched to its id by comparing pointers. One that has no entry in
      // popupInfos is left out, and one entered under two ids would give both.
      for (const auto& info : manager->popupInfos) {
        if (info.popup.Get() == popup) {
          ids.push_back(info.popupId);
        }
      }
    }
    return ids;
  });
  StateReport::Provide("coins", []() -> json {
    if (!CurrencyManager::Exists()) return nullptr;
    return CurrencyManager::Instance()->GetAmount("coins");
  });
  StateReport::Provide("level", []() -> json {
    GameManager* game = Game();
    // Null here means either no game manager or no level being played.
    if (game == nullptr || game->ActiveLevelData() == nullptr) return nullptr;
    return game->ActiveLevelData()->Id();
  });
  StateReport::Provide("placed", []() -> json {
    GameManager* game = Game();
    if (game == nullptr || game->ActiveLevelSaveData() == nullptr) return nullptr;
    json placed = json::array();
    for (const auto& position : game->ActiveLevelSaveData()->placedCellPositions) {
      // An empty position is written as null instead of being skipped, so that the entries after
      // it keep their index: [[2,3],null] has the first piece at x 2, y 3 and the second not
      // placed.
      placed.push_back(position ? json::array({position->x, position->y}) : json(nullptr));
    }
    return placed;
  });
  StateReport::Provide("hints", []() -> json {
    GameManager* game = Game();
    if (game == nullptr || game->ActiveLevelSaveData() == nullptr) return nullptr;
    return game->ActiveLevelSaveData()->hintsPlaced;
  });
  StateReport::Provide("progress", []() -> json {
    GameManager* game = Game();
    if (game == nullptr) return nullptr;
    // Starting from an empty object makes a game without any completed level report {}; a default
    // json would be null, the answer for a missing game manager.
    json progress = json::object();
    for (const auto& [packId, mark] : game->PackLastCompletedLevel()) {
      progress[packId] = mark;
    }
    return progress;
  });
  StateReport::Provide("unlockedPacks", []() -> json {
    GameManager* game = Game();
    if (game == nullptr) return nullptr;
    // The ids are copied into a vector so that they come out as a JSON array, in the order in
    // which the container yields them.
    return json(std::vector<std::string>(game->UnlockedPacks().begin(), game->UnlockedPacks().end()));
  });
  StateReport::Provide("numLevelsTillAd", []() -> json {
    GameManager* game = Game();
    if (game == nullptr) return nullptr;
    return game->NumLevelsTillAd();
  });
  StateReport::Provide("music", []() -> json {
    if (!SoundManager::Exists()) return nullptr;
    return SoundManager::Instance()->IsMusicOn();
  });
  StateReport::Provide("sfx", []() -> json {
    if (!SoundManager::Exists()) return nullptr;
    return SoundManager::Instance()->IsSoundEffectsOn();
  });
  StateReport::Provide("ads", []() -> json {
    if (!MobileAdsManager::Exists()) return nullptr;
    const MobileAdsManager* ads = MobileAdsManager::Instance();
    // Set beforehand, so that it covers both the Unknown case and a value that the switch does not
    // list.
    const char* consent = "unknown";
    switch (ads->ConsentStatus()) {
      case ConsentType::Personalized:
        consent = "personalized";
        break;
      case ConsentType::NonPersonalized:
        consent = "non_personalized";
        break;
      case ConsentType::Unknown:
        break;
    }
    // The json library turns a braced list into an object when each element is a pair that starts
    // with a string, as here.
    return {{"initialized", ads->IsInitialized()},
            {"consent", consent},
            {"banner", AdStateName(ads->BannerAdState())},
            {"interstitial", AdStateName(ads->InterstitialAdState())},
            {"reward", AdStateName(ads->RewardAdState())}};
  });
  StateReport::Provide("reducedMotion", []() -> json {
    if (!PlayerSettings::Exists()) return nullptr;
    return PlayerSettings::Instance()->IsReducedMotion();
  });
  StateReport::Provide("daily", []() -> json {
    GameManager* game = Game();
    if (game == nullptr) return nullptr;
    // The day is read once and used for all the fields below, so that a report made around
    // midnight does not mix two days.
    const int today = DailyPuzzle::Today();
    const PlayStatistics& record = game->Statistics();
    json daily = {{"date", DailyPuzzle::DateText(today)},
                  {"streak", record.StreakOn(today)},
                  {"bestStreak", record.dailyBestStreak},
                  {"solved", record.dailySolved},
                  {"solvedToday", record.IsDailySolved(today)}};
    // The day's level once it was made: its digest tells two days' puzzles apart.
    if (LevelData* level = game->DailyLevel()) {
      daily["level"] = level->Timestamp();
    }
    return daily;
  });
  StateReport::Provide("statistics", []() -> json {
    GameManager* game = Game();
    if (game == nullptr) return nullptr;
    const PlayStatistics& record = game->Statistics();
    // An object from the start, so that a player without results gets {} under "levels" and not
    // null.
    json levels = json::object();
    for (const auto& [levelId, result] : record.levelResults) {
      levels[levelId] = {{"seconds", result.seconds}, {"hinted", result.hinted}};
    }
    return {{"playSeconds", record.totalPlaySeconds}, {"hintsUsed", record.hintsUsed}, {"levels", levels}};
  });
  StateReport::Provide("header", []() -> json {
    Engine::Scene* scene = Engine::Scene::Current();
    // The bar is searched for in the current scene at each report. Null covers three cases: no
    // scene, no bar found, or a bar without a header label; a label with no text gives an empty
    // string instead.
    TopBar* bar = scene != nullptr ? scene->FindFirst<TopBar>(false) : nullptr;
    if (bar == nullptr || bar->headerText.Get() == nullptr) return nullptr;
    return bar->headerText->text;
  });
}

}  // namespace Tovrek::Tessary
