/*
 * Checks that the callbacks in the app's GameServices reach the managers behind them and cope when
 * those managers are absent. The fixture builds a scene, runs one frame and only then fetches the
 * services, so a test calls Start before using them. Effects are read back from the currency
 * manager, from a fake ads manager's counter or from captured log lines.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ServiceSeams.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "services/CurrencyManager.h"
#include "services/TestLog.h"
#include "services/Utilities.h"
#include "ui/IMobileAdsManager.h"
#include "ui/PopupManager.h"
#include "ui/ScreenManager.h"

using namespace Tovrek;
using namespace Tovrek::Tessary;
using Tovrek::Engine::LogLevel;

namespace {

// An ads manager that starts an interstitial whenever one is asked for.
class ReadyAds : public IMobileAdsManager {
public:
  ReadyAds() { Register(this); }
  ~ReadyAds() override { Unregister(this); }
  // A copy would skip Register in the constructor yet still call Unregister in its destructor, so
  // copying is ruled out.
  ReadyAds(const ReadyAds&) = delete;
  ReadyAds& operator=(const ReadyAds&) = delete;

  // Lets a test tell that a true result came from this object.
  int interstitials = 0;

  bool IsInitialized() const override { return true; }
  AdEvent& OnInitialized() override { return onInitialized; }
  bool AreBannerAdsEnabled() const override { return false; }
  bool AreInterstitialAdsEnabled() const override { return true; }
  bool AreRewardAdsEnabled() const override { return false; }
  void ShowBannerAd() override {}
  void HideBannerAd() override {}
  float GetBannerHeightInPixels() const override { return 0; }
  BannerPosition GetBannerPosition() const override { return BannerPosition::Bottom; }
  bool ShowInterstitialAd() override {
    ++interstitials;
    return true;
  }
  AdState RewardAdState() const override { return AdState::None; }
  AdEvent& OnRewardAdLoaded() override { return onRewardAdLoaded; }
  bool ShowRewardAd(AdEvent, RewardAdGrantedEvent) override { return false; }

private:
  AdEvent onInitialized;
  AdEvent onRewardAdLoaded;
};

// The level flow's services as the app wires them, over a scene that holds the game's managers
// (or, with `managers` false, none of them).
class ServiceSeamsTest : public ::testing::Test {
protected:
  // With managers false, the scene stays empty and currencies stays null, so such a test must not
  // dereference it.
  void Start(bool managers) {
    scene = std::make_unique<Engine::Scene>();
    if (managers) {
      // Lives until the closing brace, spanning the creation and setup of the managers, and is
      // gone before the frame runs.
      Engine::Scene::Build build;
      currencies = Engine::SceneObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
      CurrencyInfo coinsInfo;
      coinsInfo.id = "coins";
      coinsInfo.startingAmount = 60;
      currencies->currencyInfos = {coinsInfo};
      Engine::SceneObject::Create("PopupManager")->AddComponent<PopupManager>();
      Engine::SceneObject::Create("ScreenManager")->AddComponent<ScreenManager>()->homeScreenId = "main";
    }
    scene->RunFrame(0.016f);
    services = ServiceSeams::GameManagerServices();
  }
  // Destroys the scene while log still exists; currencies dangles from here on.
  void TearDown() override { scene.reset(); }

  TestLog log;
  std::unique_ptr<Engine::Scene> scene;
  // Not owned here; set only by Start(true).
  CurrencyManager* currencies = nullptr;
  GameServices services;
};

TEST_F(ServiceSeamsTest, CoinsGoThroughTheCurrencyManager) {
  Start(true);
  ASSERT_EQ(currencies->GetAmount("coins"), 60);
  // The balance goes 60 - 25 = 35, then a spend of 36 is refused and leaves 35, then a gift of 50
  // makes 85.
  EXPECT_TRUE(services.trySpend("coins", 25));
  EXPECT_EQ(currencies->GetAmount("coins"), 35);
  EXPECT_FALSE(services.trySpend("coins", 36)) << "more than there is";
  EXPECT_EQ(currencies->GetAmount("coins"), 35);
  services.give("coins", 50);
  EXPECT_EQ(currencies->GetAmount("coins"), 85);
}

// Each call reaches its manager, which answers for an id it does not know in its own words.
TEST_F(ServiceSeamsTest, PopupsAndScreensGoThroughTheirManagers) {
  const struct {
    const char* name;
    // Takes the services as an argument because the table is built before Start fills them in.
    std::function<void(GameServices&)> call;
    const char* logged;
  } cases[] = {
      {"popup", [](GameServices& s) { s.showPopup("level_complete", {}, [](bool, const std::vector<std::any>&) {}); },
       "[PopupController] Popup with id level_complete does not exist"},
      {"screen", [](GameServices& s) { s.showScreen("game"); }, "screenId: game"},
      {"back", [](GameServices& s) { s.backScreen(); }, "no screen on the back stack"},
      // Not on the back stack: the way back ends at home.
      {"back to", [](GameServices& s) { s.backToScreen("bundles"); }, "screenId: main"},
  };
  Start(true);
  for (const auto& c : cases) {
    // Drops messages from Start and earlier cases, so only this call can satisfy the check.
    log.lines.clear();
    c.call(services);
    // Either level counts, since the cases need not report with the same severity.
    EXPECT_GT(log.Count(LogLevel::Error, c.logged) + log.Count(LogLevel::Warning, c.logged), 0) << c.name;
  }
}

TEST_F(ServiceSeamsTest, InterstitialsGoThroughTheRegisteredAdsManager) {
  Start(true);
  EXPECT_FALSE(services.showInterstitialAd()) << "no ads manager: no ad starts";
  // Created after the services were fetched, so the same callback that just returned false must
  // now find this manager. It unregisters itself when the test body ends.
  ReadyAds ads;
  EXPECT_TRUE(services.showInterstitialAd());
  EXPECT_EQ(ads.interstitials, 1);
}

TEST_F(ServiceSeamsTest, TheClockIsTheSystemClock) {
  Start(true);
  // The two clock readings happen at different moments, hence a tolerance of 5000 milliseconds.
  EXPECT_NEAR(services.now(), Utilities::SystemTimeInMilliseconds(), 5000.0);
}

// Without its managers the game buys nothing, and says so, and shows nothing.
TEST_F(ServiceSeamsTest, MissingManagersBuyNothingAndShowNothing) {
  Start(false);
  // A price of zero rules out a short balance as the cause of the refusal.
  EXPECT_FALSE(services.trySpend("coins", 0));
  EXPECT_TRUE(log.Has(LogLevel::Error, "There is no currency manager, nothing can be bought"));
  services.give("coins", 50);
  EXPECT_TRUE(log.Has(LogLevel::Error, "There is no currency manager, 50 coins are lost"));
  EXPECT_FALSE(services.showInterstitialAd());
  // Each of these must simply pass by; a popup that was never shown never closes.
  services.playSound("level-completed");
  // The callback fails the test if it is ever run.
  services.showPopup("level_complete", {}, [](bool, const std::vector<std::any>&) { ADD_FAILURE() << "closed"; });
  services.showScreen("game");
  services.backScreen();
  services.backToScreen("bundles");
}

}  // namespace
