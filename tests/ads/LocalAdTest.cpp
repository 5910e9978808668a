#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "AdsTestSupport.h"
#include "ads/local/LocalAdNetwork.h"
#include "ads/local/LocalBannerView.h"
#include "ads/local/LocalInterstitialAd.h"
#include "ads/local/LocalRewardVideo.h"

using namespace Tovrek;

namespace {

// Waits in real time for the network's thread; false when the condition never held.
bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 2000; ++i) {
    if (done()) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Long enough for a load of the configured delay to have finished, had it counted.
void LetLoadsEnd() { std::this_thread::sleep_for(std::chrono::milliseconds(60)); }

}  // namespace

// Only the newest load of an ad counts; what a reload does to the ad already loaded, and whether
// a destroyed ad may load again, is each kind's own.
TEST_F(AdsTest, ALocalAdCountsOnlyItsNewestLoadAndKeepsItsKindsRulesForReloadAndDestroy) {
  const struct Case {
    const char* name;
    std::function<std::shared_ptr<LocalAd>()> make;
    std::function<void(LocalAd&)> load;
    std::function<void(LocalAd&)> destroy;
    bool reloadKeepsLoadedAd;
    bool loadsAfterDestroy;
  } cases[] = {
      {"banner", [] { return LocalBannerView::Create("b", LocalAdSize::Banner(), LocalAdPosition::Bottom); },
       [](LocalAd& ad) { static_cast<LocalBannerView&>(ad).LoadAd(LocalAdRequest{}); },
       [](LocalAd& ad) { static_cast<LocalBannerView&>(ad).Destroy(); }, true, false},
      {"interstitial", [] { return LocalInterstitialAd::Create("i"); },
       [](LocalAd& ad) { static_cast<LocalInterstitialAd&>(ad).LoadAd(LocalAdRequest{}); },
       [](LocalAd& ad) { static_cast<LocalInterstitialAd&>(ad).Destroy(); }, false, false},
      {"reward video", [] { return LocalRewardVideo::Instance(); },
       [](LocalAd& ad) { static_cast<LocalRewardVideo&>(ad).LoadAd(LocalAdRequest{}, "r"); },
       [](LocalAd& ad) { static_cast<LocalRewardVideo&>(ad).Destroy(); }, false, true},
  };
  LocalAdNetwork::Configure({0.01f, 0, "", 0.5f, 0.5f, "coins", 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::shared_ptr<LocalAd> ad = c.make();
    std::atomic<int> loads{0};
    ad->OnAdLoaded.Add([&loads] { ++loads; });

    c.load(*ad);
    c.load(*ad);  // the first of the two no longer counts
    ASSERT_TRUE(WaitFor([&] { return loads == 1; }));
    LetLoadsEnd();
    EXPECT_EQ(loads, 1) << "a superseded load reaches no one";
    EXPECT_TRUE(ad->IsLoaded());

    c.load(*ad);
    EXPECT_EQ(ad->IsLoaded(), c.reloadKeepsLoadedAd) << "while the next load runs";
    ASSERT_TRUE(WaitFor([&] { return loads == 2; }));

    c.destroy(*ad);
    EXPECT_FALSE(ad->IsLoaded());
    c.load(*ad);
    if (c.loadsAfterDestroy) {
      EXPECT_TRUE(WaitFor([&] { return ad->IsLoaded(); }));
    } else {
      LetLoadsEnd();
      EXPECT_FALSE(ad->IsLoaded()) << "a destroyed ad loads nothing more";
    }
    EXPECT_EQ(loads, 2) << "Destroy detaches the callbacks";
    LocalRewardVideo::ResetInstance();
  }
}
