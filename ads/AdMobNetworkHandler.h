#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ads/AdNetworkHandler.h"
#include "ads/MobileAdsSettings.h"
#include "ads/local/LocalAdRequest.h"
#include "ads/local/LocalAdSize.h"
#include "ads/local/LocalBannerView.h"
#include "ads/local/LocalInterstitialAd.h"
#include "ads/local/LocalRewardVideo.h"

namespace Tovrek {

// The "AdMob" network, served on these machines by the game's local ad network. The network calls
// back on its own thread; every callback is handed to the main-thread queue at once and touches
// nothing before it runs there.
class AdMobNetworkHandler : public AdNetworkHandler {
public:
  using BannerSize = MobileAdsSettings::AdMobConfig::BannerSize;

  AdMobNetworkHandler();
  ~AdMobNetworkHandler() override;

  std::string LogTag() const override { return "AdMob"; }

  std::string AppId() const { return Config().AppId(); }
  std::string BannerAdUnitId() const { return Config().BannerPlacementId(); }
  std::string InterstitialAdUnitId() const { return Config().InterstitialPlacementId(); }
  std::string RewardAdUnitId() const { return Config().RewardPlacementId(); }

  static LocalAdSize ToAdSize(BannerSize size);
  static LocalAdPosition ToAdPosition(BannerPosition position);

  // Every ad request is built here: test devices, the non-personalised extra, the child tag.
  LocalAdRequest BuildAdRequest() const;

  // For looking at from the outside (the state report, the tests).
  const LocalBannerView* BannerView() const { return bannerView.get(); }
  const LocalInterstitialAd* InterstitialAd() const { return interstitialAd.get(); }
  const LocalRewardVideo* RewardBasedVideo() const { return rewardBasedVideo.get(); }
  bool ShowBannerRequested() const { return showBannerAd; }

protected:
  void DoInitialize() override;
  void DoLoadBannerAd() override;
  void DoShowBannerAd() override;
  void DoHideBannerAd() override;
  void DoLoadInterstitialAd() override;
  void DoShowInterstitialAd() override;
  void DoLoadRewardAd() override;
  void DoShowRewardAd() override;
  void ConsentStatusUpdated() override {}
  void DoRestartAds() override;
  float DoGetBannerHeightInPixels() override;
  BannerPosition DoGetBannerPosition() override { return Config().GetBannerPosition(); }
  void DoHandleBackKey() override;

private:
  static const MobileAdsSettings::AdMobConfig& Config() { return MobileAdsSettings::Instance().adMobConfig; }

  // Made on the main thread when a callback is attached, so the network's thread reads nothing of
  // the handler: it only queues the step, which is dropped if the handler is gone by the time the
  // main-thread queue runs it.
  struct MainThreadStep {
    std::weak_ptr<int> alive;
    AdMobNetworkHandler* handler = nullptr;
    void Queue(std::function<void(AdMobNetworkHandler&)> step) const;
  };
  MainThreadStep Step() const { return {alive, const_cast<AdMobNetworkHandler*>(this)}; }
  std::function<void()> OnMainThread(std::function<void(AdMobNetworkHandler&)> step) const {
    return [queue = Step(), step = std::move(step)] { queue.Queue(step); };
  }

  void CreateBanner();
  void OnBannerLoaded();
  void OnBannerFailedToLoad(const std::string& message);
  void DestroyBannerView();

  std::shared_ptr<LocalBannerView> bannerView;
  std::shared_ptr<LocalInterstitialAd> interstitialAd;
  std::shared_ptr<LocalRewardVideo> rewardBasedVideo;
  bool showBannerAd = false;
  float bannerHeight = 0;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
};

}  // namespace Tovrek
