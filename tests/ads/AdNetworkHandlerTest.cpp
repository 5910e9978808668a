/*
 * Drives the AdMob handler through load, show and close against the local ad network, and checks
 * its states, events, log texts and recorded requests. A test adjusts Settings first; then Start
 * builds a handler whose Initialize already begins loading, and PumpUntil runs frames until the
 * network's answer has come through. Settings, the local network and the screen's dpi outlive a
 * single test, so the fixture or the test that changed them puts them back. The last two tests use
 * the Orvane handler on the plain AdsTest fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AdsTestSupport.h"
#include "ads/AdMobNetworkHandler.h"
#include "ads/OrvaneAdsNetworkHandler.h"
#include "ads/local/LocalAdNetwork.h"
#include "engine/Canvas.h"
#include "engine/Device.h"
#include "engine/SceneObject.h"

using namespace Tovrek;
using Engine::LogLevel;
using AdState = AdNetworkHandler::AdState;

namespace {

// The network's notifications are the handler's own business; a few tests need to send one at a
// moment the local network would not choose.
class ExposedAdMobHandler : public AdMobNetworkHandler {
public:
  using AdNetworkHandler::NotifyInterstitialAdClosed;
  using AdNetworkHandler::NotifyRewardAdClosed;
};

class AdMobHandlerTest : public AdsTest {
protected:
  // Routes all three kinds to AdMob and gives each an id, but makes no handler yet, so that a test
  // can still change Settings before it calls Start.
  void SetUp() override {
    AdsTest::SetUp();
    UseNetworks("AdMob", "AdMob", "AdMob");
    auto& config = Settings().adMobConfig.androidConfig;
    config.appId = "test-app";
    config.bannerUnitId = "test-banner";
    config.interstitialUnitId = "test-interstitial";
    config.rewardUnitId = "test-reward";
  }
  void TearDown() override {
    handler.reset();  // before the scene it draws in
    AdsTest::TearDown();
  }
  // The kinds and the consent are set before Initialize because the first preloads go out from
  // inside it; a value set afterwards would miss them. The returned reference is good until
  // handler is reset or Start is called again.
  ExposedAdMobHandler& Start(bool banner, bool interstitial, bool reward,
                             ConsentType consent = ConsentType::Personalized) {
    handler = std::make_unique<ExposedAdMobHandler>();
    handler->bannerAdsEnabled = banner;
    handler->interstitialAdsEnabled = interstitial;
    handler->rewardAdsEnabled = reward;
    handler->SetConsentStatus(consent);
    handler->Initialize();
    return *handler;
  }
  // Records the name of each interstitial event in seen, in the order they fire. The two lists are
  // matched by index, so a new event needs its name at the same position in the other list.
  std::vector<std::string> Events(AdNetworkHandler& target) {
    std::vector<std::string> names = {"InterstitialAdLoading", "InterstitialAdLoaded", "InterstitialAdFailedToLoad",
                                      "InterstitialAdShowing", "InterstitialAdShown",  "InterstitialAdClosed"};
    std::vector<AdNetworkHandler::AdEvent*> events = {
        &target.OnInterstitialAdLoading, &target.OnInterstitialAdLoaded, &target.OnInterstitialAdFailedToLoad,
        &target.OnInterstitialAdShowing, &target.OnInterstitialAdShown,  &target.OnInterstitialAdClosed};
    for (std::size_t i = 0; i < events.size(); ++i) {
      events[i]->Add([this, name = names[i]] { seen.push_back(name); });
    }
    return names;
  }

  std::unique_ptr<ExposedAdMobHandler> handler;
  std::vector<std::string> seen;
};

}  // namespace

// Each request has two guards with separate texts: one for a handler that is not initialised, one
// for a kind that is switched off. The table runs every request against both.
TEST_F(AdMobHandlerTest, EveryRequestIsRefusedWithItsOwnTextBeforeInitialisationAndForKindsNotServed) {
  struct Case {
    const char* name;
    std::function<bool(AdNetworkHandler&)> call;  // the result of the call, true for void ones
    const char* notInitialized;
    const char* notSelected;
  };
  // The lambdas for ShowBannerAd and HideBannerAd discard the call and yield a fixed false through
  // the comma operator, so for these two the log count is what really tests the refusal.
  const std::vector<Case> cases = {
      {"LoadBannerAd", [](AdNetworkHandler& h) { return h.LoadBannerAd(); },
       "Cannot show banner, network handler has not been initialized",
       "Cannot show banner, banner ads have not been selected for this ad network"},
      {"ShowBannerAd", [](AdNetworkHandler& h) { return h.ShowBannerAd(), false; },
       "Cannot show banner, network handler has not been initialized",
       "Cannot show banner, banner ads have not been selected for this ad network"},
      {"HideBannerAd", [](AdNetworkHandler& h) { return h.HideBannerAd(), false; },
       "Cannot show/hide banner, network handler has not been initialized",
       "Cannot show/hide banner, banner ads have not been selected for this ad network"},
      {"LoadInterstitialAd", [](AdNetworkHandler& h) { return h.LoadInterstitialAd(); },
       "Cannot pre-load interstitial ad, network handler has not been initialized",
       "Cannot pre-load interstitial ad, interstitial ads have not been selected for this ad network"},
      {"ShowInterstitialAd", [](AdNetworkHandler& h) { return h.ShowInterstitialAd(); },
       "Cannot show interstitial ad, network handler has not been initialized",
       "Cannot show interstitial ad, interstitial ads have not been selected for this ad network"},
      {"LoadRewardAd", [](AdNetworkHandler& h) { return h.LoadRewardAd(); },
       "Cannot pre-load reward ad, network handler has not been initialized",
       "Cannot pre-load reward ad, reward ads have not been selected for this ad network"},
      {"ShowRewardAd", [](AdNetworkHandler& h) { return h.ShowRewardAd(); },
       "Cannot show reward ad, network handler has not been initialized",
       "Cannot show reward ad, reward ads have not been selected for this ad network"},
  };
  AdMobNetworkHandler uninitialized;
  // All kinds are on here, so the missing initialisation is the one reason left to refuse. The
  // second handler is the reverse: initialised, with every kind off.
  uninitialized.bannerAdsEnabled = uninitialized.interstitialAdsEnabled = uninitialized.rewardAdsEnabled = true;
  AdMobNetworkHandler& servesNothing = Start(false, false, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared before each call so that the count of 1 belongs to that call alone. LoadBannerAd and
    // ShowBannerAd expect the same text, and without clearing the second of them would count 2.
    log.lines.clear();
    EXPECT_FALSE(c.call(uninitialized));
    EXPECT_EQ(log.Count(LogLevel::Error, std::string("[AdMob] ") + c.notInitialized), 1);
    log.lines.clear();
    EXPECT_FALSE(c.call(servesNothing));
    EXPECT_EQ(log.Count(LogLevel::Error, std::string("[AdMob] ") + c.notSelected), 1);
  }
  EXPECT_EQ(uninitialized.GetBannerHeightInPixels(), 0);
  // About ten frames, each with a short sleep, give a request that slipped past a guard time to
  // turn up in the record before it is checked.
  PumpFor(0.2f);
  EXPECT_TRUE(LocalAdNetwork::Requests().empty()) << "a refused request never reaches the network";
}

// Follows one ad from Loading through Loaded, Showing and Shown, and then into the load of its
// successor. A second show request is refused both while the ad is about to show and while it is
// on screen, with a different text for each.
TEST_F(AdMobHandlerTest, InterstitialGoesThroughLoadShowAndCloseAndPreloadsTheNextOne) {
  ExposedAdMobHandler& admob = Start(false, true, false);
  Events(admob);
  EXPECT_EQ(admob.InterstitialAdState(), AdState::Loading) << "preloaded at initialisation";
  ASSERT_TRUE(PumpUntil([&] { return admob.InterstitialAdState() == AdState::Loaded; }));

  EXPECT_TRUE(admob.ShowInterstitialAd());
  EXPECT_EQ(admob.InterstitialAdState(), AdState::Showing);
  EXPECT_FALSE(admob.ShowInterstitialAd());
  EXPECT_TRUE(log.Has(LogLevel::Info, "[AdMob] Interstitial ad is about to show"));
  ASSERT_TRUE(PumpUntil([&] { return admob.InterstitialAdState() == AdState::Shown; }));
  EXPECT_FALSE(admob.ShowInterstitialAd());
  EXPECT_TRUE(log.Has(LogLevel::Info, "[AdMob] Interstitial ad is already showing"));

  LocalAdOverlay* overlay = FindOverlay(LocalAdOverlay::Kind::Interstitial);
  ASSERT_NE(overlay, nullptr) << "the test ad is on screen";
  EXPECT_FALSE(overlay->CanClose()) << "not before its countdown";
  // The fixture sets a close delay of 0.5 seconds, so this call comes too early and must be
  // ignored; the 0.1 seconds pumped next stay well inside the countdown.
  overlay->Close();
  PumpFor(0.1f);
  EXPECT_EQ(admob.InterstitialAdState(), AdState::Shown);
  ASSERT_TRUE(PumpUntil([&] { return overlay->CanClose(); }));
  ASSERT_NE(overlay->CloseButton(), nullptr);
  EXPECT_TRUE(overlay->CloseButton()->Owner()->ActiveInHierarchy());
  overlay->CloseButton()->onClick.Invoke();
  // Waits for the log line and not for a state of None, because the next load follows the close at
  // once and a check between frames may never see None.
  ASSERT_TRUE(PumpUntil([&] { return log.Has(LogLevel::Info, "[AdMob] Interstitial Ad closed"); }));
  EXPECT_EQ(admob.InterstitialAdState(), AdState::Loading) << "the next one is loading at once";
  ASSERT_TRUE(PumpUntil([&] { return admob.InterstitialAdState() == AdState::Loaded; }));
  EXPECT_EQ(FindOverlay(LocalAdOverlay::Kind::Interstitial), nullptr);

  // The first load began inside Initialize, before the events could be watched.
  const std::vector<std::string> expected = {"InterstitialAdLoaded", "InterstitialAdShowing", "InterstitialAdShown",
                                             "InterstitialAdClosed", "InterstitialAdLoading", "InterstitialAdLoaded"};
  EXPECT_EQ(seen, expected);
}

TEST_F(AdMobHandlerTest, FailedLoadsResetToNoneAndAShowRequestStartsTheNextLoad) {
  // A share of 1 makes every load fail. It has to be set before Start, whose Initialize sends the
  // first two loads.
  Settings().localAdNetwork.failShare = 1;
  Settings().localAdNetwork.failMessage = "nothing to show";
  ExposedAdMobHandler& admob = Start(false, true, true);
  ASSERT_TRUE(PumpUntil(
      [&] { return admob.InterstitialAdState() == AdState::None && admob.RewardAdState() == AdState::None; }));
  EXPECT_TRUE(log.Has(LogLevel::Error, "[AdMob] Interstitial Ad failed to load, error: nothing to show"));
  EXPECT_TRUE(log.Has(LogLevel::Error, "[AdMob] Reward Ad failed to load, error: nothing to show"));

  EXPECT_FALSE(admob.ShowRewardAd());
  EXPECT_TRUE(log.Has(LogLevel::Info,
                      "[AdMob] Reward ad will not show because there is no loaded reward ad to show, loading one now"));
  // The refused show request has started a load of its own. No frame is pumped between this and
  // the next two calls, so they meet that load under way: another show is refused with a different
  // text, and a preload is refused because the state is not None.
  EXPECT_EQ(admob.RewardAdState(), AdState::Loading);
  EXPECT_FALSE(admob.ShowRewardAd());
  EXPECT_TRUE(log.Has(LogLevel::Info,
                      "[AdMob] Reward ad will not show because there is no loaded reward ad to show, the reward ad is "
                      "currently being loaded"));
  EXPECT_FALSE(admob.LoadRewardAd());
  EXPECT_TRUE(log.Has(LogLevel::Info,
                      "[AdMob] Reward ad will not be pre-loaded because the AdState is not None, AdState: Loading"));

  EXPECT_FALSE(admob.ShowInterstitialAd());
  EXPECT_TRUE(log.Has(LogLevel::Info,
                      "[AdMob] Interstitial ad will not show because there is no loaded interstitial "
                      "ad to show, loading one now"));
  EXPECT_EQ(admob.InterstitialAdState(), AdState::Loading);
}

// Both kinds are loaded first, so that the other ad being in the way is the only reason for a
// refusal. The rule is tried in both directions.
TEST_F(AdMobHandlerTest, NoFullScreenAdShowsOverTheOther) {
  ExposedAdMobHandler& admob = Start(false, true, true);
  ASSERT_TRUE(PumpUntil(
      [&] { return admob.InterstitialAdState() == AdState::Loaded && admob.RewardAdState() == AdState::Loaded; }));
  ASSERT_TRUE(admob.ShowRewardAd());
  EXPECT_FALSE(admob.ShowInterstitialAd()) << "refused while the video is about to show";
  ASSERT_TRUE(PumpUntil([&] { return admob.RewardAdState() == AdState::Shown; }));
  EXPECT_FALSE(admob.ShowInterstitialAd()) << "and while it is on screen";
  // Two refusals, one in Showing and one in Shown, must each have logged the same line.
  EXPECT_EQ(log.Count(LogLevel::Info, "[AdMob] Interstitial ad will not show because the reward ad is showing"), 2);
  EXPECT_EQ(admob.InterstitialAdState(), AdState::Loaded) << "the loaded interstitial is kept for later";
  EXPECT_EQ(FindOverlay(LocalAdOverlay::Kind::Interstitial), nullptr);

  // Nobody presses a button here: the video runs its 0.5 seconds, closes by itself and a new one
  // loads. Only then is the way free for the interstitial kept from before.
  ASSERT_TRUE(PumpUntil([&] { return admob.RewardAdState() == AdState::Loaded; })) << "the video ends and reloads";
  ASSERT_TRUE(admob.ShowInterstitialAd());
  EXPECT_FALSE(admob.ShowRewardAd());
  EXPECT_TRUE(log.Has(LogLevel::Info, "[AdMob] Reward ad will not show because the interstitial ad is showing"));
  EXPECT_EQ(admob.RewardAdState(), AdState::Loaded);
}

// The network answers on its own thread, yet the handler's reward events must reach listeners on
// the main thread. The test notes the thread at both ends and compares them.
TEST_F(AdMobHandlerTest, RewardVideoGrantsItsRewardThenClosesOnTheMainThread) {
  ExposedAdMobHandler& admob = Start(false, false, true);
  std::thread::id networkThread;
  LocalRewardVideo::Instance()->OnAdLoaded.Add([&] { networkThread = std::this_thread::get_id(); });
  std::vector<std::string> order;
  std::vector<std::thread::id> threads;
  admob.OnRewardAdGranted.Add([&](const std::string& id, double amount) {
    order.push_back("granted " + id + " " + std::to_string(static_cast<int>(amount)));
    threads.push_back(std::this_thread::get_id());
  });
  admob.OnRewardAdClosed.Add([&] {
    order.push_back("closed");
    threads.push_back(std::this_thread::get_id());
  });
  ASSERT_TRUE(PumpUntil([&] { return admob.RewardAdState() == AdState::Loaded; }));
  // A default id means that the listener never ran. Without this check the next one would pass for
  // the wrong reason, since an empty id also differs from the main thread's.
  EXPECT_NE(networkThread, std::thread::id{});
  EXPECT_NE(networkThread, std::this_thread::get_id()) << "the network calls back on a thread of its own";

  ASSERT_TRUE(admob.ShowRewardAd());
  EXPECT_EQ(admob.RewardAdState(), AdState::Showing);
  ASSERT_TRUE(PumpUntil([&] { return admob.RewardAdState() == AdState::Shown; }));
  LocalAdOverlay* video = FindOverlay(LocalAdOverlay::Kind::RewardVideo);
  ASSERT_NE(video, nullptr);
  // Finding the text at position 0 means that the countdown starts with it; the seconds that
  // follow change from frame to frame and are left out.
  EXPECT_EQ(video->CountdownText().rfind("Reward in ", 0), 0u);
  // Two entries mean that both the grant and the close have arrived. The fixture's reward of 7
  // coins becomes "granted coins 7", and it must come before "closed".
  ASSERT_TRUE(PumpUntil([&] { return order.size() == 2; }));
  EXPECT_EQ(order, (std::vector<std::string>{"granted coins 7", "closed"}));
  for (const std::thread::id& id : threads) {
    EXPECT_EQ(id, std::this_thread::get_id());
  }
  EXPECT_TRUE(log.Has(LogLevel::Info, "[AdMob] Reward Ad reward granted, rewardId: coins, rewardAmount: 7"));
  EXPECT_EQ(admob.RewardAdState(), AdState::Loading) << "closed, and the next video is loading";
}

TEST_F(AdMobHandlerTest, ACloseThatArrivesWhileTheNextRewardLoadsLeavesItLoading) {
  ExposedAdMobHandler& admob = Start(false, true, true);
  ASSERT_EQ(admob.RewardAdState(), AdState::Loading);
  // Sent by hand, with no video ever shown. If it reset the state to None, LoadRewardAd would no
  // longer be refused and a second load could start beside the one under way.
  admob.NotifyRewardAdClosed();
  EXPECT_EQ(admob.RewardAdState(), AdState::Loading);
  ASSERT_TRUE(PumpUntil([&] { return admob.InterstitialAdState() == AdState::Loaded; }));
  admob.NotifyInterstitialAdClosed();
  EXPECT_EQ(admob.InterstitialAdState(), AdState::None) << "an interstitial close always resets";
}

// A show or hide request made during loading changes nothing on screen yet, but the last one
// decides what happens when the load ends: show alone gives Shown, show then hide gives Loaded
// with no overlay.
TEST_F(AdMobHandlerTest, BannerFollowsTheLastShowOrHideRequestMadeWhileItLoads) {
  struct Case {
    const char* name;
    bool hideAfterShow;
    AdState expected;
  };
  for (const Case c : {Case{"shown before it loaded", false, AdState::Shown},
                       Case{"shown, then hidden before it loaded", true, AdState::Loaded}}) {
    SCOPED_TRACE(c.name);
    // Both rounds run inside one SetUp, so each begins by clearing what the round before left in
    // the network and in the log.
    LocalAdNetwork::Shutdown();
    log.lines.clear();
    Settings().adMobConfig.androidConfig.bannerSize = MobileAdsSettings::AdMobConfig::BannerSize::Banner;
    Settings().adMobConfig.androidConfig.bannerPosition = MobileAdsSettings::BannerPosition::Top;
    ExposedAdMobHandler& admob = Start(true, false, false);
    ASSERT_EQ(admob.BannerAdState(), AdState::Loading);
    admob.ShowBannerAd();
    EXPECT_TRUE(
        log.Has(LogLevel::Info, "[AdMob] DoShowBannerAd: Nothing will happen because BannerAdState is: Loading"));
    if (c.hideAfterShow) {
      admob.HideBannerAd();
      EXPECT_TRUE(
          log.Has(LogLevel::Info, "[AdMob] DoHideBannerAd: Nothing will happen because BannerAdState is: Loading"));
    }
    ASSERT_TRUE(PumpUntil([&] { return admob.BannerAdState() != AdState::Loading; }));
    EXPECT_EQ(admob.BannerAdState(), c.expected);
    PumpFor(0.1f);
    LocalAdOverlay* banner = FindOverlay(LocalAdOverlay::Kind::Banner);
    EXPECT_EQ(banner != nullptr, c.expected == AdState::Shown) << "on screen exactly when shown";
    if (banner != nullptr) {
      const Engine::UINode& strip = banner->Owner()->Child(0)->Node();
      // The handler reports device pixels while the strip is sized in canvas units, so the height
      // is divided by the canvas scale before the two are compared.
      EXPECT_FLOAT_EQ(strip.sizeDelta.y, admob.GetBannerHeightInPixels() / Engine::Canvas::ScaleFactor());
      EXPECT_FLOAT_EQ(strip.anchorMin.y, 1.0f) << "at the top, as configured";
      EXPECT_EQ(banner->Owner()->GetComponent<Engine::Canvas>()->sortingOrder, LocalAdOverlay::BannerSortingOrder);
    }
    // The handler goes before the next round shuts the network down, the same order as in
    // TearDown. The frame after it lets the removal of the overlay take effect.
    handler.reset();
    Frame();
    EXPECT_EQ(FindOverlay(LocalAdOverlay::Kind::Banner), nullptr) << "the banner goes with its handler";
  }
}

TEST_F(AdMobHandlerTest, BannerHeightIsTheConfiguredSizeInDevicePixels) {
  const float dpi = Engine::Device::Dpi();
  const Engine::Vec2 screen = Engine::Device::ScreenSize();
  // 320 dpi is twice the 160 at which one density-independent pixel equals one device pixel, so
  // the heights of 50, 250 and 90 become 100, 500 and 180.
  Engine::Device::SetScreen(screen, 320);
  struct Case {
    MobileAdsSettings::AdMobConfig::BannerSize size;
    float pixels;
  };
  using Size = MobileAdsSettings::AdMobConfig::BannerSize;
  for (const Case c : {Case{Size::Banner, 100}, Case{Size::MediumRectangle, 500}, Case{Size::Leaderboard, 180}}) {
    Settings().adMobConfig.androidConfig.bannerSize = c.size;
    ExposedAdMobHandler& admob = Start(false, true, false);
    EXPECT_FLOAT_EQ(admob.GetBannerHeightInPixels(), c.pixels) << "measured without a banner view";
    handler.reset();
  }
  // The screen is global, so later tests would inherit 320 dpi without this. The checks above are
  // EXPECT and not ASSERT, which would leave the function before this line.
  Engine::Device::SetScreen(screen, dpi);
}

// Only NonPersonalized may add the "npa" extra; Unknown counts like Personalized here. The test
// devices and the child-directed tag must be on every request whatever the consent.
TEST_F(AdMobHandlerTest, NonPersonalisedConsentIsOnEveryRequestAndOnlyThen) {
  Settings().adMobConfig.androidConfig.deviceTestIds = {"device-a", "device-b"};
  Settings().adMobConfig.isChildDirected = true;
  for (const ConsentType consent : {ConsentType::Unknown, ConsentType::Personalized, ConsentType::NonPersonalized}) {
    SCOPED_TRACE(ConsentTypeName(consent));
    // The record has to start empty in each round: with the requests of the first still in it, the
    // second would find 6 and not 3.
    LocalAdNetwork::Shutdown();
    Start(true, true, true, consent);
    const std::vector<LocalAdNetwork::RecordedRequest> requests = LocalAdNetwork::Requests();
    ASSERT_EQ(requests.size(), 3u) << "banner, interstitial and reward preloads";
    for (const auto& sent : requests) {
      SCOPED_TRACE(sent.kind);
      // Comparing the two truth values checks both directions at once: the extra is there for
      // non-personalised consent and absent for the others.
      EXPECT_EQ(sent.request.HasExtra("npa"), consent == ConsentType::NonPersonalized);
      if (sent.request.HasExtra("npa")) {
        EXPECT_EQ(sent.request.extras.at("npa"), "1");
      }
      EXPECT_EQ(sent.request.testDevices, (std::vector<std::string>{"device-a", "device-b"}));
      EXPECT_TRUE(sent.request.tagForChildDirectedTreatment);
    }
    handler.reset();
  }
}

TEST_F(AdMobHandlerTest, AConsentChangeCountsFromTheNextRequest) {
  ExposedAdMobHandler& admob = Start(false, true, false, ConsentType::Personalized);
  ASSERT_TRUE(PumpUntil([&] { return admob.InterstitialAdState() == AdState::Loaded; }));
  // The first interstitial was requested and loaded before this change. It is still shown as it
  // is, and the new consent first appears on the preload that follows its close.
  admob.SetConsentStatus(ConsentType::NonPersonalized);
  ASSERT_TRUE(admob.ShowInterstitialAd());
  ASSERT_TRUE(PumpUntil([&] {
    // The overlay may not exist yet in the first frames after the show request, so it is looked up
    // anew each time and tested for null before CanClose is asked.
    return FindOverlay(LocalAdOverlay::Kind::Interstitial) != nullptr &&
           FindOverlay(LocalAdOverlay::Kind::Interstitial)->CanClose();
  }));
  FindOverlay(LocalAdOverlay::Kind::Interstitial)->Close();
  // Request 0 is the preload from Initialize and request 1 the one sent after the close, so their
  // order tells the old consent from the new.
  ASSERT_TRUE(PumpUntil([&] { return LocalAdNetwork::Requests().size() == 2; }));
  EXPECT_FALSE(LocalAdNetwork::Requests()[0].request.HasExtra("npa"));
  EXPECT_TRUE(LocalAdNetwork::Requests()[1].request.HasExtra("npa"));
}

TEST_F(AdsTest, OrvaneAdsNeverInitialisesSoEveryRequestIsRefused) {
  OrvaneAdsNetworkHandler orvane;
  // With every kind on, the refusal below can only come from the missing initialisation and not
  // from a kind that was left out.
  orvane.bannerAdsEnabled = orvane.interstitialAdsEnabled = orvane.rewardAdsEnabled = true;
  orvane.Initialize();
  EXPECT_TRUE(log.Has(LogLevel::Info, "[OrvaneAds] Initializing Orvane Ads"));
  EXPECT_TRUE(log.Has(LogLevel::Error, "[OrvaneAds] Orvane Ads has not been setup in Mobile Ads Settings"));
  EXPECT_FALSE(orvane.isInitialized);
  EXPECT_FALSE(orvane.ShowInterstitialAd());
  EXPECT_TRUE(
      log.Has(LogLevel::Error, "[OrvaneAds] Cannot show interstitial ad, network handler has not been initialized"));
  EXPECT_EQ(orvane.GetBannerHeightInPixels(), 0) << "uninitialised";
}

TEST_F(AdsTest, OrvaneBannerHeightRoundsHalvesToEven) {
  // Reached only through a subclass: the handler itself never initialises.
  class Initialised : public OrvaneAdsNetworkHandler {
  public:
    // An uninitialised handler reports a height of 0, so the flag has to be set for the
    // calculation to be reached at all.
    Initialised() { isInitialized = true; }
  };
  const float dpi = Engine::Device::Dpi();
  const Engine::Vec2 screen = Engine::Device::ScreenSize();
  // The height is 50 * dpi / 160. At 8 dpi that is 2.5, which goes down to 2, and at 24 dpi it is
  // 7.5, which goes up to 8: both to the even neighbour. 420 dpi gives 131.25, an ordinary
  // rounding to 131.
  for (const auto& [dotsPerInch, pixels] :
       std::vector<std::pair<float, float>>{{160, 50}, {8, 2}, {24, 8}, {420, 131}}) {
    Engine::Device::SetScreen(screen, dotsPerInch);
    Initialised orvane;
    EXPECT_EQ(orvane.GetBannerHeightInPixels(), pixels) << "dpi " << dotsPerInch;
  }
  Engine::Device::SetScreen(screen, dpi);
}
