#pragma once

#include <string>

#include "ads/ConsentType.h"
#include "engine/Action.h"
#include "ui/IMobileAdsManager.h"

namespace Tovrek {

// One ad network behind the game's uniform model of banner, interstitial and reward video. The
// base keeps the per-kind states, refuses what cannot be served and reports progress through its
// events; a subclass talks to the network and calls the Notify hooks as the network answers.
// Everything here runs on the main thread.
class AdNetworkHandler {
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

  AdState BannerAdState() const { return bannerAdState; }
  AdState InterstitialAdState() const { return interstitialAdState; }
  AdState RewardAdState() const { return rewardAdState; }

  AdEvent OnBannerAdLoading;
  AdEvent OnBannerAdLoaded;
  AdEvent OnBannerAdFailedToLoad;
  AdEvent OnBannerAdShown;
  AdEvent OnBannerAdHidden;
  AdEvent OnInterstitialAdLoading;
  AdEvent OnInterstitialAdLoaded;
  AdEvent OnInterstitialAdFailedToLoad;
  AdEvent OnInterstitialAdShowing;
  AdEvent OnInterstitialAdShown;
  AdEvent OnInterstitialAdClosed;
  AdEvent OnRewardAdLoading;
  AdEvent OnRewardAdLoaded;
  AdEvent OnRewardAdFailedToLoad;
  AdEvent OnRewardAdShowing;
  AdEvent OnRewardAdShown;
  AdEvent OnRewardAdClosed;
  RewardAdGrantedEvent OnRewardAdGranted;

  virtual std::string LogTag() const = 0;

  void Initialize();
  bool LoadBannerAd();
  void ShowBannerAd();
  void HideBannerAd();
  bool LoadInterstitialAd();
  bool ShowInterstitialAd();
  bool LoadRewardAd();
  bool ShowRewardAd();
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
  void SetBannerAdState(AdState state) { bannerAdState = state; }

  void NotifyBannerAdLoading();
  void NotifyBannerAdLoaded();
  void NotifyBannerAdFailedToLoad(const std::string& error);
  void NotifyBannerAdShown();
  void NotifyBannerAdHidden();
  void NotifyInterstitialAdLoading();
  void NotifyInterstitialAdLoaded();
  void NotifyInterstitialAdFailedToLoad(const std::string& error);
  void NotifyInterstitialAdShowing();
  void NotifyInterstitialAdShown();
  void NotifyInterstitialAdClosed();
  void NotifyRewardAdLoading();
  void NotifyRewardAdLoaded();
  void NotifyRewardAdFailedToLoad(const std::string& error);
  void NotifyRewardAdShowing();
  void NotifyRewardAdShown();
  void NotifyRewardAdClosed();
  void NotifyRewardAdGranted(const std::string& rewardId, double rewardAmount);

  void Log(const std::string& message) const;
  void LogWarning(const std::string& message) const;
  void LogError(const std::string& message) const;

private:
  // The two checks every request passes first; false after logging the refusal.
  bool CheckReady(bool kindEnabled, const std::string& notInitializedText, const std::string& notSelectedText) const;

  AdState bannerAdState = AdState::None;
  AdState interstitialAdState = AdState::None;
  AdState rewardAdState = AdState::None;
};

}  // namespace Tovrek
