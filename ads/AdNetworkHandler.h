#pragma once

#include <string>

#include "ads/AdSlot.h"
#include "ads/ConsentType.h"
#include "engine/Action.h"
#include "ui/IMobileAdsManager.h"

namespace Tovrek {

// One ad network behind the game's uniform model of banner, interstitial and reward video. The
// base keeps the per-kind states, refuses what cannot be served and reports progress through its
// events; a subclass talks to the network and calls the Notify hooks as the network answers.
// Everything here runs on the main thread.
class AdNetworkHandler {
  // First, so that the events below can name their places in them.
  AdSlot banner{AdKind::Banner};
  AdSlot interstitial{AdKind::Interstitial};
  AdSlot reward{AdKind::Reward};

public:
  using AdState = IMobileAdsManager::AdState;
  using AdEvent = IMobileAdsManager::AdEvent;
  using RewardAdGrantedEvent = IMobileAdsManager::RewardAdGrantedEvent;
  using BannerPosition = IMobileAdsManager::BannerPosition;

  static std::string AdStateName(AdState state);

  AdNetworkHandler() = default;
  AdNetworkHandler(const AdNetworkHandler&) = delete;
  AdNetworkHandler& operator=(const AdNetworkHandler&) = delete;
  virtual ~AdNetworkHandler() = default;

  bool isInitialized = false;
  bool bannerAdsEnabled = false;
  bool interstitialAdsEnabled = false;
  bool rewardAdsEnabled = false;
  const bool preLoadBannerAds = true;
  const bool preLoadInterstitialAds = true;
  const bool preLoadRewardAds = true;
  ConsentType consentStatus = ConsentType::Unknown;

  AdState BannerAdState() const { return banner.state; }
  AdState InterstitialAdState() const { return interstitial.state; }
  AdState RewardAdState() const { return reward.state; }

  AdSlot& Slot(AdKind kind);
  const AdSlot& Slot(AdKind kind) const;
  // Whether this handler serves the kind (the manager chooses).
  bool& KindEnabled(AdKind kind);
  bool KindEnabled(AdKind kind) const { return const_cast<AdNetworkHandler*>(this)->KindEnabled(kind); }

  AdEvent& OnBannerAdLoading = banner.onLoading;
  AdEvent& OnBannerAdLoaded = banner.onLoaded;
  AdEvent& OnBannerAdFailedToLoad = banner.onFailedToLoad;
  AdEvent& OnBannerAdShown = banner.onShown;
  AdEvent& OnBannerAdHidden = banner.onClosed;
  AdEvent& OnInterstitialAdLoading = interstitial.onLoading;
  AdEvent& OnInterstitialAdLoaded = interstitial.onLoaded;
  AdEvent& OnInterstitialAdFailedToLoad = interstitial.onFailedToLoad;
  AdEvent& OnInterstitialAdShowing = interstitial.onShowing;
  AdEvent& OnInterstitialAdShown = interstitial.onShown;
  AdEvent& OnInterstitialAdClosed = interstitial.onClosed;
  AdEvent& OnRewardAdLoading = reward.onLoading;
  AdEvent& OnRewardAdLoaded = reward.onLoaded;
  AdEvent& OnRewardAdFailedToLoad = reward.onFailedToLoad;
  AdEvent& OnRewardAdShowing = reward.onShowing;
  AdEvent& OnRewardAdShown = reward.onShown;
  AdEvent& OnRewardAdClosed = reward.onClosed;
  RewardAdGrantedEvent OnRewardAdGranted;

  virtual std::string LogTag() const = 0;

  void Initialize();
  // Asks the network for an ad of the kind; false when refused. A full-screen kind loads only
  // from None; a banner's network decides for itself.
  bool Load(AdKind kind);
  bool LoadBannerAd() { return Load(AdKind::Banner); }
  void ShowBannerAd();
  void HideBannerAd();
  bool LoadInterstitialAd() { return Load(AdKind::Interstitial); }
  // True when the loaded ad was handed to the network; never over the other full-screen kind.
  bool ShowInterstitialAd() { return ShowFullScreen(interstitial, reward); }
  bool LoadRewardAd() { return Load(AdKind::Reward); }
  bool ShowRewardAd() { return ShowFullScreen(reward, interstitial); }
  bool ShowFullScreen(AdKind kind) { return kind == AdKind::Interstitial ? ShowInterstitialAd() : ShowRewardAd(); }
  void SetConsentStatus(ConsentType consent);
  float GetBannerHeightInPixels();
  BannerPosition GetBannerPosition() { return DoGetBannerPosition(); }
  // The back key while this handler's interstitial or reward video is up: the ad takes it (true)
  // and the network decides what it does; false when no full-screen ad of this handler is up.
  bool TryHandleBackKey();
  // The player answered the consent question again: ads loaded (or loading) under the old answer
  // are asked for again under the new one. Nothing happens before initialisation.
  void RestartAds();

protected:
  virtual void DoInitialize() = 0;
  virtual void DoLoadBannerAd() = 0;
  virtual void DoShowBannerAd() = 0;
  virtual void DoHideBannerAd() = 0;
  virtual void DoLoadInterstitialAd() = 0;
  virtual void DoShowInterstitialAd() = 0;
  virtual void DoLoadRewardAd() = 0;
  virtual void DoShowRewardAd() = 0;
  virtual void ConsentStatusUpdated() = 0;
  virtual float DoGetBannerHeightInPixels() = 0;
  virtual BannerPosition DoGetBannerPosition() = 0;
  // The back key reached the full-screen ad on screen; a network without one ignores it.
  virtual void DoHandleBackKey() {}
  virtual void DoRestartAds() {}

  // Banner states are the subclass's own: the base only reports.
  void SetBannerAdState(AdState state) { banner.state = state; }

  // Logs the step, moves the kind's state and raises its event.
  void Notify(AdSlot& slot, AdStep step, const std::string& error = {});
  void NotifyBannerAdLoading() { Notify(banner, AdStep::Loading); }
  void NotifyBannerAdLoaded() { Notify(banner, AdStep::Loaded); }
  void NotifyBannerAdFailedToLoad(const std::string& error) { Notify(banner, AdStep::FailedToLoad, error); }
  void NotifyBannerAdShown() { Notify(banner, AdStep::Shown); }
  void NotifyBannerAdHidden() { Notify(banner, AdStep::Closed); }
  void NotifyInterstitialAdLoading() { Notify(interstitial, AdStep::Loading); }
  void NotifyInterstitialAdLoaded() { Notify(interstitial, AdStep::Loaded); }
  void NotifyInterstitialAdFailedToLoad(const std::string& error) { Notify(interstitial, AdStep::FailedToLoad, error); }
  void NotifyInterstitialAdShowing() { Notify(interstitial, AdStep::Showing); }
  void NotifyInterstitialAdShown() { Notify(interstitial, AdStep::Shown); }
  void NotifyInterstitialAdClosed() { Notify(interstitial, AdStep::Closed); }
  void NotifyRewardAdLoading() { Notify(reward, AdStep::Loading); }
  void NotifyRewardAdLoaded() { Notify(reward, AdStep::Loaded); }
  void NotifyRewardAdFailedToLoad(const std::string& error) { Notify(reward, AdStep::FailedToLoad, error); }
  void NotifyRewardAdShowing() { Notify(reward, AdStep::Showing); }
  void NotifyRewardAdShown() { Notify(reward, AdStep::Shown); }
  void NotifyRewardAdClosed() { Notify(reward, AdStep::Closed); }
  void NotifyRewardAdGranted(const std::string& rewardId, double rewardAmount);

  void Log(const std::string& message) const;
  void LogWarning(const std::string& message) const;
  void LogError(const std::string& message) const;

private:
  // The two checks every request passes first; false after logging the refusal, which names
  // what was asked ("pre-load", "show") and of which kind.
  bool CheckReady(const AdSlot& slot, const std::string& request) const;
  bool ShowFullScreen(AdSlot& slot, const AdSlot& other);
  void DoLoad(AdKind kind);
};

}  // namespace Tovrek
