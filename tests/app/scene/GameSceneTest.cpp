/*
 * Builds the whole game scene over a small catalogue of its own and checks what screens, popups
 * and managers hold after clicks, purchases, hints and completed levels. Before a test body runs,
 * the fixture writes that catalogue to a temporary folder, builds the scene, steps it briefly and
 * answers the ads question, so tests begin on the main screen. Tests call handlers directly and
 * then step time by hand, because screen changes and animations advance as frames are run. The
 * handles filled in by the build lead into the current scene and go stale when it is shut down,
 * while the data folder outlives it, which lets a restart find saved progress. A second fixture
 * adds measurements for the level complete popup and its gift celebration.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "ads/MobileAdsManager.h"
#include "app/scene/GameScene.h"
#include "board/BoardCelebration.h"
#include "engine/Device.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/io/FileStorage.h"
#include "engine/io/PackagedData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/LayoutPass.h"
#include "puzzle/GameManager.h"
#include "screens/BundleScreen.h"
#include "screens/ConsentPopup.h"
#include "screens/GameScreen.h"
#include "screens/LevelCompletePopup.h"
#include "screens/LevelListItem.h"
#include "screens/LevelListScreen.h"
#include "screens/MainScreen.h"
#include "screens/NotEnoughCurrencyPopup.h"
#include "screens/PackListItem.h"
#include "screens/PurchasePackPopup.h"
#include "screens/SettingsPopup.h"
#include "screens/TopBar.h"
#include "services/CurrencyManager.h"
#include "services/GameEventManager.h"
#include "services/InvokeOnMainThread.h"
#include "services/SaveManager.h"
#include "services/SoundManager.h"
#include "ui/PopupManager.h"
#include "ui/ProgressBar.h"
#include "ui/ScreenManager.h"

using namespace Tovrek;
using namespace Tovrek::Engine;
using namespace Tovrek::Tessary;
namespace fs = std::filesystem;

namespace {

// The fixed step handed to the scene, so that a wait means the same number of frames on a fast or
// a slow machine.
constexpr float Frame = 1.0f / 30.0f;

// The whole game, built by the game's own builders over the shipped catalogue, in a data folder
// of its own.
class GameSceneTest : public ::testing::Test {
protected:
  // The order matters: the folders must exist before WriteCatalogue, since opening a file for
  // writing does not create its directory, and the catalogue must be on disk before Start reads
  // it. The levels come from the test's own folder, while PackagedData points at the shipped
  // assets.
  void SetUp() override {
    fs::create_directories(dataDir / "assets" / "levels");
    FileStorage::SetDataFolder(dataDir.String());
    WriteCatalogue();
    PackagedData::SetFolder(TESSARY_SOURCE_ASSETS);
    // These three are reset through static calls and do not belong to the scene, so building a new
    // scene is no substitute for clearing them between tests.
    Time::Reset();
    Device::ResetQuit();
    EventSystem::Reset();
    Start();
  }

  // Works for a test that has already stopped or replaced the scene too, because Stop skips an
  // empty pointer.
  void TearDown() override { Stop(); }

  // Also called by a test that restarts the game: the scene and its handles are new, but dataDir
  // keeps its files. A failed build returns from this function before the handles in parts are
  // used.
  void Start() {
    scene = std::make_unique<Scene>();
    Runtime::Wire(*scene, {.input = false});
    {
      // Lives in a block of its own so that it is destroyed before the first frame runs.
      Scene::Build build;
      std::string error;
      // Fills parts, through which the helpers and tests reach the scene's objects. The path is
      // the test's catalogue folder, not the shipped one.
      built = GameScene::BuildFrom((dataDir / "assets").string(), error, &parts);
      ASSERT_TRUE(built) << error;
    }
    Seconds(0.2f);
    // A first start asks about ads before anything else; these players decline.
    consentAskedAtStart = !parts.popupManager->ActivePopups().empty() &&
                          parts.popupManager->ActivePopups().back() == static_cast<Popup*>(parts.consentPopup.Get());
    // The answer is given here so that no popup lies over the main screen when a test body begins;
    // the wait lets the popup finish closing. The flag keeps the fact that it was shown, which can
    // no longer be seen afterwards.
    if (consentAskedAtStart) {
      parts.consentPopup->OnNonPersonalisedClicked();
      Seconds(0.6f);
    }
  }

  // A catalogue of the test's own, so that the checks do not follow the shipped content: two
  // bundles, an open pack of three levels and a pack no test player can afford.
  void WriteCatalogue() {
    // Must be the same folder that Start hands to the builder, as the paths in the catalogue, such
    // as levels/level1.txt, are relative to it.
    const fs::path assets = dataDir / "assets";
    // Two one-cell pieces side by side.
    for (int i = 1; i <= 3; ++i) {
      // The three files differ in their first field alone (t1, t2, t3), so the layout, and with it
      // the number of pieces, is the same in each level.
      WriteFile(assets / "levels" / ("level" + std::to_string(i) + ".txt"),
                "t" + std::to_string(i) + ",0,false,1,2,\n2,3");
    }
    // The tests quote these names, counts and the price word for word: "0 / 3" comes from the
    // three levels of Open Pack, "x 100000" from the price of Dear Pack. The two packs at price 0
    // are open from the start; level files are shared between packs, so progress has to be kept by
    // pack.
    WriteFile(assets / "catalogue.json", R"({"bundles": [
      {"name": "Alpha", "packListItem": "pack_list_item_squares", "packs": [
        {"id": "a_open", "name": "Open Pack", "description": "Three levels.", "unlock": "none", "price": 0,
         "levels": ["levels/level1.txt", "levels/level2.txt", "levels/level3.txt"]},
        {"id": "a_locked", "name": "Dear Pack", "description": "For coins.", "unlock": "coins", "price": 100000,
         "levels": ["levels/level1.txt", "levels/level2.txt"]}]},
      {"name": "Beta", "packListItem": "pack_list_item_triangles", "packs": [
        {"id": "b_open", "name": "Beta Pack", "description": "Two levels.", "unlock": "none", "price": 0,
         "levels": ["levels/level1.txt", "levels/level2.txt"]}]}]})");
  }

  // Returns void because a fatal gtest assertion needs it. Such an assertion leaves only this
  // function, so the caller carries on with its next file. Binary mode writes the text byte for
  // byte, without newline translation.
  static void WriteFile(const fs::path& path, const std::string& text) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }

  // Shutdown runs while the scene object still exists, and only then is it destroyed. Calling this
  // twice is harmless. The handles in parts are not cleared, so read nothing through them until
  // Start has filled them again.
  void Stop() {
    if (scene) {
      scene->Shutdown();
      scene.reset();
    }
  }

  // Rounds up to whole frames: Seconds(Frame) runs exactly one, Seconds(0.05f) runs two (at 0 and
  // 0.033), and zero runs none. Checks placed after a wait therefore need a little slack around
  // the moment they test.
  void Seconds(float seconds) {
    for (float t = 0; t < seconds; t += Frame) {
      scene->RunFrame(Frame);
    }
  }

  // This and the helpers below look the object up through parts at each call, so they follow a
  // restart. A reference kept across Stop would dangle.
  GameManager& Game() { return *parts.gameManager.Get(); }
  ScreenManager& Screens() { return *parts.screenManager.Get(); }
  TextLabel& Header() { return *parts.topBar->headerText.Get(); }
  std::string CurrentScreen() { return Screens().CurrentScreenId(); }

  // The pack items the bundle screen shows, in list order.
  std::vector<PackListItem*> PackItems() {
    // Reads the container of the bundle now selected, so the result changes with paging. The
    // pointers belong to the scene.
    std::vector<PackListItem*> items;
    UINode* container = parts.bundleScreen->ActivePackListContainer();
    for (int i = 0; i < container->Owner()->ChildCount(); ++i) {
      SceneObject* child = container->Owner()->Child(i);
      // Children without the component and items switched off are left out, so index 0 is the
      // first pack on show and not simply the first child. Callers use at(), which throws when an
      // item is missing instead of reading past the end.
      if (auto* item = child->GetComponent<PackListItem>(); item != nullptr && child->ActiveSelf()) {
        items.push_back(item);
      }
    }
    return items;
  }

  // Fires the button's handlers directly, with no pointer position or hit test. A test using it
  // proves what a click does, not that the item can be reached by a finger.
  static void Click(PackListItem& item) { item.UIButton()->onClick.Invoke(); }

  // The wait outlasts the screen change, so callers find the new screen settled, with its fades at
  // their end values.
  void OpenBundles() {
    Screens().Show("bundles");
    Seconds(0.6f);
  }

  // Bundles → the first pack's level list.
  void OpenFirstPack() {
    OpenBundles();
    Click(*PackItems().at(0));
    Seconds(0.6f);
  }

  // Gives null when the handler has no item at this index or the item is of another type, hence
  // the null checks before use in the tests. The index is zero-based: LevelItem(0) is the level
  // labelled 1.
  LevelListItem* LevelItem(int index) {
    auto* item = parts.levelListScreen->levelListHandler->ItemAt(index);
    return dynamic_cast<LevelListItem*>(item);
  }

  // Solves the level by putting each piece on its own anchor, through the game manager and without
  // dragging. The last placement completes the level. No frame is run here, so the caller must
  // wait for BoardCelebration::Pause before expecting the popup.
  void CompleteActiveLevel() {
    LevelData* level = Game().ActiveLevelData();
    ASSERT_NE(level, nullptr);
    for (const auto& shape : level->Shapes()) {
      Game().SetShapePlaced(shape, shape.Anchor());
    }
  }

  // Both indices are zero-based positions in the catalogue: Pack(0, 1) is Dear Pack in Alpha. It
  // returns the game manager's own entry, so its address can be compared with what a screen holds,
  // but it must be fetched anew after a restart.
  PackInfo& Pack(int bundle, int pack) {
    return Game().bundleInfos[static_cast<std::size_t>(bundle)].packInfos[static_cast<std::size_t>(pack)];
  }

  // Declared before the scene because members are destroyed in reverse order: the folder goes
  // last, after anything that may still use its files.
  const TempFolder dataDir{"scene"};
  std::unique_ptr<Scene> scene;
  // Refilled by each Start; the objects behind the handles are the scene's, not the fixture's.
  GameScene::Parts parts;
  bool built = false;
  bool consentAskedAtStart = false;
};

// Comparing each Instance() with the handle from the build shows that the rest of the game talks
// to the very object that was built, not to a second one.
TEST_F(GameSceneTest, StartsWithEveryManagerAndTheMainScreen) {
  EXPECT_EQ(GameManager::Instance(), parts.gameManager.Get());
  EXPECT_EQ(SaveManager::Instance(), parts.saveManager.Get());
  EXPECT_EQ(CurrencyManager::Instance(), parts.currencyManager.Get());
  EXPECT_EQ(SoundManager::Instance(), parts.soundManager.Get());
  EXPECT_EQ(ScreenManager::Instance(), parts.screenManager.Get());
  EXPECT_EQ(PopupManager::Instance(), parts.popupManager.Get());
  EXPECT_EQ(GameEventManager::Instance(), parts.eventManager.Get());
  EXPECT_NE(parts.adsManager.Get(), nullptr);
  EXPECT_NE(InvokeOnMainThread::Instance(), nullptr);

  EXPECT_EQ(CurrentScreen(), "main");
  EXPECT_TRUE(Screens().BackStack().empty());
  EXPECT_EQ(parts.mainScreen->Owner()->GetComponent<FadeGroup>()->alpha, 1.0f);
  EXPECT_EQ(parts.bundleScreen->Owner()->GetComponent<FadeGroup>()->alpha, 0.0f);
  EXPECT_EQ(parts.topBar->backButton->alpha, 0.0f) << "no way back from the home screen";
  EXPECT_TRUE(consentAskedAtStart) << "a first start asks for the ads consent";
  EXPECT_TRUE(parts.popupManager->ActivePopups().empty()) << "answering it closes it";
  // The top bar heard the bundle screen announce its first bundle during the screen manager's
  // start, which it only can when it registered first.
  EXPECT_EQ(parts.topBar->selectedBundleInfo, &Game().bundleInfos[0]);
  // The data folder is new, so there is no saved balance and the amount must be the configured
  // starting one.
  EXPECT_EQ(parts.currencyManager->GetAmount("coins"), parts.currencyManager->currencyInfos.at(0).startingAmount);
}

// SetUp has already started a good game, which must go before another scene is built. The new
// scene is left for TearDown to shut down.
TEST_F(GameSceneTest, RefusesToStartWithoutACatalogue) {
  Stop();
  scene = std::make_unique<Scene>();
  Scene::Build build;
  std::string error;
  // A fresh set of handles, because the fixture's own still holds those of the first start and
  // could not show that nothing was built.
  GameScene::Parts none;
  EXPECT_FALSE(GameScene::BuildFrom((dataDir / "no-assets").string(), error, &none));
  EXPECT_NE(error.find("catalogue.json"), std::string::npos) << error;
  EXPECT_EQ(none.screenManager.Get(), nullptr) << "nothing is built on a failed load";
}

// Walks from main to bundles, levels, the board and home again in one session, since the header
// and the back button depend on the screen being left as well as on the one entered.
TEST_F(GameSceneTest, TopBarNamesEveryScreenAndFadesTheBackButton) {
  OpenBundles();
  EXPECT_EQ(Header().text, "BUNDLES");
  EXPECT_FLOAT_EQ(parts.topBar->backButton->alpha, 1.0f) << "faded in on leaving main";

  Click(*PackItems().at(0));
  Seconds(0.6f);
  EXPECT_EQ(CurrentScreen(), "pack_levels");
  EXPECT_EQ(Header().text, "Alpha") << "the bundle's name, not the pack's";
  EXPECT_EQ(parts.levelListScreen->packNameText->text, "Open Pack");
  EXPECT_FLOAT_EQ(parts.topBar->backButton->alpha, 1.0f) << "unchanged between two non-home screens";

  LevelItem(0)->UIButton()->onClick.Invoke();
  Seconds(0.6f);
  EXPECT_EQ(CurrentScreen(), "game");
  EXPECT_EQ(Header().text, "LEVEL 1");

  // The next level while on the board: the number changes at once, without the swap.
  Game().NextLevel();
  EXPECT_EQ(Header().text, "LEVEL 2");
  EXPECT_FLOAT_EQ(Header().color.a, 1.0f);

  Screens().Home();
  Seconds(0.6f);
  EXPECT_EQ(CurrentScreen(), "main");
  EXPECT_EQ(Header().text, "");
  EXPECT_FLOAT_EQ(parts.topBar->backButton->alpha, 0.0f);
}

// With nothing completed only the first level is playable; completing it must open the second and
// leave the third locked.
TEST_F(GameSceneTest, LevelListShowsLockedOpenAndCompletedLevels) {
  OpenFirstPack();
  ASSERT_NE(LevelItem(2), nullptr);
  EXPECT_EQ(LevelItem(0)->State(), LevelListItem::DisplayState::Playable);
  EXPECT_EQ(LevelItem(1)->State(), LevelListItem::DisplayState::Locked);

  // A locked level does not start.
  LevelItem(1)->UIButton()->onClick.Invoke();
  Seconds(0.1f);
  EXPECT_EQ(CurrentScreen(), "pack_levels");

  LevelItem(0)->UIButton()->onClick.Invoke();
  Seconds(0.6f);
  CompleteActiveLevel();
  // The popup opens only after the board's celebration, so a shorter wait would find the list of
  // active popups empty.
  Seconds(BoardCelebration::Pause + 0.5f);
  ASSERT_EQ(parts.popupManager->ActivePopups().size(), 1u);
  // The action's name decides where the player goes once the popup closes; this one leads back to
  // the list, where the items must show the new state.
  parts.levelCompletePopup->HideWithAction("back_to_level_list");
  Seconds(0.6f);
  ASSERT_EQ(CurrentScreen(), "pack_levels");

  // One row for each state an item can be in. The number stays visible beside the completed mark,
  // and gives way to the lock on a locked level.
  struct Expected {
    int index;
    LevelListItem::DisplayState state;
    bool number, complete, locked;
  };
  for (const Expected& e : {Expected{0, LevelListItem::DisplayState::Completed, true, true, false},
                            Expected{1, LevelListItem::DisplayState::Playable, true, false, false},
                            Expected{2, LevelListItem::DisplayState::Locked, false, false, true}}) {
    LevelListItem* item = LevelItem(e.index);
    ASSERT_NE(item, nullptr) << e.index;
    EXPECT_EQ(item->State(), e.state) << e.index;
    EXPECT_EQ(item->levelNumberText->Enabled(), e.number) << e.index;
    EXPECT_EQ(item->completeIcon->Enabled(), e.complete) << e.index;
    EXPECT_EQ(item->lockedIcon->Enabled(), e.locked) << e.index;
    // Checked on the locked item too: its label is hidden, but already holds "3".
    EXPECT_EQ(item->levelNumberText->text, std::to_string(e.index + 1));
  }

  // The bundle screen shows the pack's new progress when entered again.
  Screens().Back();
  // The change back runs its course before the item is read; one level of three is now complete.
  Seconds(0.6f);
  EXPECT_EQ(PackItems().at(0)->progressText->text, "1 / 3");
}

// The two packs of the first bundle cover both looks of an item: progress bar without lock, and
// lock with price without progress bar.
TEST_F(GameSceneTest, BundleScreenShowsPacksAndTheirLocks) {
  OpenBundles();
  std::vector<PackListItem*> items = PackItems();
  ASSERT_EQ(items.size(), 2u);
  PackListItem& open = *items[0];
  PackListItem& locked = *items[1];
  EXPECT_EQ(open.nameText->text, "Open Pack");
  EXPECT_EQ(open.descriptionText->text, "Three levels.");
  EXPECT_EQ(open.progressText->text, "0 / 3");
  EXPECT_TRUE(open.progressBarContainer->Owner()->ActiveSelf());
  EXPECT_FALSE(open.lockedContainer->ActiveSelf());
  EXPECT_FALSE(open.coinsLockedContainer->ActiveSelf());
  EXPECT_EQ(locked.nameText->text, "Dear Pack");
  EXPECT_FALSE(locked.progressBarContainer->Owner()->ActiveSelf());
  EXPECT_TRUE(locked.lockedContainer->ActiveSelf());
  EXPECT_TRUE(locked.coinsLockedContainer->ActiveSelf());
  // Written as plain digits, so a price of 100000 has no separator in it.
  EXPECT_EQ(locked.coinsAmountText->text, "100000") << "no grouping";
  EXPECT_FALSE(parts.bundleScreen->leftBundleButton->interactable) << "first bundle";
  EXPECT_TRUE(parts.bundleScreen->rightBundleButton->interactable);
}

// Two lists take turns: the old one slides out by one screen width while the new one comes to rest
// at x = 0.
TEST_F(GameSceneTest, PagingSlidesTheListsAndIgnoresClicksMeanwhile) {
  OpenBundles();
  BundleScreen& bundles = *parts.bundleScreen.Get();
  UINode* first = bundles.ActivePackListContainer();
  // The distance of a slide, read from the laid-out screen so that the checks hold at any window
  // size.
  const float width = bundles.Owner()->Node().GetRect().width;
  bundles.OnRightButtonClicked();
  UINode* second = bundles.ActivePackListContainer();
  ASSERT_NE(first, second);
  EXPECT_TRUE(bundles.isAnimatingContainers);
  // No frame has run since the first press, so the slide is certainly still under way.
  bundles.OnRightButtonClicked();  // during the slide: ignored
  EXPECT_EQ(bundles.currentBundleIndex, 1);
  Seconds(0.6f);
  EXPECT_FALSE(bundles.isAnimatingContainers);
  EXPECT_NEAR(second->anchoredPosition.x, 0, 0.01f);
  EXPECT_NEAR(first->anchoredPosition.x, -width, 0.01f) << "the old list left to the left";
  EXPECT_EQ(bundles.bundleText->text, "Beta");
  EXPECT_EQ(parts.topBar->selectedBundleInfo, &Game().bundleInfos[1]);
  EXPECT_TRUE(bundles.leftBundleButton->interactable);
  EXPECT_EQ(PackItems().at(0)->nameText->text, "Beta Pack");
  EXPECT_FALSE(bundles.rightBundleButton->interactable) << "last bundle";

  bundles.OnLeftButtonClicked();
  Seconds(0.6f);
  EXPECT_EQ(bundles.ActivePackListContainer(), first);
  // The mirror image of the first slide: the list of the second bundle now rests at +width, where
  // it was at 0 before.
  EXPECT_NEAR(second->anchoredPosition.x, width, 0.01f) << "paging back moves the lists to the right";
}

// Takes the same pack and the same popup through three attempts in a row, so each must leave both
// ready for the next.
TEST_F(GameSceneTest, BuyingALockedPack) {
  CurrencyManager& coins = *parts.currencyManager.Get();
  // The second attempt depends on this being below the price of 100000.
  const int start = coins.GetAmount("coins");
  PackInfo& pack = Pack(0, 1);
  OpenBundles();

  // Cancelled: nothing changes.
  Click(*PackItems().at(1));
  Seconds(0.5f);
  PurchasePackPopup& popup = *parts.purchasePackPopup.Get();
  ASSERT_EQ(popup.CurrentState(), Popup::State::Shown);
  // Built from the bundle's name and the pack's name, while the item in the list shows the pack's
  // name alone.
  EXPECT_EQ(popup.messageText->text, "Unlock pack Alpha - Dear Pack for:");
  EXPECT_EQ(popup.amountText->text, "x 100000");
  popup.Hide(true);
  Seconds(0.5f);
  EXPECT_TRUE(Game().IsPackLocked(pack));
  EXPECT_EQ(coins.GetAmount("coins"), start);

  // Too few coins: still locked, the not-enough popup on top, the screen where it was.
  Click(*PackItems().at(1));
  Seconds(0.5f);
  popup.Unlock();
  Seconds(0.5f);
  EXPECT_TRUE(Game().IsPackLocked(pack));
  EXPECT_EQ(CurrentScreen(), "bundles");
  EXPECT_EQ(parts.notEnoughCurrencyPopup->CurrentState(), Popup::State::Shown);
  EXPECT_EQ(parts.notEnoughCurrencyPopup->titleText->text, "Not enough coins");
  // Closed before the next click so that the third attempt starts with this popup out of the way.
  parts.notEnoughCurrencyPopup->Hide(true);
  Seconds(0.5f);

  // Enough coins: bought, and straight on to its levels.
  coins.Give("coins", 100000);
  Click(*PackItems().at(1));
  Seconds(0.5f);
  popup.Unlock();
  Seconds(0.6f);
  EXPECT_FALSE(Game().IsPackLocked(pack));
  EXPECT_EQ(coins.GetAmount("coins"), start);
  EXPECT_EQ(CurrentScreen(), "pack_levels");
  // Compared by address: the level list must show the game manager's own entry for the bought
  // pack.
  EXPECT_EQ(parts.levelListScreen->currentPackInfo, &pack);
  // The level list is on screen by now, but the bundle screen's items still exist and can be read,
  // so the refresh is seen without going back.
  EXPECT_EQ(PackItems().at(1)->progressText->text, "0 / 2") << "the item shows progress now";
}

// The checks follow the click with no frame between them: the coins, the saved hint and the shape
// on the board must all change within the call.
TEST_F(GameSceneTest, HintButtonShowsItsPriceAndSpendsIt) {
  OpenFirstPack();
  LevelItem(0)->UIButton()->onClick.Invoke();
  Seconds(0.6f);
  SceneObject* hint = parts.gameScreen->Owner()->Find("HintButton");
  ASSERT_NE(hint, nullptr);
  // Found by its path below the button, so renaming Face, Price or Amount in the builder makes
  // this lookup fail.
  TextLabel* price = hint->Find("Face/Price/Amount")->GetComponent<TextLabel>();
  EXPECT_EQ(price->text, std::to_string(Game().hintCoinCost));
  const int before = parts.currencyManager->GetAmount("coins");
  parts.gameScreen->OnHintClicked();
  EXPECT_EQ(parts.currencyManager->GetAmount("coins"), before - Game().hintCoinCost);
  // The hint is recorded in the level's save data as well as shown on the board.
  EXPECT_EQ(Game().ActiveLevelSaveData()->hintsPlaced.size(), 1u);
  EXPECT_FALSE(parts.gameScreen->gameArea->HintShapeObjects().empty());
}

// Once every piece is hinted the button shows as spent (dimmed, no price), and a press costs
// nothing and answers with the soft "no".
TEST_F(GameSceneTest, HintButtonShowsAsSpentWhenNothingIsLeftAndSaysNo) {
  OpenFirstPack();
  LevelItem(0)->UIButton()->onClick.Invoke();
  Seconds(0.6f);
  SceneObject* hint = parts.gameScreen->Owner()->Find("HintButton");
  ASSERT_NE(hint, nullptr);
  SceneObject* price = hint->Find("Face/Price");
  ASSERT_NE(price, nullptr);
  EXPECT_TRUE(price->ActiveSelf());
  EXPECT_FLOAT_EQ(FadeGroup::AlphaAt(*hint), 1.0f);
  // Two for the test's levels, so the loop below presses twice and uses up the hints. The starting
  // coins have to cover both.
  const std::size_t pieces = Game().ActiveLevelData()->Shapes().size();
  for (std::size_t i = 0; i < pieces; ++i) {
    parts.gameScreen->OnHintClicked();
  }
  // Gives the button some frames to take on its spent look before that is checked.
  Seconds(0.1f);
  EXPECT_TRUE(parts.gameScreen->IsHintSpent());
  EXPECT_FALSE(price->ActiveSelf()) << "no price on a spent button";
  EXPECT_LT(FadeGroup::AlphaAt(*hint), 1.0f) << "dimmed";

  // Read after the paid hints, so that the comparison measures the one extra press alone.
  const int before = parts.currencyManager->GetAmount("coins");
  parts.gameScreen->OnHintClicked();
  EXPECT_EQ(parts.currencyManager->GetAmount("coins"), before);
  EXPECT_EQ(Game().ActiveLevelSaveData()->hintsPlaced.size(), pieces);
  // Searched by id, since other sounds may be playing too, and straight after the press, before a
  // short sound could have ended.
  const auto& playing = parts.soundManager->PlayingAudioSources();
  EXPECT_TRUE(std::any_of(playing.begin(), playing.end(), [](const SoundManager::PlayingSound& sound) {
    return sound.soundInfo.id == GameScreen::HintRefusedSoundId;
  })) << "a press is answered with the soft no";

  // Lifting nothing changes; a reset keeps the hints, so the button stays spent.
  parts.gameScreen->OnResetClicked();
  Seconds(0.1f);
  EXPECT_TRUE(parts.gameScreen->IsHintSpent());
}

// Covers both directions: the stored choice must reach the switches when the popup opens, and a
// switch moved afterwards must reach the sound manager.
TEST_F(GameSceneTest, SettingsKeepTheStoredSwitches) {
  // Stored as off; the switches default to on and announce that when they start.
  parts.soundManager->SetSoundTypeOnOff(SoundType::Music, false);
  parts.popupManager->Show("settings");
  Seconds(0.5f);
  SettingsPopup& settings = *parts.settingsPopup.Get();
  ASSERT_TRUE(settings.SwitchesBound());
  EXPECT_FALSE(parts.soundManager->IsMusicOn()) << "the switches' defaults did not overwrite the choice";
  EXPECT_FALSE(settings.musicToggle->IsOn());
  EXPECT_TRUE(settings.soundToggle->IsOn());
  // Music goes from off to on and sound from on to off, so neither check could pass on a value
  // that had been there all along.
  settings.musicToggle->SetToggle(true, false);
  EXPECT_TRUE(parts.soundManager->IsMusicOn());
  settings.soundToggle->SetToggle(false, false);
  EXPECT_FALSE(parts.soundManager->IsSoundEffectsOn());
}

// Stop destroys the first game's managers, so the completed level can reach the second game only
// through the files in dataDir.
TEST_F(GameSceneTest, ProgressComesBackAfterARestart) {
  OpenFirstPack();
  LevelItem(0)->UIButton()->onClick.Invoke();
  Seconds(0.6f);
  CompleteActiveLevel();
  Seconds(0.5f);
  // Sent while the scene is still alive, as an app is told when it goes to the background; after
  // Stop nobody would be left to hear it.
  scene->SendApplicationPause(true);
  Stop();
  Start();
  // The pack is looked up after the restart because entries of the old game manager are gone.
  EXPECT_EQ(Game().GetNumCompletedLevels(Pack(0, 0)), 1);
  EXPECT_EQ(CurrentScreen(), "main");
}

// The level complete popup as the level play opens it, with its seven values.
class LevelCompletePopupTest : public GameSceneTest {
protected:
  // The name hides the Popup class inside this fixture, yet Popup::State still compiles, because
  // lookup of a name before :: ignores functions.
  LevelCompletePopup& Popup() { return *parts.levelCompletePopup.Get(); }
  // The popup reads these values by position, so their order is the contract. Three flags followed
  // by four numbers: swapping two of a kind would still compile and show wrong results. No level
  // has to be active.
  void Open(bool isLast, bool isFirst, bool gift, int before, int number, int every, int coins) {
    parts.popupManager->Show("level_complete", {isLast, isFirst, gift, before, number, every, coins});
  }
  // The width the fill has at this moment, including halfway through its animation.
  float FillWidth() { return Popup().giftProgressBar->bar->sizeDelta.x; }
  // The width expected at a progress from 0 to 1. It grows in a straight line from minSize, not
  // from zero: with a minimum of 20 and a fill area of 220, progress 0.4 gives 20 + 200 * 0.4 =
  // 100.
  float WidthAt(float progress) {
    ProgressBar& bar = *Popup().giftProgressBar.Get();
    return bar.minSize + (bar.barFillArea->GetRect().width - bar.minSize) * progress;
  }
  // Counts the sources playing right now, so it must be read soon after the start; a sound played
  // twice at once would give 2.
  int GiftSounds() {
    int count = 0;
    for (const auto& playing : parts.soundManager->PlayingAudioSources()) {
      count += playing.soundInfo.id == "gift-awarded" ? 1 : 0;
    }
    return count;
  }
  bool OverlayShown() { return Popup().giftAnimContainer->Owner()->ActiveSelf(); }
};

// Runs its cases in one scene, so each showing also has to clear what the one before it left.
TEST_F(LevelCompletePopupTest, ReadsItsSevenValues) {
  struct Case {
    const char* name;
    bool isLast, isFirst, gift;
    int before, number, every;
    std::string counter;
    float from, to;
  };
  // A first completion moves the bar from before to number: 2 and 3 of 5 give 0.4 and 0.6. The
  // completion that earns a gift stays at "5 / 5" and does not wrap to 0. A replay rests at
  // before: 3 of 5 is 0.6 at both ends, whatever number says. After two gifts, 10 leaves a
  // remainder of 0 by 5, hence "0 / 5".
  const Case cases[] = {
      {"first completion, no gift", false, true, false, 2, 3, 5, "3 / 5", 0.4f, 0.6f},
      {"first completion earning the gift", false, true, true, 4, 5, 5, "5 / 5", 0.8f, 1.0f},
      {"replay", false, false, false, 3, 2, 5, "3 / 5", 0.6f, 0.6f},
      {"replay after two gifts, last level", true, false, false, 10, 10, 5, "0 / 5", 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.isLast, c.isFirst, c.gift, c.before, c.number, c.every, 50);
    // One frame lets the popup take its values while the bar is still at its starting width.
    Seconds(Frame);
    EXPECT_EQ(Popup().giftProgressText->text, c.counter) << "the counter is set at once";
    EXPECT_NEAR(FillWidth(), WidthAt(c.from), 0.5f);
    EXPECT_EQ(Popup().nextLevelButton->ActiveSelf(), !c.isLast);
    EXPECT_EQ(Popup().backToMenuButton->ActiveSelf(), c.isLast);
    // Late enough for the bar to have arrived, yet before the celebration, which begins one second
    // after the entrance; the further 0.3 seconds below go past that point.
    Seconds(Popup().animDuration + 0.9f);
    EXPECT_NEAR(FillWidth(), WidthAt(c.to), 0.5f);
    Seconds(0.3f);
    EXPECT_EQ(OverlayShown(), c.gift) << "only a gift is celebrated";
    // In the gift case this cuts the celebration short just after it began, and the replay that
    // follows must still show the right bar and no overlay.
    Popup().Hide(true);
    Seconds(0.5f);
  }
}

TEST_F(LevelCompletePopupTest, GiftCelebrationRunsItsTimelineAndResets) {
  GiftBox& box = *Popup().giftBox.Get();
  // Parent, scale and position are noted before the first showing, because the celebration moves
  // the box into the overlay and changes all three.
  SceneObject* authoredParent = box.Owner()->Parent();
  const Vec2 authoredScale = box.Owner()->Node().localScale;
  const Vec2 authoredPosition = box.Owner()->Node().anchoredPosition;

  Open(false, true, true, 4, 5, 5, 50);
  // The entrance's length, from which the times below are counted: checks fall at about d + 0.9, d
  // + 1.1, d + 2.3 and d + 3.3 seconds.
  const float d = Popup().animDuration;
  Seconds(d + 0.9f);
  EXPECT_FALSE(OverlayShown());
  EXPECT_EQ(GiftSounds(), 0);
  Seconds(0.2f);
  EXPECT_TRUE(OverlayShown()) << "the celebration starts at the entrance + 1 s";
  EXPECT_EQ(GiftSounds(), 1);
  EXPECT_EQ(Popup().giftAmountText->text, "+50");
  EXPECT_EQ(box.Owner()->Parent(), Popup().giftAnimContainer->Owner()) << "the box flies inside the overlay";
  Seconds(1.2f);
  EXPECT_NEAR(box.Owner()->Node().anchoredPosition.x, 0, 1) << "at the centre after the 1 s flight";
  EXPECT_NEAR(box.Owner()->Node().localScale.y, 1, 0.01f);
  EXPECT_TRUE(box.IsWaitingForTap());
  Seconds(1.0f);
  EXPECT_TRUE(box.IsWaitingForTap()) << "it waits to be opened";
  EXPECT_TRUE(box.giftTop->Owner()->ActiveSelf()) << "closed until then";
  box.RequestOpen();  // the player's tap
  Seconds(Frame);
  EXPECT_FALSE(box.IsWaitingForTap());
  // Generous time for opening, coins and fade to finish; how long each of them takes is not
  // checked here.
  Seconds(4.0f);
  EXPECT_FALSE(OverlayShown()) << "faded out and put away";
  EXPECT_FLOAT_EQ(Popup().giftAnimContainer->alpha, 1.0f);
  // The box is back beside the bar, closed, waiting for the next gift.
  EXPECT_EQ(box.Owner()->Parent(), authoredParent);
  EXPECT_EQ(box.Owner()->Node().localScale, authoredScale);
  EXPECT_EQ(box.Owner()->Node().anchoredPosition, authoredPosition);
  EXPECT_TRUE(box.giftTop->Owner()->ActiveSelf());
  EXPECT_TRUE(box.giftBase->Owner()->ActiveSelf());
  EXPECT_FALSE(box.giftContainer->Owner()->ActiveSelf());
  EXPECT_FLOAT_EQ(FadeGroup::AlphaAt(*box.giftBase->Owner()), 1.0f) << "faded back in";

  // The next showing starts from the authored box.
  Popup().Hide(true);
  Seconds(0.5f);
  // A first completion without a gift, just after one was earned: 6 levels leave a remainder of 1
  // by 5, so the counter starts over at "1 / 5".
  Open(false, true, false, 5, 6, 5, 50);
  Seconds(Frame);
  EXPECT_EQ(box.Owner()->Parent(), authoredParent);
  EXPECT_EQ(box.Owner()->Node().localScale, authoredScale);
  EXPECT_EQ(box.Owner()->Node().anchoredPosition, authoredPosition);
  EXPECT_TRUE(box.giftTop->Owner()->ActiveSelf());
  EXPECT_FALSE(box.giftContainer->Owner()->ActiveSelf());
  EXPECT_FLOAT_EQ(box.giftBase->alpha, 1.0f);
  EXPECT_EQ(Popup().giftProgressText->text, "1 / 5");
}

// Here the seven values come from a level really completed, not from Open, which ties the game
// manager's order of values to the popup's reading of them.
TEST_F(LevelCompletePopupTest, CompletingALevelOpensItWithTheGameManagersValues) {
  OpenFirstPack();
  LevelItem(0)->UIButton()->onClick.Invoke();
  Seconds(0.6f);
  CompleteActiveLevel();
  // The board celebrates before the popup opens.
  Seconds(BoardCelebration::Pause + 0.1f);
  // Anything but hidden will do, since the popup may still be in its entrance this soon after the
  // pause.
  ASSERT_EQ(Popup().CurrentState() == Popup::State::Hidden, false);
  const auto& shown = Popup().Shown();
  EXPECT_FALSE(shown.isLast);
  EXPECT_TRUE(shown.isFirst);
  EXPECT_EQ(shown.before, 0);
  EXPECT_EQ(shown.number, 1);
  EXPECT_EQ(shown.every, Game().numLevelsForGift);
  EXPECT_EQ(shown.coins, Game().numCoinsPerGift);
  Popup().HideWithAction("next_level");
  Seconds(0.6f);
  EXPECT_EQ(CurrentScreen(), "game");
  // The index is zero-based while the header counts from one, so index 1 is "LEVEL 2".
  EXPECT_EQ(Game().ActiveLevelData()->LevelIndex(), 1);
  EXPECT_EQ(Header().text, "LEVEL 2");
}

}  // namespace
