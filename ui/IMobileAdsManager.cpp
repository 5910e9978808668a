/*
 * Keeps one pointer to the registered ads manager and hands out a do-nothing object while there is
 * none, so Current always has something to return.
 */
#include "ui/IMobileAdsManager.h"

namespace Tovrek {

namespace {

// Ads that never initialise: what the game sees before the ads manager exists or when no ad
// network is in use.
class NoMobileAds final : public IMobileAdsManager {
public:
  bool IsInitialized() const override { return false; }
  AdEvent& OnInitialized() override { return onInitialized; }
  bool AreBannerAdsEnabled() const override { return false; }
  bool AreInterstitialAdsEnabled() const override { return false; }
  bool AreRewardAdsEnabled() const override { return false; }
  void ShowBannerAd() override {}
  void HideBannerAd() override {}
  float GetBannerHeightInPixels() const override { return 0; }
  BannerPosition GetBannerPosition() const override { return BannerPosition::Bottom; }
  bool ShowInterstitialAd() override { return false; }
  AdState RewardAdState() const override { return AdState::None; }
  AdEvent& OnRewardAdLoaded() override { return onRewardAdLoaded; }
  // Both callbacks are dropped without being run.
  bool ShowRewardAd(AdEvent, RewardAdGrantedEvent) override { return false; }

private:
  // Real members, because callers hold references to them and remove their handlers by token;
  // nothing here raises them.
  AdEvent onInitialized;
  AdEvent onRewardAdLoaded;
};

IMobileAdsManager* registered = nullptr;

}  // namespace

IMobileAdsManager& IMobileAdsManager::Current() {
  static NoMobileAds none;
  return registered != nullptr ? *registered : none;
}

void IMobileAdsManager::Register(IMobileAdsManager* manager) { registered = manager; }

void IMobileAdsManager::Unregister(IMobileAdsManager* manager) {
  // After Register(A) and Register(B), a late Unregister(A) leaves B in place.
  if (registered == manager) {
    registered = nullptr;
  }
}

}  // namespace Tovrek
