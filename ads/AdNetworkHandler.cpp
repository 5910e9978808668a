#include "ads/AdNetworkHandler.h"

#include <sstream>

#include "services/Logger.h"

namespace Tovrek {

namespace {

// 10 prints as "10" and 2.5 as "2.5", the way a person writes an amount.
std::string FormatAmount(double amount) {
  std::ostringstream text;
  text.precision(15);
  text << amount;
  return text.str();
}

std::string WithError(const std::string& text, const std::string& error) {
  return error.empty() ? text : text + ", error: " + error;
}

}  // namespace

std::string AdNetworkHandler::AdStateName(AdState state) {
  switch (state) {
    case AdState::None:
      return "None";
    case AdState::Loading:
      return "Loading";
    case AdState::Loaded:
      return "Loaded";
    case AdState::Showing:
      return "Showing";
    case AdState::Shown:
      return "Shown";
    case AdState::Wait:
      return "Wait";
  }
  return std::to_string(static_cast<int>(state));
}

void AdNetworkHandler::Log(const std::string& message) const { Logger::Log(LogTag(), message); }
void AdNetworkHandler::LogWarning(const std::string& message) const { Logger::LogWarning(LogTag(), message); }
void AdNetworkHandler::LogError(const std::string& message) const { Logger::LogError(LogTag(), message); }

bool AdNetworkHandler::CheckReady(bool kindEnabled, const std::string& notInitializedText,
                                  const std::string& notSelectedText) const {
  if (!isInitialized) {
    LogError(notInitializedText);
    return false;
  }
  if (!kindEnabled) {
    LogError(notSelectedText);
    return false;
  }
  return true;
}

void AdNetworkHandler::Initialize() {
  if (!isInitialized) {
    DoInitialize();
  }
}

bool AdNetworkHandler::LoadBannerAd() {
  if (!CheckReady(bannerAdsEnabled, "Cannot show banner, network handler has not been initialized",
                  "Cannot show banner, banner ads have not been selected for this ad network")) {
    return false;
  }
  DoLoadBannerAd();
  return true;
}

void AdNetworkHandler::ShowBannerAd() {
  Log("Showing banner ad");
  if (!CheckReady(bannerAdsEnabled, "Cannot show banner, network handler has not been initialized",
                  "Cannot show banner, banner ads have not been selected for this ad network")) {
    return;
  }
  DoShowBannerAd();
}

void AdNetworkHandler::HideBannerAd() {
  Log("Hiding banner ad");
  if (!CheckReady(bannerAdsEnabled, "Cannot show/hide banner, network handler has not been initialized",
                  "Cannot show/hide banner, banner ads have not been selected for this ad network")) {
    return;
  }
  DoHideBannerAd();
}

bool AdNetworkHandler::LoadInterstitialAd() {
  if (!CheckReady(interstitialAdsEnabled, "Cannot pre-load interstitial ad, network handler has not been initialized",
                  "Cannot pre-load interstitial ad, interstitial ads have not been selected for this ad network")) {
    return false;
  }
  if (interstitialAdState != AdState::None) {
    Log("Interstitial ad will not be pre-loaded because the AdState is not None, AdState: " +
        AdStateName(interstitialAdState));
    return false;
  }
  DoLoadInterstitialAd();
  return true;
}

bool AdNetworkHandler::ShowInterstitialAd() {
  Log("Showing interstitial ad");
  if (!CheckReady(interstitialAdsEnabled, "Cannot show interstitial ad, network handler has not been initialized",
                  "Cannot show interstitial ad, interstitial ads have not been selected for this ad network")) {
    return false;
  }
  if (rewardAdState == AdState::Showing || rewardAdState == AdState::Shown) {
    Log("Interstitial ad will not show because the reward ad is showing");
    return false;
  }
  switch (interstitialAdState) {
    case AdState::None:
      Log("Interstitial ad will not show because there is no loaded interstitial ad to show, loading one now");
      DoLoadInterstitialAd();
      return false;
    case AdState::Loading:
      Log("Interstitial ad will not show because there is no loaded interstitial ad to show, the interstitial ad is "
          "currently being loaded");
      return false;
    case AdState::Loaded:
      DoShowInterstitialAd();
      return true;
    case AdState::Showing:
      Log("Interstitial ad is about to show");
      return false;
    case AdState::Shown:
      Log("Interstitial ad is already showing");
      return false;
    case AdState::Wait:
      Log("Interstitial ad will not show because the AdState is set to Wait");
      return false;
  }
  return false;
}

bool AdNetworkHandler::LoadRewardAd() {
  if (!CheckReady(rewardAdsEnabled, "Cannot pre-load reward ad, network handler has not been initialized",
                  "Cannot pre-load reward ad, reward ads have not been selected for this ad network")) {
    return false;
  }
  if (rewardAdState != AdState::None) {
    Log("Reward ad will not be pre-loaded because the AdState is not None, AdState: " + AdStateName(rewardAdState));
    return false;
  }
  DoLoadRewardAd();
  return true;
}

bool AdNetworkHandler::ShowRewardAd() {
  Log("Showing reward ad");
  if (!CheckReady(rewardAdsEnabled, "Cannot show reward ad, network handler has not been initialized",
                  "Cannot show reward ad, reward ads have not been selected for this ad network")) {
    return false;
  }
  if (interstitialAdState == AdState::Showing || interstitialAdState == AdState::Shown) {
    Log("Reward ad will not show because the interstitial ad is showing");
    return false;
  }
  switch (rewardAdState) {
    case AdState::None:
      Log("Reward ad will not show because there is no loaded reward ad to show, loading one now");
      DoLoadRewardAd();
      return false;
    case AdState::Loading:
      Log("Reward ad will not show because there is no loaded reward ad to show, the reward ad is currently being "
          "loaded");
      return false;
    case AdState::Loaded:
      DoShowRewardAd();
      return true;
    case AdState::Showing:
      Log("Reward ad is about to show");
      return false;
    case AdState::Shown:
      Log("Reward ad is already showing");
      return false;
    case AdState::Wait:
      Log("Reward ad will not show because the AdState is set to Wait");
      return false;
  }
  return false;
}

void AdNetworkHandler::SetConsentStatus(ConsentType consent) {
  if (consentStatus == consent) {
    return;
  }
  consentStatus = consent;
  if (isInitialized) {
    ConsentStatusUpdated();
  }
}

float AdNetworkHandler::GetBannerHeightInPixels() { return isInitialized ? DoGetBannerHeightInPixels() : 0.0f; }

void AdNetworkHandler::NotifyBannerAdLoading() {
  Log("Banner Ad loading");
  OnBannerAdLoading.Invoke();
}

void AdNetworkHandler::NotifyBannerAdLoaded() {
  Log("Banner Ad loaded");
  OnBannerAdLoaded.Invoke();
}

void AdNetworkHandler::NotifyBannerAdFailedToLoad(const std::string& error) {
  LogError(WithError("Banner Ad failed to load", error));
  OnBannerAdFailedToLoad.Invoke();
}

void AdNetworkHandler::NotifyBannerAdShown() {
  Log("Banner Ad shown");
  OnBannerAdShown.Invoke();
}

void AdNetworkHandler::NotifyBannerAdHidden() {
  Log("Banner Ad hidden");
  OnBannerAdHidden.Invoke();
}

void AdNetworkHandler::NotifyInterstitialAdLoading() {
  Log("Interstitial Ad loading");
  interstitialAdState = AdState::Loading;
  OnInterstitialAdLoading.Invoke();
}

void AdNetworkHandler::NotifyInterstitialAdLoaded() {
  Log("Interstitial Ad loaded");
  interstitialAdState = AdState::Loaded;
  OnInterstitialAdLoaded.Invoke();
}

void AdNetworkHandler::NotifyInterstitialAdFailedToLoad(const std::string& error) {
  LogError(WithError("Interstitial Ad failed to load", error));
  interstitialAdState = AdState::None;
  OnInterstitialAdFailedToLoad.Invoke();
}

void AdNetworkHandler::NotifyInterstitialAdShowing() {
  Log("Interstitial Ad showing");
  interstitialAdState = AdState::Showing;
  OnInterstitialAdShowing.Invoke();
}

void AdNetworkHandler::NotifyInterstitialAdShown() {
  Log("Interstitial Ad shown");
  interstitialAdState = AdState::Shown;
  OnInterstitialAdShown.Invoke();
}

void AdNetworkHandler::NotifyInterstitialAdClosed() {
  Log("Interstitial Ad closed");
  interstitialAdState = AdState::None;
  OnInterstitialAdClosed.Invoke();
}

void AdNetworkHandler::NotifyRewardAdLoading() {
  Log("Reward Ad loading");
  rewardAdState = AdState::Loading;
  OnRewardAdLoading.Invoke();
}

void AdNetworkHandler::NotifyRewardAdLoaded() {
  Log("Reward Ad loaded");
  rewardAdState = AdState::Loaded;
  OnRewardAdLoaded.Invoke();
}

void AdNetworkHandler::NotifyRewardAdFailedToLoad(const std::string& error) {
  LogError(WithError("Reward Ad failed to load", error));
  rewardAdState = AdState::None;
  OnRewardAdFailedToLoad.Invoke();
}

void AdNetworkHandler::NotifyRewardAdShowing() {
  Log("Reward Ad showing");
  rewardAdState = AdState::Showing;
  OnRewardAdShowing.Invoke();
}

void AdNetworkHandler::NotifyRewardAdShown() {
  Log("Reward Ad shown");
  rewardAdState = AdState::Shown;
  OnRewardAdShown.Invoke();
}

void AdNetworkHandler::NotifyRewardAdClosed() {
  Log("Reward Ad closed");
  // A close that overtakes the next load (preloading starts one at once) must not wipe it.
  if (rewardAdState == AdState::Showing || rewardAdState == AdState::Shown) {
    rewardAdState = AdState::None;
  }
  OnRewardAdClosed.Invoke();
}

void AdNetworkHandler::NotifyRewardAdGranted(const std::string& rewardId, double rewardAmount) {
  Log("Reward Ad reward granted, rewardId: " + rewardId + ", rewardAmount: " + FormatAmount(rewardAmount));
  OnRewardAdGranted.Invoke(rewardId, rewardAmount);
}

void AdNetworkHandler::RestartAds() {
  if (isInitialized) {
    DoRestartAds();
  }
}

bool AdNetworkHandler::TryHandleBackKey() {
  const auto up = [](AdState state) { return state == AdState::Showing || state == AdState::Shown; };
  if (!up(interstitialAdState) && !up(rewardAdState)) {
    return false;
  }
  DoHandleBackKey();
  return true;
}

}  // namespace Tovrek
