#pragma once

#include <string>

#include "ads/AdNetworkHandler.h"

namespace Tovrek {

// The "OrvaneAds" network has no SDK in this game: choosing it for a kind leaves that kind
// refused with the "not initialized" errors, which says plainly in the log what is missing.
class OrvaneAdsNetworkHandler : public AdNetworkHandler {
public:
  std::string LogTag() const override { return "OrvaneAds"; }

  std::string GameId() const;
  std::string BannerPlacement() const;
  std::string InterstitialPlacement() const;
  std::string RewardPlacement() const;

protected:
  void DoInitialize() override;
  void DoLoadBannerAd() override {}
  void DoShowBannerAd() override {}
  void DoHideBannerAd() override {}
  void DoLoadInterstitialAd() override {}
  void DoShowInterstitialAd() override {}
  void DoLoadRewardAd() override {}
  void DoShowRewardAd() override {}
  void ConsentStatusUpdated() override {}
  float DoGetBannerHeightInPixels() override;
  BannerPosition DoGetBannerPosition() override;
};

}  // namespace Tovrek
