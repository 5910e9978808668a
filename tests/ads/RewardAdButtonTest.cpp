/*
 * Drives the reward button through a whole small scene: coins, popups, the ads manager and the
 * local ad network. A test sets the ads settings, calls Build, adjusts the button's fields and
 * only then runs the first frame. Visibility then follows two things, a loaded reward video and,
 * if asked for, a low balance. Tests that build the scene more than once must destroy the old
 * objects and reset the local network and its video in between.
 */
#include "ads/RewardAdButton.h"

#include <gtest/gtest.h>

#include <any>
#include <string>

#include "AdsTestSupport.h"
#include "ads/MobileAdsManager.h"
#include "ads/RewardAdGrantedPopup.h"
#include "engine/Canvas.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "services/CurrencyManager.h"
#include "ui/PopupManager.h"

using namespace Tovrek;
using Engine::SceneObject;
using AdState = IMobileAdsManager::AdState;

namespace {

class RewardAdButtonTest : public AdsTest {
protected:
  void SetUp() override {
    AdsTest::SetUp();
    // Only reward ads are on, and with no consent required the manager can start without a popup
    // or a region check.
    UseNetworks("None", "None", "AdMob");
    Settings().consentSetting = MobileAdsSettings::ConsentSetting::NotRequired;
  }
  // The scene of a screen with a reward button: coins, popups, the ads manager.
  void Build(int coins) {
    // Runs no frame itself, so the caller can still change the button's fields before it starts.
    SceneObject* canvas = SceneObject::Create("canvas");
    canvas->AddComponent<Engine::Canvas>();
    Engine::Scene::Build build;
    currencies = SceneObject::Create("currencies")->AddComponent<CurrencyManager>();
    currencies->currencyInfos = {CurrencyInfo{"coins", coins, {}}};
    grantedPopup = SceneObject::Create("granted", canvas)->AddComponent<RewardAdGrantedPopup>();
    grantedPopup->titleText = SceneObject::Create("title", grantedPopup->Owner())->AddComponent<Engine::TextLabel>();
    grantedPopup->messageText =
        SceneObject::Create("message", grantedPopup->Owner())->AddComponent<Engine::TextLabel>();
    // The id is the same as the button's rewardGrantedPopupId below; if the two differ, the popup
    // is not found.
    SceneObject::Create("popups")->AddComponent<PopupManager>()->popupInfos = {{"reward_ad_granted", grantedPopup}};
    ads = SceneObject::Create("ads")->AddComponent<MobileAdsManager>();
    SceneObject* buttonObject = SceneObject::Create("watch", canvas);
    clickable = buttonObject->AddComponent<Engine::Button>();
    button = buttonObject->AddComponent<RewardAdButton>();
    button->currencyId = "coins";
    button->amountToReward = 25;
    // The visible part is a child, so hiding it leaves the object with the button component active
    // and able to show it again.
    button->uiContainer = SceneObject::Create("visible part", buttonObject);
    button->rewardGrantedPopupId = "reward_ad_granted";
    button->rewardGrantedPopupTitle = "Coins added";
    button->rewardGrantedPopupMessage = "25 coins were added to your balance.";
  }
  // Reads the container's own flag only; whether its parents are active plays no part.
  bool Visible() const { return button->uiContainer->ActiveSelf(); }

  CurrencyManager* currencies = nullptr;
  RewardAdGrantedPopup* grantedPopup = nullptr;
  MobileAdsManager* ads = nullptr;
  Engine::Button* clickable = nullptr;
  RewardAdButton* button = nullptr;
};

}  // namespace

TEST_F(RewardAdButtonTest, WithoutRewardAdsTheButtonNeverShowsNorListens) {
  Settings().adsEnabled = false;
  Build(0);
  // Counted after Build but before the first frame, so handlers that others have added do not
  // matter and only one added by the button would show.
  const std::size_t currencyHandlers = currencies->OnCurrencyChanged.Count();
  Frame();
  EXPECT_FALSE(Visible());
  EXPECT_EQ(ads->OnRewardAdLoaded().Count(), 0u);
  EXPECT_EQ(clickable->onClick.Count(), 0u);
  EXPECT_EQ(currencies->OnCurrencyChanged.Count(), currencyHandlers);
  // A balance change is one of the events that can make a button show itself, so it is tried here
  // too.
  currencies->Give("coins", 1);
  PumpFor(0.2f);
  EXPECT_FALSE(Visible());
}

TEST_F(RewardAdButtonTest, ALowCurrencyThresholdShowsTheButtonOnlyAtOrBelowIt) {
  struct Case {
    int coins;
    bool visible;
  };
  // The two balances lie on either side of the limit of 10: at 10 the button shows, at 11 it does
  // not.
  for (const Case c : {Case{10, true}, Case{11, false}}) {
    SCOPED_TRACE(c.coins);
    Build(c.coins);
    button->showOnlyWhenCurrencyIsLow = true;
    button->currencyShowTheshold = 10;
    Frame();
    EXPECT_FALSE(Visible()) << "hidden until a video has loaded";
    ASSERT_TRUE(PumpUntil([&] { return ads->RewardAdState() == AdState::Loaded; }));
    EXPECT_EQ(Visible(), c.visible);
    // Moves the balance across the limit in each direction: 10 + 1 = 11 hides the button, 11 - 1 =
    // 10 shows it. No frame runs before the next check, so the change itself must trigger the
    // update.
    currencies->Give("coins", c.visible ? 1 : -1);
    EXPECT_EQ(Visible(), !c.visible) << "re-evaluated when the balance changes";
    for (SceneObject* object : {button->Owner(), currencies->Owner(), ads->Owner()}) {
      SceneObject::Destroy(object);
    }
    Frame();
    // Without these resets the next round could begin with a video already loaded, and the "hidden
    // until a video has loaded" check would fail.
    LocalAdNetwork::Shutdown();
    LocalRewardVideo::ResetInstance();
  }
}

TEST_F(RewardAdButtonTest, AGrantedRewardGivesTheAuthoredAmountAndOptionallySaysSo) {
  for (const bool withPopup : {true, false}) {
    SCOPED_TRACE(withPopup);
    Build(3);
    button->showRewardGrantedPopup = withPopup;
    Frame();
    ASSERT_TRUE(PumpUntil([&] { return Visible(); }));
    clickable->onClick.Invoke();
    EXPECT_FALSE(Visible()) << "hidden while the video plays";
    EXPECT_EQ(ads->RewardAdState(), AdState::Showing);
    // Waits for any change instead of for 28, so a wrong amount fails in the next line with its
    // value rather than by running out of time.
    ASSERT_TRUE(PumpUntil([&] { return currencies->GetAmount("coins") != 3; }));
    EXPECT_EQ(currencies->GetAmount("coins"), 3 + 25) << "the network reported 7; the button's amount counts";
    // Compares both ways: the popup must open when it is asked for and stay hidden when it is not.
    EXPECT_EQ(grantedPopup->CurrentState() != Popup::State::Hidden, withPopup);
    if (withPopup) {
      EXPECT_EQ(grantedPopup->titleText->text, "Coins added");
      EXPECT_EQ(grantedPopup->messageText->text, "25 coins were added to your balance.");
    }
    ASSERT_TRUE(PumpUntil([&] { return Visible(); })) << "back once the next video has loaded";
    // The granted popup goes as well, because the next Build registers a new one under the same
    // id.
    for (SceneObject* object : {button->Owner(), currencies->Owner(), ads->Owner(), grantedPopup->Owner()}) {
      SceneObject::Destroy(object);
    }
    Frame();
    LocalAdNetwork::Shutdown();
    LocalRewardVideo::ResetInstance();
  }
}

// Uses the base fixture, since Fill needs only the popup and its two labels and no ads scene.
TEST_F(AdsTest, RewardGrantedPopupShowsTextsAndBlanksAnythingElse) {
  auto* popup = Engine::SceneObject::Create("granted")->AddComponent<RewardAdGrantedPopup>();
  popup->titleText = Engine::SceneObject::Create("title", popup->Owner())->AddComponent<Engine::TextLabel>();
  popup->messageText = Engine::SceneObject::Create("message", popup->Owner())->AddComponent<Engine::TextLabel>();
  popup->Fill({std::any(std::string("Coins added")), std::any(std::string("25 coins"))});
  EXPECT_EQ(popup->titleText->text, "Coins added");
  EXPECT_EQ(popup->messageText->text, "25 coins");
  // A number and an empty value are not text. Both labels must be cleared, not left with the texts
  // of the previous Fill.
  popup->Fill({std::any(12), std::any()});
  EXPECT_EQ(popup->titleText->text, "");
  EXPECT_EQ(popup->messageText->text, "");
  // The list is shorter than the number of labels: the missing message counts as blank and must
  // not be read past the end.
  popup->Fill({std::any(std::string("only a title"))});
  EXPECT_EQ(popup->titleText->text, "only a title");
  EXPECT_EQ(popup->messageText->text, "");
}
