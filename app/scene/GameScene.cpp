/*
 * Assembles the whole game scene: it loads the level catalogue, builds the canvas with its screens
 * and popups, then creates the managers and wires them to those objects. BuildFrom does the work,
 * and Build calls it with the packaged data and the user pack folder. The order matters: the
 * managers take the pointers the builders return, and the last steps read values from the
 * managers. Callbacks that run later look their target up again instead of keeping a raw pointer.
 */
#include "app/scene/GameScene.h"

#include <utility>
#include <vector>

#include "ads/MobileAdsManager.h"
#include "app/ServiceSeams.h"
#include "app/Theme.h"
#include "app/scene/ReducedMotionBinding.h"
#include "app/scene/SceneBuilders.h"
#include "app/scene/SceneKit.h"
#include "engine/Canvas.h"
#include "engine/io/FileStorage.h"
#include "engine/io/PackagedData.h"
#include "engine/ui/KeyClaim.h"
#include "puzzle/Catalogue.h"
#include "puzzle/GameManager.h"
#include "puzzle/PlayerSettings.h"
#include "services/CurrencyManager.h"
#include "services/GameEventManager.h"
#include "services/InvokeOnMainThread.h"
#include "services/SaveManager.h"
#include "services/SoundManager.h"
#include "ui/LanguageManager.h"
#include "ui/PopupManager.h"
#include "ui/ScreenManager.h"

namespace Tovrek::Tessary {

using namespace Engine;
using namespace SceneBuilders;

// The user pack path contains at least the slash and the folder name, so it is never empty and
// this entry point does not skip the layering step in BuildFrom.
bool GameScene::Build(Platform&, std::string& error) {
  return BuildFrom(PackagedData::Folder(), error, nullptr,
                   FileStorage::DataFolder() + "/" + Catalogue::UserPacksFolder);
}

// False means the catalogue did not load, and `parts` is then left untouched. `parts` may be null,
// and an empty `userPacksDir` means the packaged bundles only.
bool GameScene::BuildFrom(const std::string& assetsDir, std::string& error, Parts* parts,
                          const std::string& userPacksDir) {
  std::vector<BundleInfo> bundles;
  // Refuses everything the level tool's catalogue check refuses; broken levels only get marked.
  if (!Catalogue::TryLoad(assetsDir, bundles, error)) {
    // Nothing has been created in the scene yet, so there is nothing to undo.
    return false;
  }
  if (!userPacksDir.empty()) {
    // Works on the list that is already loaded, so it has to come after TryLoad and before the
    // list is moved into the game manager.
    Catalogue::LayerUserPacks(userPacksDir, bundles);
  }

  // ---- The UI: screens, then the top bar over them, then the popups over everything.
  SceneObject* canvas = SceneObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->Node().Stretch();
  SceneObject* background = SceneKit::Fill("Background", canvas);
  // The background fills the canvas, so it is kept from being a target for touches.
  SceneKit::Paint(background, Theme::Background)->raycastTarget = false;
  // Templates the screens clone; inactive, so they are neither drawn nor woken.
  SceneObject* templates = SceneObject::Create("Templates", canvas);
  templates->SetActive(false);

  SceneObject* screensRoot = SceneKit::Fill("Screens", canvas);
  MainScreen* mainScreen = BuildMainScreen(screensRoot);
  BundleScreen* bundleScreen = BuildBundleScreen(screensRoot, templates);
  LevelListScreen* levelListScreen = BuildLevelListScreen(screensRoot, templates);
  // BuildGameScreen sets this to the label for the hint price. The number comes from the game
  // manager, which does not exist yet, so the pointer is kept until the end of the build.
  TextLabel* hintPrice = nullptr;
  GameScreen* gameScreen = BuildGameScreen(screensRoot, templates, hintPrice);
  DailyPuzzleScreen* dailyScreen = BuildDailyPuzzleScreen(screensRoot);
  StatisticsScreen* statisticsScreen = BuildStatisticsScreen(screensRoot);
  // The board is played with these keys; Tab still walks the game screen's buttons, and Space
  // presses the one marked.
  gameScreen->Owner()->AddComponent<KeyClaim>()->keys = {"left",   "right",        "up",       "down",
                                                         "return", "keypad enter", "backspace"};
  TopBar* topBar = BuildTopBar(canvas);

  SceneObject* popupsRoot = SceneKit::Fill("Popups", canvas);
  LevelCompletePopup* levelComplete = BuildLevelCompletePopup(popupsRoot);
  PurchasePackPopup* purchasePack = BuildPurchasePackPopup(popupsRoot);
  NotEnoughCurrencyPopup* notEnough = BuildNotEnoughCurrencyPopup(popupsRoot);
  SettingsPopup* settings = BuildSettingsPopup(popupsRoot);
  RewardAdGrantedPopup* rewardGranted = BuildRewardAdGrantedPopup(popupsRoot);
  ConsentPopup* consent = BuildConsentPopup(popupsRoot);
  BrokenLevelPopup* brokenLevel = BuildBrokenLevelPopup(popupsRoot);
  SaveProblemPopup* saveProblem = BuildSaveProblemPopup(popupsRoot);

  // ---- The managers, after the canvas (see the class comment).
  SceneObject* managers = SceneObject::Create("Managers");
  auto* eventManager = managers->AddComponent<GameEventManager>();
  auto* saveManager = managers->AddComponent<SaveManager>();
  auto* currencyManager = managers->AddComponent<CurrencyManager>();
  auto* soundManager = managers->AddComponent<SoundManager>();
  // Reads the player's language and rewrites the labels built above in it.
  managers->AddComponent<LanguageManager>();
  auto* gameManager = managers->AddComponent<GameManager>();
  // The list is moved, not copied, so `bundles` must not be read after this.
  gameManager->bundleInfos = std::move(bundles);
  gameManager->services = ServiceSeams::GameManagerServices();
  auto* screenManager = managers->AddComponent<ScreenManager>();
  screenManager->homeScreenId = "main";
  // A new screen has to be added both here and in the BindReducedMotion call below, which spells
  // out its own list.
  screenManager->screens = {mainScreen, bundleScreen, levelListScreen, gameScreen, dailyScreen, statisticsScreen};
  auto* popupManager = managers->AddComponent<PopupManager>();
  popupManager->popupInfos = {{"level_complete", levelComplete},    {"purchase_pack", purchasePack},
                              {"not_enough_coins", notEnough},      {"settings", settings},
                              {"reward_ad_granted", rewardGranted}, {"consent", consent},
                              {"save_problem", saveProblem}};
  // Has to precede the loop below, which collects the popups from this list: the seven entries
  // above and this one make eight.
  popupManager->popupInfos.push_back({BrokenLevelPopup::PopupId, brokenLevel});
  managers->AddComponent<SaveProblemNotice>();
  auto* playerSettings = managers->AddComponent<PlayerSettings>();
  {
    // Taken from popupInfos instead of being listed again, so a newly registered popup also
    // follows the reduced motion setting. Entries whose handle is empty are left out.
    std::vector<Popup*> popups;
    for (const auto& info : popupManager->popupInfos) {
      if (Popup* popup = info.popup.Get()) {
        popups.push_back(popup);
      }
    }
    BindReducedMotion(*playerSettings,
                      {mainScreen, bundleScreen, levelListScreen, gameScreen, dailyScreen, statisticsScreen}, popups);
    // The end of a level: no wave or confetti, a short pause before the popup.
    playerSettings->OnReducedMotionChanged().Add([board = Handle<GameScreen>(gameScreen)](bool reduced) {
      // The setting can change after the game screen is gone; the handle then gives null and the
      // change is ignored.
      if (GameScreen* screen = board.Get()) {
        screen->SetReducedMotion(reduced);
      }
    });
  }
  auto* adsManager = managers->AddComponent<MobileAdsManager>();
  // Must stay equal to the id under which the consent popup is registered in popupInfos.
  adsManager->consentPopupId = "consent";
  adsManager->showConsentPopup = true;  // a first start asks before any ad is requested
  consent->onConsentChosen = [](bool personalised) {
    // The manager is looked up when the player chooses, not captured now, so the popup holds no
    // pointer that could outlive it.
    if (MobileAdsManager* ads = MobileAdsManager::Instance()) {
      ads->SetConsentStatus(personalised ? ConsentType::Personalized : ConsentType::NonPersonalized);
    }
  };
  ServiceSeams::Install();
  InvokeOnMainThread::CreateInstance();

  // The cost is copied into the label once, as text: a hintCoinCost of 25 shows as "25", and
  // changing the cost later does not update the label from here.
  if (hintPrice != nullptr) {
    hintPrice->text = std::to_string(gameManager->hintCoinCost);
  }

  // Reached only when the build has succeeded. Callers that need no access to the pieces, such as
  // Build, pass null.
  if (parts != nullptr) {
    parts->canvas = canvas;
    parts->gameManager = gameManager;
    parts->saveManager = saveManager;
    parts->currencyManager = currencyManager;
    parts->soundManager = soundManager;
    parts->screenManager = screenManager;
    parts->popupManager = popupManager;
    parts->eventManager = eventManager;
    parts->adsManager = adsManager;
    parts->topBar = topBar;
    parts->mainScreen = mainScreen;
    parts->bundleScreen = bundleScreen;
    parts->levelListScreen = levelListScreen;
    parts->gameScreen = gameScreen;
    parts->levelCompletePopup = levelComplete;
    parts->purchasePackPopup = purchasePack;
    parts->notEnoughCurrencyPopup = notEnough;
    parts->settingsPopup = settings;
    parts->rewardAdGrantedPopup = rewardGranted;
    parts->consentPopup = consent;
  }
  return true;
}

}  // namespace Tovrek::Tessary
