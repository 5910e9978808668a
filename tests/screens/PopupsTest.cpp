/*
 * Drives the popups through a PopupManager and checks what the player would see: texts, visible
 * buttons, panel height and the results handed back on closing. The fixture wires a scene by hand,
 * a fake ad service lets the test decide when an ad loads, pays out or closes, and frames are
 * stepped by hand because showing and hiding take time. Tests of the reward offer prepare the
 * settings and the ad state first and open the popup afterwards, because Show receives a copy of
 * the settings as they are at that moment.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "ads/RewardAdGrantedPopup.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/io/FileStorage.h"
#include "engine/io/PackagedData.h"
#include "engine/ui/TextLabel.h"
#include "puzzle/BundleInfo.h"
#include "puzzle/PackInfo.h"
#include "screens/BrokenLevelPopup.h"
#include "screens/ConsentPopup.h"
#include "screens/LevelCompletePopup.h"
#include "screens/NotEnoughCurrencyPopup.h"
#include "screens/PurchasePackPopup.h"
#include "services/CurrencyManager.h"
#include "services/TestLog.h"
#include "ui/IMobileAdsManager.h"
#include "ui/PopupManager.h"

using namespace Tovrek;
using namespace Tovrek::Engine;
using namespace Tovrek::Tessary;
using AdState = IMobileAdsManager::AdState;

namespace {

// Reward ads whose state a test sets; registered for the test's lifetime.
class FakeAds : public IMobileAdsManager {
public:
  FakeAds() { Register(this); }
  ~FakeAds() override { Unregister(this); }
  // A copy would not run the constructor above, so its destructor would unregister an address that
  // was never registered.
  FakeAds(const FakeAds&) = delete;
  FakeAds& operator=(const FakeAds&) = delete;

  // Independent of rewardState, so a test can have a loaded ad while reward ads are switched off.
  bool rewardEnabled = false;
  AdState rewardState = AdState::None;
  int shown = 0;
  // The two callbacks of the latest ShowRewardAd call. A test invokes them itself, in the order
  // and at the moment it wants to check.
  AdEvent closed;
  RewardAdGrantedEvent granted;

  // The state changes before the event goes out, so a listener that asks RewardAdState() during
  // the call already gets Loaded.
  void FinishLoading() {
    rewardState = AdState::Loaded;
    onRewardAdLoaded.Invoke();
  }

  bool IsInitialized() const override { return true; }
  AdEvent& OnInitialized() override { return onInitialized; }
  bool AreBannerAdsEnabled() const override { return false; }
  bool AreInterstitialAdsEnabled() const override { return false; }
  bool AreRewardAdsEnabled() const override { return rewardEnabled; }
  void ShowBannerAd() override {}
  void HideBannerAd() override {}
  float GetBannerHeightInPixels() const override { return 0; }
  BannerPosition GetBannerPosition() const override { return BannerPosition::Bottom; }
  bool ShowInterstitialAd() override { return false; }
  AdState RewardAdState() const override { return rewardState; }
  AdEvent& OnRewardAdLoaded() override { return onRewardAdLoaded; }
  // Reports success at once but runs neither callback, so the video counts as playing until the
  // test says otherwise. rewardState is left as it was.
  bool ShowRewardAd(AdEvent onClosed, RewardAdGrantedEvent onGranted) override {
    ++shown;
    closed = std::move(onClosed);
    granted = std::move(onGranted);
    return true;
  }

private:
  AdEvent onInitialized;
  AdEvent onRewardAdLoaded;
};

// Hands the label back through the reference. SetUp reuses one variable for it, so each label must
// be stored in its popup field before the next call overwrites it.
SceneObject* LabelObject(const std::string& name, SceneObject* parent, TextLabel*& label) {
  SceneObject* object = SceneObject::Create(name, parent);
  label = object->AddComponent<TextLabel>();
  return object;
}

// A scene with a popup manager, a currency manager and the popups under test, built by hand.
class PopupsTest : public ::testing::Test {
protected:
  void SetUp() override {
    FileStorage::SetDataFolder(dataDir.String());
    // The popups read their texts from the shipped string tables.
    PackagedData::SetFolder(TESSARY_SOURCE_ASSETS);
    Time::Reset();
    {
      // The inner block ends the Build object once the popups and managers have their fields
      // filled in, and before the first frames run.
      Scene::Build build;
      SceneObject* root = SceneObject::Create("popups");
      notEnough = Make<NotEnoughCurrencyPopup>(root, "not_enough");
      TextLabel* label = nullptr;
      LabelObject("title", notEnough->Owner(), label);
      notEnough->titleText = label;
      LabelObject("message", notEnough->Owner(), label);
      notEnough->messageText = label;
      // The button sits inside a row of its own, because the popup is expected to switch both: a
      // visible row without a button would leave a gap.
      SceneObject* row = SceneObject::Create("row", notEnough->Owner());
      SceneObject* button = LabelObject("reward", row, label);
      notEnough->rewardAdButtonText = label;
      notEnough->rewardAdButton = button;
      notEnough->buttonsContainer = row;

      granted = Make<RewardAdGrantedPopup>(root, "granted");
      LabelObject("title", granted->Owner(), label);
      granted->titleText = label;
      LabelObject("message", granted->Owner(), label);
      granted->messageText = label;

      purchase = Make<PurchasePackPopup>(root, "purchase");
      LabelObject("message", purchase->Owner(), label);
      purchase->messageText = label;
      LabelObject("amount", purchase->Owner(), label);
      purchase->amountText = label;

      consent = Make<ConsentPopup>(root, "consent");

      brokenLevel = Make<BrokenLevelPopup>(root, "broken_level");
      LabelObject("title", brokenLevel->Owner(), label);
      brokenLevel->titleText = label;
      LabelObject("message", brokenLevel->Owner(), label);
      brokenLevel->messageText = label;

      SceneObject* managers = SceneObject::Create("managers");
      currencies = managers->AddComponent<CurrencyManager>();
      CurrencyInfo coins;
      coins.id = "coins";
      coins.startingAmount = 10;
      currencies->currencyInfos = {coins};
      popups = managers->AddComponent<PopupManager>();
      // These ids are the only link between a Show call and a popup. "reward_ad_granted" must
      // equal rewardAdGrantedPopupId in the settings below, or the confirmation would not be
      // found.
      popups->popupInfos = {{"not_enough_coins", notEnough},
                            {"reward_ad_granted", granted},
                            {"purchase_pack", purchase},
                            {"consent", consent},
                            {BrokenLevelPopup::PopupId, brokenLevel}};
    }
    Frames(2);
    // The coins defined above carry none of these texts. Tests hand this struct to the popup
    // themselves, and change it before opening when they need something else.
    settings.popupTitleText = "Not enough coins";
    settings.popupMessageText = "Get some?";
    settings.popupHasRewardAdButton = true;
    settings.rewardButtonText = "Get 25";
    settings.rewardCurrencyId = "coins";
    settings.rewardAmount = 25;
    settings.rewardAdGrantedPopupId = "reward_ad_granted";
    settings.rewardAdGrantedPopupTitle = "Coins added";
    settings.rewardAdGrantedPopupMessage = "25 coins";
  }

  void TearDown() override { scene.Shutdown(); }

  template <class P>
  static P* Make(SceneObject* root, const std::string& name) {
    SceneObject* object = SceneObject::Create(name, root);
    P* popup = object->AddComponent<P>();
    // Three frames of 1/30 make up 0.1, so the five frames run after opening and the ten after
    // closing outlast the animation.
    popup->animDuration = 0.1f;
    return popup;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      scene.RunFrame(1.0f / 30.0f);
    }
  }

  // Later edits to settings do not reach a popup that is already open, since std::any holds its
  // own copy.
  void OpenNotEnough() {
    popups->Show("not_enough_coins", {std::any(settings)});
    Frames(5);
  }

  bool RowShown() const { return notEnough->buttonsContainer->ActiveSelf(); }
  bool ButtonShown() const { return notEnough->rewardAdButton->ActiveSelf(); }

  // Members are destroyed in reverse order, so the scene goes before the folder, the ads and the
  // log that its objects may still use. The raw pointers below it are not deleted here.
  TestLog log;
  FakeAds ads;
  const TempFolder dataDir{"popups"};
  Scene scene;
  NotEnoughCurrencyPopup* notEnough = nullptr;
  RewardAdGrantedPopup* granted = nullptr;
  PurchasePackPopup* purchase = nullptr;
  ConsentPopup* consent = nullptr;
  BrokenLevelPopup* brokenLevel = nullptr;
  CurrencyManager* currencies = nullptr;
  PopupManager* popups = nullptr;
  CurrencyManager::Settings settings;
};

// The order is isLast, isFirst, gift, before, number, every, coins. The first two flags differ, so
// swapping them would fail the test as well.
TEST(LevelCompletePopupValuesTest, ReadsEachValueFromItsPosition) {
  LevelCompletePopup::Values values;
  // Distinct numbers, so a value read from the wrong position shows.
  ASSERT_TRUE(LevelCompletePopup::ReadValues({true, false, true, 3, 4, 5, 60}, values));
  EXPECT_TRUE(values.isLast);
  EXPECT_FALSE(values.isFirst);
  EXPECT_TRUE(values.gift);
  EXPECT_EQ(values.before, 3);
  EXPECT_EQ(values.number, 4);
  EXPECT_EQ(values.every, 5);
  EXPECT_EQ(values.coins, 60);
}

// The list must have seven entries of exactly the right types. std::any does not convert, so an
// int 0 is no bool and a 64-bit 5 is no int.
TEST(LevelCompletePopupValuesTest, RefusesMissingOrMistypedValues) {
  const std::vector<std::pair<const char*, Popup::Values>> cases = {
      {"six values", {false, true, false, 1, 2, 5}},
      {"an int where a bool belongs", {0, true, false, 1, 2, 5, 50}},
      {"a bool where an int belongs", {false, true, false, true, 2, 5, 50}},
      {"a wider integer", {false, true, false, 1, 2, std::int64_t{5}, 50}},
      {"nothing", {}},
  };
  for (const auto& [name, data] : cases) {
    LevelCompletePopup::Values values;
    // A marker that no case contains. In the "wider integer" case a reader that filled the struct
    // as it went would already have stored 2 here before it failed on the next entry.
    values.number = 99;
    EXPECT_FALSE(LevelCompletePopup::ReadValues(data, values)) << name;
    EXPECT_EQ(values.number, 99) << name << ": left untouched";
  }
}

// The ad is loaded on purpose: the button must stay away because of the switch, not for want of an
// ad.
TEST_F(PopupsTest, NoRewardButtonWhenRewardAdsAreOff) {
  ads.rewardEnabled = false;
  ads.rewardState = AdState::Loaded;
  OpenNotEnough();
  EXPECT_EQ(notEnough->titleText->text, "Not enough coins");
  EXPECT_EQ(notEnough->messageText->text, "Get some?");
  EXPECT_FALSE(RowShown());
  EXPECT_FALSE(ButtonShown());

  // A later ad load does not bring the button back: the popup offered none.
  ads.FinishLoading();
  EXPECT_FALSE(ButtonShown());
}

TEST_F(PopupsTest, RewardButtonAppearsWhenAnAdFinishesLoading) {
  ads.rewardEnabled = true;
  ads.rewardState = AdState::Loading;
  OpenNotEnough();
  EXPECT_FALSE(RowShown()) << "no empty row waits for an ad";
  EXPECT_FALSE(ButtonShown());
  // The button text is filled in on opening, even while the button is hidden, so it is ready when
  // the ad arrives.
  EXPECT_EQ(notEnough->rewardAdButtonText->text, "Get 25");
  ads.FinishLoading();
  EXPECT_TRUE(RowShown());
  EXPECT_TRUE(ButtonShown());
}

// The message says what is missing; the video's words, row and room come only with a loaded ad,
// and go again when it closes.
TEST_F(PopupsTest, NotEnoughCoinsSaysWhatIsMissingAndOffersAVideoOnlyWhenOneIsLoaded) {
  // {0} is replaced by missingAmount, giving "You need 15 more coins." The ad sentence is kept
  // apart and joined on with a space when a video is offered.
  settings.popupMessageText = "You need {0} more coins.";
  settings.popupRewardAdMessageText = "Watch a video?";
  settings.missingAmount = 15;
  auto* panel = SceneObject::Create("panel", notEnough->Owner());
  // A height of 1 matches neither expected result, so the popup must really have set it.
  panel->Node().sizeDelta = {900, 1};
  notEnough->panel = panel;
  // The full height includes the reward row. Without an offer the row's share is taken off: 1000 -
  // 200 = 800.
  notEnough->panelHeight = 1000;
  notEnough->rewardAdRowHeight = 200;
  const struct {
    const char* name;
    bool enabled;
    AdState state;
    bool offered;
  } cases[] = {
      {"ads off", false, AdState::Loaded, false},
      {"nothing loaded", true, AdState::None, false},
      {"loading", true, AdState::Loading, false},
      {"loaded", true, AdState::Loaded, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ads.rewardEnabled = c.enabled;
    ads.rewardState = c.state;
    OpenNotEnough();
    EXPECT_EQ(notEnough->messageText->text,
              c.offered ? "You need 15 more coins. Watch a video?" : "You need 15 more coins.");
    EXPECT_EQ(RowShown(), c.offered);
    EXPECT_EQ(ButtonShown(), c.offered);
    EXPECT_EQ(panel->Node().sizeDelta.y, c.offered ? 1000 : 800);
    // With ads off nothing may change later, and in the loaded case the offer is already there.
    // The two cases left must gain text, row and height while the popup stays open.
    if (c.enabled && !c.offered) {
      ads.FinishLoading();
      EXPECT_EQ(notEnough->messageText->text, "You need 15 more coins. Watch a video?") << "an ad loaded meanwhile";
      EXPECT_TRUE(RowShown());
      EXPECT_EQ(panel->Node().sizeDelta.y, 1000);
    }
    // Closes the popup and lets it finish, so the next case opens it from the hidden state.
    // Without this it would still carry the previous offer.
    notEnough->Hide(true);
    Frames(10);
  }
}

// Follows the whole path from TrySpend through the request callback and Show to the label. The
// fixture leaves missingAmount unset, so the 40 in the text can only come from the failed spend.
TEST_F(PopupsTest, AFailedSpendTellsThePopupHowMuchIsMissing) {
  CurrencyInfo coins;
  coins.id = "coins";
  coins.startingAmount = 10;
  coins.settings = settings;
  coins.settings.showNotEnoughCurrencyPopup = true;
  coins.settings.notEnoughCurrencyPopupId = "not_enough_coins";
  coins.settings.popupMessageText = "{0} short";
  currencies->currencyInfos = {coins};
  CurrencyManager::SetNotEnoughCurrencyPopupRequest(
      [this](const std::string& popupId, const CurrencyManager::Settings& shown) {
        popups->Show(popupId, {std::any(shown)});
      });
  // Asks for 40 more than the current balance, whatever that is, so the shortfall does not depend
  // on the starting amount.
  EXPECT_FALSE(currencies->TrySpend("coins", currencies->GetAmount("coins") + 40));
  // The request is static and its callback captures this fixture, so it must be cleared before the
  // fixture goes away.
  CurrencyManager::SetNotEnoughCurrencyPopupRequest(nullptr);
  Frames(5);
  EXPECT_EQ(notEnough->messageText->text, "40 short");
}

TEST_F(PopupsTest, TappingAVanishedAdHidesTheButtonAndStays) {
  ads.rewardEnabled = true;
  ads.rewardState = AdState::Loaded;
  OpenNotEnough();
  ASSERT_TRUE(ButtonShown());
  // The ad disappears without any event, so the popup can notice only by asking for the state
  // again when it is clicked.
  ads.rewardState = AdState::None;
  notEnough->OnRewardAdButtonClick();
  EXPECT_FALSE(ButtonShown());
  EXPECT_EQ(ads.shown, 0);
  EXPECT_EQ(notEnough->CurrentState(), Popup::State::Shown) << "the popup stays";
  EXPECT_EQ(log.Count(LogLevel::Error,
                      "[NotEnoughCurrencyPopup] The reward button was clicked but there is no ad "
                      "loaded to show."),
            1);
}

TEST_F(PopupsTest, GrantedRewardPaysTheCurrencysAmount) {
  for (bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "with confirmation" : "without confirmation");
    settings.showRewardAdGrantedPopup = confirm;
    ads.rewardEnabled = true;
    ads.rewardState = AdState::Loaded;
    OpenNotEnough();
    // Read anew in each round, because the 25 coins paid in the first round are still in the
    // balance in the second.
    const int before = currencies->GetAmount("coins");
    notEnough->OnRewardAdButtonClick();
    EXPECT_EQ(ads.shown, 1);
    EXPECT_NE(notEnough->CurrentState(), Popup::State::Shown) << "closed while the video plays";
    // The reward arrives before the video closes, and it must be paid right then. The name and
    // 999.0 are values the payout has to ignore.
    ads.granted.Invoke("network-reward", 999.0);
    EXPECT_EQ(currencies->GetAmount("coins"), before + 25) << "the currency's amount, not the network's";
    EXPECT_EQ(granted->CurrentState() != Popup::State::Hidden, confirm);
    if (confirm) {
      EXPECT_EQ(granted->titleText->text, "Coins added");
      EXPECT_EQ(granted->messageText->text, "25 coins");
      granted->Hide(true);
    }
    ads.closed.Invoke();
    // The fake still reports a loaded ad here, so it is the close callback that takes the button
    // away.
    EXPECT_FALSE(ButtonShown());
    Frames(10);
    // Starts the count over, so the check for exactly one shown ad holds in the second round too.
    ads.shown = 0;
  }
}

TEST_F(PopupsTest, PurchasePopupOffersThePackAndConfirmsWithIt) {
  BundleInfo bundle;
  bundle.bundleName = "B";
  PackInfo pack;
  pack.packName = "P";
  pack.unlockCoinsAmount = 100;
  std::vector<Popup::Values> closes;
  std::vector<bool> cancels;
  // Called when the popup closes. The flag tells a cancel from a confirmation, and out carries the
  // values the popup returns.
  const auto record = [&](bool cancelled, const Popup::Values& out) {
    cancels.push_back(cancelled);
    closes.push_back(out);
  };
  popups->Show("purchase_pack", {std::any(&bundle), std::any(&pack)}, record);
  Frames(5);
  EXPECT_EQ(purchase->messageText->text, "Unlock pack B - P for:");
  EXPECT_EQ(purchase->amountText->text, "x 100");
  purchase->Unlock();
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_FALSE(cancels[0]);
  ASSERT_EQ(closes[0].size(), 1u);
  // The popup must return the very pack it was given, not an equal copy. any_cast throws if the
  // stored type is not exactly PackInfo*.
  EXPECT_EQ(std::any_cast<PackInfo*>(closes[0][0]), &pack);
  Frames(10);

  // Opened without a pack, the unlock button cannot confirm a purchase.
  popups->Show("purchase_pack", {std::any(&bundle)}, record);
  Frames(5);
  // The same call that confirmed before must now close the popup as cancelled and return no
  // values, so a caller cannot take it for a sale.
  purchase->Unlock();
  ASSERT_EQ(cancels.size(), 2u);
  EXPECT_TRUE(cancels[1]);
  EXPECT_TRUE(closes[1].empty());
}

// The player is told which level cannot be played and why, in the parser's own words.
TEST_F(PopupsTest, BrokenLevelPopupNamesTheLevelAndTheFault) {
  // The seventh comma-separated field is "x" where a number belongs. The level index 2 counts from
  // zero, so the title says LEVEL 3.
  LevelData level(TextAsset::FromText("levels/p/03.txt", "t,0,false,2,2,2,x"), "p", 2);
  EXPECT_FALSE(level.TryParse());
  popups->Show(BrokenLevelPopup::PopupId, {std::any(&level)});
  Frames(5);
  EXPECT_EQ(brokenLevel->titleText->text, "LEVEL 3");
  EXPECT_EQ(brokenLevel->messageText->text,
            "This level cannot be played: its file is damaged.\nlevels/p/03.txt: field 7 (cell value) is not an "
            "integer: \"x\"");
}

TEST_F(PopupsTest, ConsentButtonsPassTheChoiceOn) {
  std::vector<bool> choices;
  // The choice comes through this callback rather than the close values. Each button must both
  // report it and close the popup, so the popup is opened afresh for each choice.
  consent->onConsentChosen = [&](bool personalised) { choices.push_back(personalised); };
  for (bool personalised : {true, false}) {
    popups->Show("consent");
    Frames(5);
    if (personalised) {
      consent->OnPersonalisedClicked();
    } else {
      consent->OnNonPersonalisedClicked();
    }
    EXPECT_NE(consent->CurrentState(), Popup::State::Shown);
    Frames(10);
  }
  EXPECT_EQ(choices, (std::vector<bool>{true, false}));
}

}  // namespace
