/*
 * Runs the ads manager against the local ad network and checks what the game gets from it: return
 * values, states, events, log lines and recorded requests. Settings must be in place before the
 * manager's first frame, when it starts; listeners for early events must be added before that
 * frame too. Time moves on through Frame, PumpFor and PumpUntil, which also let the loads and
 * overlays progress. Tests that run several managers in turn destroy each one and shut the network
 * down before the next, as only one manager can live in a scene.
 */
#include "ads/MobileAdsManager.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "AdsTestSupport.h"
#include "TempFolder.h"
#include "ads/AdMobNetworkHandler.h"
#include "ads/local/LocalAdNetwork.h"
#include "engine/SceneObject.h"
#include "engine/io/FileStorage.h"
#include "services/SaveManager.h"
#include "services/SaveSettings.h"

using namespace Tovrek;
using Engine::LogLevel;
using Engine::SceneObject;
using AdState = IMobileAdsManager::AdState;

namespace {

// Starts from one network for all three kinds and no consent needed, so a plain StartManager leads
// straight to loading ads. Tests override these settings before they start the manager.
class MobileAdsManagerTest : public AdsTest {
protected:
  void SetUp() override {
    AdsTest::SetUp();
    UseNetworks("AdMob", "AdMob", "AdMob");
    Settings().consentSetting = MobileAdsSettings::ConsentSetting::NotRequired;
  }
  // Only adds the component and runs no frame, which leaves room to subscribe before the manager
  // starts. The wait between retries is set to 1 here so that tests of failed loads stay short.
  MobileAdsManager* AddManager(const std::string& name = "ads") {
    auto* manager = SceneObject::Create(name)->AddComponent<MobileAdsManager>();
    manager->retryWaitTime = 1;
    return manager;
  }
  // The manager starts on its first frame.
  MobileAdsManager* StartManager() {
    // For tests that need nothing from the start itself; events raised during this frame have
    // passed by the time the caller gets the pointer.
    MobileAdsManager* manager = AddManager();
    Frame();
    return manager;
  }
  void CloseInterstitial() {
    // The overlay may not exist yet, or may still be counting down, so both are waited for. When
    // the wait fails, the assertion leaves this helper before the pointer below is used, but the
    // calling test goes on.
    ASSERT_TRUE(PumpUntil([&] {
      LocalAdOverlay* ad = FindOverlay(LocalAdOverlay::Kind::Interstitial);
      return ad != nullptr && ad->CanClose();
    }));
    FindOverlay(LocalAdOverlay::Kind::Interstitial)->Close();
  }
};

}  // namespace

TEST_F(MobileAdsManagerTest, WithAdsSwitchedOffTheGameSeesNoAdsAndNothingIsRequested) {
  Settings().adsEnabled = false;
  // Asks for a banner at start as well, so the main switch has to win over it.
  Settings().adMobConfig.androidConfig.showBannerOnStart = true;
  MobileAdsManager* manager = StartManager();
  EXPECT_TRUE(log.Has(LogLevel::Info,
                      "[MobileAdsManager] Ads are not enabled in settings, ads will not be initialized or requested"));
  IMobileAdsManager& ads = IMobileAdsManager::Current();
  ASSERT_EQ(&ads, manager) << "the game reaches the manager through the interface";
  int raised = 0;
  ads.OnInitialized().Add([&] { ++raised; });
  int callbacks = 0;
  IMobileAdsManager::AdEvent closed;
  closed.Add([&] { ++callbacks; });
  IMobileAdsManager::RewardAdGrantedEvent granted;
  granted.Add([&](const std::string&, double) { ++callbacks; });

  // The start has already logged its notice; clearing it lets the empty check below speak for the
  // calls in the loop alone.
  log.lines.clear();
  for (int level = 0; level < 3; ++level) {
    EXPECT_FALSE(ads.ShowInterstitialAd()) << "every level start";
    ads.ShowBannerAd();
  }
  EXPECT_TRUE(log.lines.empty()) << "requests to ads that are off are ignored silently";
  EXPECT_FALSE(ads.IsInitialized());
  EXPECT_FALSE(ads.AreBannerAdsEnabled());
  EXPECT_FALSE(ads.AreInterstitialAdsEnabled());
  EXPECT_FALSE(ads.AreRewardAdsEnabled());
  EXPECT_EQ(ads.GetBannerHeightInPixels(), 0) << "no screen makes room for a banner";
  EXPECT_EQ(ads.GetBannerPosition(), IMobileAdsManager::BannerPosition::Bottom);
  EXPECT_EQ(ads.RewardAdState(), AdState::None);
  EXPECT_FALSE(ads.ShowRewardAd(closed, granted));
  manager->SetConsentStatus(ConsentType::Personalized);
  EXPECT_FALSE(ads.IsInitialized()) << "consent does not switch ads on";
  // Leaves time for a late callback or overlay to turn up before the counts are checked.
  PumpFor(0.3f);
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(FindOverlay(LocalAdOverlay::Kind::Banner), nullptr);
  EXPECT_TRUE(LocalAdNetwork::Requests().empty());
}

TEST_F(MobileAdsManagerTest, OneNetworkForAllKindsIsOneHandlerServingAllThree) {
  int initialized = 0;
  // Added without a frame, so the listener is in place when the first frame raises OnInitialized.
  MobileAdsManager* manager = AddManager();
  manager->OnInitialized().Add([&] { ++initialized; });
  EXPECT_FALSE(manager->IsInitialized());
  Frame();
  EXPECT_TRUE(manager->IsInitialized());
  EXPECT_EQ(initialized, 1);
  ASSERT_NE(manager->BannerAdHandler(), nullptr);
  // Compares pointers: the three kinds must share one object, not three handlers of the same type.
  EXPECT_EQ(manager->BannerAdHandler(), manager->InterstitialAdHandler());
  EXPECT_EQ(manager->BannerAdHandler(), manager->RewardAdHandler());
  EXPECT_TRUE(manager->BannerAdHandler()->bannerAdsEnabled);
  EXPECT_TRUE(manager->BannerAdHandler()->interstitialAdsEnabled);
  EXPECT_TRUE(manager->BannerAdHandler()->rewardAdsEnabled);
  EXPECT_GT(manager->GetBannerHeightInPixels(), 0);
  ASSERT_TRUE(PumpUntil([&] { return manager->RewardAdState() == AdState::Loaded; }));
  // Consent arriving after the start must not run the initialization a second time, so the count
  // stays at 1.
  manager->SetConsentStatus(ConsentType::Personalized);
  EXPECT_EQ(initialized, 1) << "raised once";
  // The new answer fetches the video again.
  ASSERT_TRUE(PumpUntil([&] { return manager->RewardAdState() == AdState::Loaded; }));
  // The game quits with the banner and a video on screen: the scene's shutdown takes them down.
  manager->ShowBannerAd();
  ASSERT_TRUE(manager->ShowRewardAd());
  ASSERT_TRUE(PumpUntil([&] { return manager->BannerAdState() == AdState::Shown; }));
  EXPECT_NE(FindOverlay(LocalAdOverlay::Kind::Banner), nullptr);
  EXPECT_NE(FindOverlay(LocalAdOverlay::Kind::RewardVideo), nullptr);
  scene.Shutdown();
  // A default-constructed thread id stands for no thread at all.
  EXPECT_EQ(LocalAdNetwork::ThreadId(), std::thread::id{}) << "the network's thread has stopped";
}

TEST_F(MobileAdsManagerTest, AnUnknownNetworkIdLosesOnlyItsOwnKind) {
  // Two different failures beside one working kind: the id Elsewhere yields no handler at all,
  // while OrvaneAds yields a handler that stays uninitialized. The manager counts as initialized
  // in spite of both.
  UseNetworks("Elsewhere", "AdMob", "OrvaneAds");
  MobileAdsManager* manager = StartManager();
  EXPECT_TRUE(log.Has(LogLevel::Error,
                      "[MobileAdsManager] Could not create banner AdNetworkHandler: Unknown ad network id: Elsewhere"));
  EXPECT_TRUE(manager->IsInitialized());
  EXPECT_EQ(manager->BannerAdHandler(), nullptr);
  EXPECT_NE(dynamic_cast<AdMobNetworkHandler*>(manager->InterstitialAdHandler()), nullptr);
  ASSERT_NE(manager->RewardAdHandler(), nullptr);
  EXPECT_FALSE(manager->RewardAdHandler()->isInitialized);

  manager->ShowBannerAd();
  // With no handler to ask, the manager itself warns; for the reward ad below the message comes
  // from the handler, as its prefix shows.
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[MobileAdsManager] Banner ads are not enabled"));
  EXPECT_EQ(manager->GetBannerHeightInPixels(), 0);
  EXPECT_FALSE(manager->ShowRewardAd());
  EXPECT_TRUE(log.Has(LogLevel::Error, "[OrvaneAds] Cannot show reward ad, network handler has not been initialized"));
  ASSERT_TRUE(PumpUntil([&] { return manager->InterstitialAdState() == AdState::Loaded; }));
  EXPECT_TRUE(manager->ShowInterstitialAd());
}

TEST_F(MobileAdsManagerTest, FailedLoadsAreRetriedEveryRetryWaitTimeUntilOneLoads) {
  UseNetworks("None", "AdMob", "None");
  // A share of 1 makes every load fail, so each loading event after the first is a retry.
  Settings().localAdNetwork.failShare = 1;
  MobileAdsManager* manager = AddManager();
  std::vector<double> loads;
  // Notes the game time of each load attempt; the gaps between them are the retry waits measured
  // below.
  manager->OnInterstitialAdLoading().Add([&] { loads.push_back(Engine::Time::GameTime()); });
  Frame();
  ASSERT_TRUE(PumpUntil([&] { return loads.size() >= 4; }, 2000, 0.05f));
  for (std::size_t i = 1; i < loads.size(); ++i) {
    // Four attempts give three gaps. Only the lower bound is checked, as a retry can start no
    // earlier than the frame that notices the wait is over; the small slack absorbs rounding in
    // the summed time.
    const double gap = loads[i] - loads[i - 1];
    EXPECT_GE(gap, 1.0 - 1e-3) << "retry " << i << " waits retryWaitTime";
  }
  // At least three and not four, because the fourth attempt may still be running when the wait
  // above ends.
  EXPECT_GE(log.Count(LogLevel::Error, "[AdMob] Interstitial Ad failed to load, error: "), 3);

  // Changes the network under the running manager, which is told nothing and has to find out
  // through its next retry.
  LocalAdNetwork::Configure({0.01f, 0, "", 0.5f, 0.5f, "coins", 1});  // the network recovers
  ASSERT_TRUE(PumpUntil([&] { return manager->InterstitialAdState() == AdState::Loaded; }, 2000, 0.05f));
  const std::size_t loadsWhenLoaded = loads.size();
  // Three seconds are three times the retry wait of 1, enough for a needless retry to show up in
  // the count.
  PumpFor(3, 0.05f);
  EXPECT_EQ(loads.size(), loadsWhenLoaded) << "no retry once a load succeeded";
}

TEST_F(MobileAdsManagerTest, RewardCallbacksGoToTheRequestThatShowedTheVideo) {
  MobileAdsManager* manager = StartManager();
  std::vector<std::string> calls;
  // Builds a close callback that signs its entry with the caller's name. The name is captured by
  // value because the listener outlives this call, while the list lives as long as the test.
  auto closedBy = [&](const std::string& who) {
    IMobileAdsManager::AdEvent event;
    event.Add([&calls, who] { calls.push_back(who + " closed"); });
    return event;
  };
  auto grantedTo = [&](const std::string& who) {
    IMobileAdsManager::RewardAdGrantedEvent event;
    event.Add([&calls, who](const std::string& id, double amount) {
      // The amount is cut to an int so that the entry reads 7 and not 7.000000.
      calls.push_back(who + " granted " + id + " " + std::to_string(static_cast<int>(amount)));
    });
    return event;
  };
  manager->OnRewardAdGranted().Add([&](const std::string&, double) { calls.push_back("event granted"); });
  manager->OnRewardAdClosed().Add([&] { calls.push_back("event closed"); });

  // A refused request must drop its callbacks: no entry of early may appear in the final list,
  // even though a video plays later.
  EXPECT_FALSE(manager->ShowRewardAd(closedBy("early"), grantedTo("early"))) << "nothing loaded yet";
  ASSERT_TRUE(PumpUntil([&] { return manager->RewardAdState() == AdState::Loaded; }));
  ASSERT_TRUE(manager->ShowRewardAd(closedBy("first"), grantedTo("first")));
  // The refusal must also leave the callbacks of the first request in place and not put these in
  // their stead.
  EXPECT_FALSE(manager->ShowRewardAd(closedBy("second"), grantedTo("second"))) << "one is already showing";
  ASSERT_TRUE(PumpUntil([&] { return calls.size() == 4; })) << ::testing::PrintToString(calls);
  // For both steps the callback of the request runs before the manager's own event, and the grant
  // comes before the close.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"first granted coins 7", "event granted", "first closed", "event closed"}));
}

TEST_F(MobileAdsManagerTest, InterstitialCloseRunsTheCallbackOfItsRequest) {
  MobileAdsManager* manager = StartManager();
  int finished = 0;
  ASSERT_TRUE(PumpUntil([&] { return manager->InterstitialAdState() == AdState::Loaded; }));
  IMobileAdsManager::AdEvent onFinished;
  onFinished.Add([&] { ++finished; });
  // The callback travels with this one request and is not a lasting subscription.
  ASSERT_TRUE(manager->ShowInterstitialAd(onFinished));
  EXPECT_FALSE(manager->ShowRewardAd()) << "no video over an interstitial";
  CloseInterstitial();
  ASSERT_TRUE(PumpUntil([&] { return finished == 1; }));
  // Nobody asks for another ad here: closing one makes the next load by itself.
  ASSERT_TRUE(PumpUntil([&] { return manager->InterstitialAdState() == AdState::Loaded; }));
}

// Every step a network reports for a kind reaches the game as the manager's event of that kind
// and that step, in the network's order, and no other kind's.
TEST_F(MobileAdsManagerTest, EachKindsStepsReachTheGameAsItsOwnEventsInOrder) {
  // Each case switches on a single kind, yet the test listens to the events of all kinds, so a
  // step raised under the wrong kind lands in the list and breaks the comparison. The full-screen
  // kinds end with a second loading, the one that follows a close; the banner has none.
  const struct Case {
    const char* name;
    const char* networks[3];  // banner, interstitial, reward
    std::function<void(MobileAdsManager&)> showAndClose;
    std::vector<std::string> events;
  } cases[] = {
      {"banner",
       {"AdMob", "None", "None"},
       [](MobileAdsManager& ads) {
         // Shown and hidden with no frame between, and both events are still expected.
         ads.ShowBannerAd();
         ads.HideBannerAd();
       },
       {"banner loading", "banner loaded", "banner shown", "banner hidden"}},
      {"interstitial",
       {"None", "AdMob", "None"},
       [this](MobileAdsManager& ads) {
         ASSERT_TRUE(ads.ShowInterstitialAd());
         CloseInterstitial();
       },
       {"interstitial loading", "interstitial loaded", "interstitial showing", "interstitial shown",
        "interstitial closed", "interstitial loading"}},
      {"reward video",
       {"None", "None", "AdMob"},
       [](MobileAdsManager& ads) { ASSERT_TRUE(ads.ShowRewardAd()); },
       {"reward loading", "reward loaded", "reward showing", "reward shown", "reward granted", "reward closed",
        "reward loading"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseNetworks(c.networks[0], c.networks[1], c.networks[2]);
    MobileAdsManager* manager = AddManager(c.name);
    std::vector<std::string> seen;
    const std::pair<const char*, IMobileAdsManager::AdEvent*> events[] = {
        {"banner loading", &manager->OnBannerAdLoading()},
        {"banner loaded", &manager->OnBannerAdLoaded()},
        {"banner failed", &manager->OnBannerAdFailedToLoad()},
        {"banner shown", &manager->OnBannerAdShown()},
        {"banner hidden", &manager->OnBannerAdHidden()},
        {"interstitial loading", &manager->OnInterstitialAdLoading()},
        {"interstitial loaded", &manager->OnInterstitialAdLoaded()},
        {"interstitial failed", &manager->OnInterstitialAdFailedToLoad()},
        {"interstitial showing", &manager->OnInterstitialAdShowing()},
        {"interstitial shown", &manager->OnInterstitialAdShown()},
        {"interstitial closed", &manager->OnInterstitialAdClosed()},
        {"reward loading", &manager->OnRewardAdLoading()},
        {"reward loaded", &manager->OnRewardAdLoaded()},
        {"reward failed", &manager->OnRewardAdFailedToLoad()},
        {"reward showing", &manager->OnRewardAdShowing()},
        {"reward shown", &manager->OnRewardAdShown()},
        {"reward closed", &manager->OnRewardAdClosed()},
    };
    // Each listener takes its own copy of the name, as the loop variable is gone when the event
    // fires.
    for (const auto& [name, event] : events) {
      event->Add([&seen, name = std::string(name)] { seen.push_back(name); });
    }
    // Kept out of the table because its listeners take an id and an amount, so it has another
    // type.
    manager->OnRewardAdGranted().Add([&](const std::string&, double) { seen.push_back("reward granted"); });
    Frame();
    // Waits for loading and loaded, the first two entries of each case, since an ad that is not
    // loaded yet cannot be shown.
    ASSERT_TRUE(PumpUntil([&] { return seen.size() == 2; })) << ::testing::PrintToString(seen);
    c.showAndClose(*manager);
    // At least, not exactly: a surplus event then fails in the comparison below, which prints both
    // lists, and not as a timeout.
    ASSERT_TRUE(PumpUntil([&] { return seen.size() >= c.events.size(); })) << ::testing::PrintToString(seen);
    EXPECT_EQ(seen, c.events);
    // The manager must be gone before the next case adds its own, which would otherwise remove
    // itself as a second instance. Network and reward video outlive the manager, so they are reset
    // separately.
    SceneObject::Destroy(manager->Owner());
    Frame();
    LocalAdNetwork::Shutdown();
    LocalRewardVideo::ResetInstance();
  }
}

// A full-screen ad covers the game, so the back key is the ad's: the game must not act on it.
// The interstitial closes on it as on its Close button, once that is offered; the reward video
// stops at once and, not watched to its end, earns nothing.
TEST_F(MobileAdsManagerTest, TheBackKeyBelongsToTheFullScreenAdOnScreen) {
  enum class Ad { Interstitial, RewardVideo };
  const struct Case {
    const char* name;
    Ad ad;
    // Against a countdown of 0.5 s, 0.1 is too early for the Close button and 0.8 is past it,
    // while 0.2 stops the video before its reward is earned.
    float watchSeconds;  // before the key; the ads' countdowns are 0.5 s here
    bool closes;
  } cases[] = {
      {"interstitial before its Close button", Ad::Interstitial, 0.1f, false},
      {"interstitial with its Close button", Ad::Interstitial, 0.8f, true},
      {"reward video half-way", Ad::RewardVideo, 0.2f, true},
  };
  MobileAdsManager* manager = StartManager();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One manager serves all the cases, and the ad closed in the previous round has to load again
    // first.
    ASSERT_TRUE(PumpUntil([&] {
      return manager->InterstitialAdState() == AdState::Loaded && manager->RewardAdState() == AdState::Loaded;
    }));
    EXPECT_FALSE(manager->TryHandleBackKey()) << "no ad is up: the key is the game's";
    int closed = 0;
    int granted = 0;
    IMobileAdsManager::AdEvent onClosed;
    onClosed.Add([&] { ++closed; });
    IMobileAdsManager::RewardAdGrantedEvent onGranted;
    onGranted.Add([&](const std::string&, double) { ++granted; });
    const LocalAdOverlay::Kind kind =
        c.ad == Ad::Interstitial ? LocalAdOverlay::Kind::Interstitial : LocalAdOverlay::Kind::RewardVideo;
    ASSERT_TRUE(c.ad == Ad::Interstitial ? manager->ShowInterstitialAd(onClosed)
                                         : manager->ShowRewardAd(onClosed, onGranted));
    PumpFor(c.watchSeconds);
    // Guards the check after the key: an overlay that had already gone by itself would look as if
    // the key had closed it.
    ASSERT_NE(FindOverlay(kind), nullptr) << "still on screen before the key";
    EXPECT_TRUE(manager->TryHandleBackKey());
    PumpFor(0.1f);
    EXPECT_EQ(FindOverlay(kind) == nullptr, c.closes);
    if (!c.closes) {
      // About 0.2 s have passed in this case, still short of the 0.5 s countdown, so the ad takes
      // the key without closing.
      EXPECT_TRUE(manager->TryHandleBackKey()) << "an ad still up keeps taking the key";
      CloseInterstitial();
    }
    ASSERT_TRUE(PumpUntil([&] { return closed == 1; }));
    // Runs well past the 0.5 s countdown, so a reward granted late for the stopped video would be
    // counted.
    PumpFor(1.0f);
    EXPECT_EQ(granted, 0);
    EXPECT_FALSE(manager->TryHandleBackKey()) << "the ad is gone: the key is the game's again";
  }
}

// A new consent answer once ads run: every ad not on screen is asked for again under it.
TEST_F(MobileAdsManagerTest, ANewConsentAnswerFetchesTheAdsAgainUnderIt) {
  // Holds the start back until an answer is given, so the first round of requests is made under
  // the non-personalized one.
  Settings().consentSetting = MobileAdsSettings::ConsentSetting::RequireAll;
  MobileAdsManager* manager = StartManager();
  manager->SetConsentStatus(ConsentType::NonPersonalized);
  ASSERT_TRUE(PumpUntil([&] {
    return manager->BannerAdState() == AdState::Loaded && manager->InterstitialAdState() == AdState::Loaded &&
           manager->RewardAdState() == AdState::Loaded;
  }));
  // One request for each kind; this number is also the index at which the requests of the second
  // round begin.
  const std::size_t before = LocalAdNetwork::Requests().size();
  ASSERT_EQ(before, 3u);
  manager->SetConsentStatus(ConsentType::Personalized);
  ASSERT_TRUE(PumpUntil([&] {
    return manager->BannerAdState() == AdState::Loaded && manager->InterstitialAdState() == AdState::Loaded &&
           manager->RewardAdState() == AdState::Loaded;
  }));
  const std::vector<LocalAdNetwork::RecordedRequest> requests = LocalAdNetwork::Requests();
  std::vector<std::string> again;
  for (std::size_t i = before; i < requests.size(); ++i) {
    // The extra npa marks a request as non-personalized, so it must be missing once the answer is
    // personalized.
    EXPECT_FALSE(requests[i].request.HasExtra("npa")) << requests[i].kind;
    again.push_back(requests[i].kind);
  }
  // Sorted because the order in which the kinds are asked for again does not matter here, only
  // that each is asked for once.
  std::sort(again.begin(), again.end());
  EXPECT_EQ(again, (std::vector<std::string>{"banner", "interstitial", "reward"}));
  EXPECT_TRUE(manager->ShowRewardAd()) << "the new video plays";
}

TEST_F(MobileAdsManagerTest, ConsentByNumberTakesOnlyZeroAndOne) {
  Settings().consentSetting = MobileAdsSettings::ConsentSetting::RequireAll;
  struct Case {
    int number;
    ConsentType expected;
    bool initialized;
  };
  // The rejected numbers leave the consent Unknown and the manager waiting; 0 and 1 are accepted
  // and start it at once, with no further frame.
  for (const Case c : {Case{2, ConsentType::Unknown, false}, Case{-1, ConsentType::Unknown, false},
                       Case{0, ConsentType::NonPersonalized, true}, Case{1, ConsentType::Personalized, true}}) {
    SCOPED_TRACE(c.number);
    log.lines.clear();
    MobileAdsManager* manager = StartManager();
    EXPECT_FALSE(manager->IsInitialized()) << "consent is required first";
    manager->SetConsentStatus(c.number);
    EXPECT_EQ(manager->ConsentStatus(), c.expected);
    EXPECT_EQ(manager->IsInitialized(), c.initialized);
    // One flag serves both checks: the error is expected exactly when the number did not start the
    // manager.
    EXPECT_EQ(log.Has(LogLevel::Error, "[MobileAdsManager] Invalid constent status: " + std::to_string(c.number) +
                                           ". Must be either 0 (non-personalized) or 1 (personalized)"),
              !c.initialized);
    // Makes room for the manager of the next round, as a second one in the scene would remove
    // itself.
    SceneObject::Destroy(manager->Owner());
    Frame();
    LocalAdNetwork::Shutdown();
  }
}

TEST_F(MobileAdsManagerTest, ASecondManagerRemovesItselfAndTheFirstStays) {
  MobileAdsManager* first = AddManager("first");
  MobileAdsManager* second = AddManager("second");
  // No frame has run yet, so the second manager is turned away as it is added and not at its
  // start.
  EXPECT_TRUE(log.Has(LogLevel::Info,
                      "[MobileAdsManager] There is already an instance of MobileAdsManager in the "
                      "scene, destroying second instance now."));
  EXPECT_EQ(MobileAdsManager::Instance(), first);
  EXPECT_EQ(&IMobileAdsManager::Current(), first);
  EXPECT_TRUE(second->IsDestroyed());
  Frame();
  EXPECT_TRUE(first->IsInitialized());
  // Counted after a frame, when the destroyed manager must no longer be found in the scene.
  EXPECT_EQ(Engine::Scene::Current()->FindAll<MobileAdsManager>().size(), 1u);
}

TEST_F(MobileAdsManagerTest, AskingWithoutAManagerMakesOne) {
  // No manager was added, so this call has to create the object and its component; the calls below
  // must then return the same one and not create more.
  MobileAdsManager* made = MobileAdsManager::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Owner()->Name(), "MobileAdsManager");
  EXPECT_EQ(MobileAdsManager::Instance(), made);
  EXPECT_EQ(&IMobileAdsManager::Current(), made);
}

TEST_F(MobileAdsManagerTest, ASavedNonPersonalisedConsentNeedsNoRegionCheckAndMarksEveryRequest) {
  const TempFolder scratch("ads");
  const std::string folder = scratch.String();
  // Points the save file at a scratch folder before the path is asked for below.
  Engine::FileStorage::SetDataFolder(folder);
  SaveSettings::Reset();
  SaveMap section;
  // The stored number is not the one SetConsentStatus takes: 2 in the file reads back as
  // NonPersonalized, which is 0 when passed as a number. Personalized is 1 in both.
  section.Add("consent_status", 2);
  SaveMap sections;
  sections.Add("mobile_ads_manager", section);
  // Writes the file with the save manager's own path, format and key, so it is read back the same
  // way as a real save.
  ASSERT_TRUE(Engine::FileStorage::WriteAll(SaveManager::SaveFilePath(),
                                            SaveManager::BuildFileText(sections, SaveSettings::Instance().key))
                  .ok);
  Settings().consentSetting = MobileAdsSettings::ConsentSetting::RequireOnlyInEEA;
  Settings().regionCheckUrl = "http://127.0.0.1:9/never-asked";

  // Comes before the ads manager, whose consent is expected to be restored as soon as it is added,
  // before any frame.
  SceneObject::Create("save")->AddComponent<SaveManager>();
  MobileAdsManager* manager = AddManager();
  EXPECT_EQ(manager->ConsentStatus(), ConsentType::NonPersonalized);
  Frame();
  EXPECT_FALSE(log.Has(LogLevel::Info, "checking is user is in EEA")) << "no region check";
  EXPECT_TRUE(log.Has(LogLevel::Info, "[MobileAdsManager] Consent type is set to: NonPersonalized"));
  EXPECT_TRUE(manager->IsInitialized());
  // Requests are recorded when they are made, so all three are there right after the first frame
  // without waiting for a load.
  ASSERT_EQ(LocalAdNetwork::Requests().size(), 3u);
  for (const auto& sent : LocalAdNetwork::Requests()) {
    EXPECT_TRUE(sent.request.HasExtra("npa")) << sent.kind;
  }

  manager->SetConsentStatus(ConsentType::Personalized);
  const SaveMap saved = manager->Save();
  ASSERT_NE(saved.Find("consent_status"), nullptr);
  // As gives null when the stored value has another type, so the type is checked before the value
  // is read.
  ASSERT_NE(saved.Find("consent_status")->As<int>(), nullptr);
  EXPECT_EQ(*saved.Find("consent_status")->As<int>(), 1);
  EXPECT_EQ(manager->SaveId(), "mobile_ads_manager");

  // Data folder and save settings are static and outlive the fixture, so they are set back for the
  // tests that follow.
  Engine::FileStorage::SetDataFolder("");
  SaveSettings::Reset();
}
