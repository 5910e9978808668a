#pragma once

#include <string>

#include "engine/Handle.h"

namespace Tovrek::Engine {
class Platform;
class SceneObject;
}  // namespace Tovrek::Engine

namespace Tovrek {
class MobileAdsManager;
class PopupManager;
class SaveManager;
class ScreenManager;
class SoundManager;
class CurrencyManager;
class RewardAdGrantedPopup;
}  // namespace Tovrek

namespace Tovrek::Tessary {

class GameManager;
class GameEventManager;
class TopBar;
class MainScreen;
class BundleScreen;
class LevelListScreen;
class GameScreen;
class LevelCompletePopup;
class PurchasePackPopup;
class NotEnoughCurrencyPopup;
class SettingsPopup;
class ConsentPopup;

// The whole game in one scene: the screens, the top bar, the popups and the managers, built in
// code inside the runtime's open scene build.
//
// Order matters in one place: components start in tree order, and the top bar has to register
// for "BundleSelected" before the screen manager starts (the bundle screen announces its first
// bundle while the screen manager initialises it). So the canvas, with the top bar, comes before
// the managers' object.
class GameScene {
public:
  // What was built, for tests and tools.
  struct Parts {
    Engine::Handle<Engine::SceneObject> canvas;
    Engine::Handle<GameManager> gameManager;
    Engine::Handle<SaveManager> saveManager;
    Engine::Handle<CurrencyManager> currencyManager;
    Engine::Handle<SoundManager> soundManager;
    Engine::Handle<ScreenManager> screenManager;
    Engine::Handle<PopupManager> popupManager;
    Engine::Handle<GameEventManager> eventManager;
    Engine::Handle<MobileAdsManager> adsManager;
    Engine::Handle<TopBar> topBar;
    Engine::Handle<MainScreen> mainScreen;
    Engine::Handle<BundleScreen> bundleScreen;
    Engine::Handle<LevelListScreen> levelListScreen;
    Engine::Handle<GameScreen> gameScreen;
    Engine::Handle<LevelCompletePopup> levelCompletePopup;
    Engine::Handle<PurchasePackPopup> purchasePackPopup;
    Engine::Handle<NotEnoughCurrencyPopup> notEnoughCurrencyPopup;
    Engine::Handle<SettingsPopup> settingsPopup;
    Engine::Handle<RewardAdGrantedPopup> rewardAdGrantedPopup;
    Engine::Handle<ConsentPopup> consentPopup;
  };

  // The runtime's scene builder. Loads the catalogue from the packaged data folder; a catalogue
  // that cannot be loaded refuses the start with its error. The player's own packs come from the
  // data folder's packs/ (Catalogue::LayerUserPacks), and never stop the start.
  static bool Build(Engine::Platform& platform, std::string& error);
  // The same from an explicit assets folder, with the player's packs from `userPacksDir` when it
  // is not empty; fills `parts` when given.
  static bool BuildFrom(const std::string& assetsDir, std::string& error, Parts* parts = nullptr,
                        const std::string& userPacksDir = {});
};

}  // namespace Tovrek::Tessary
