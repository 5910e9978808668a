#pragma once

#include <map>
#include <memory>
#include <string>

#include "ads/AdNetworkHandler.h"
#include "ads/ConsentType.h"
#include "ads/MobileAdsSettings.h"
#include "engine/Component.h"
#include "engine/FrameRoutine.h"
#include "engine/Handle.h"
#include "services/ISaveable.h"
#include "ui/IMobileAdsManager.h"

namespace Tovrek {

// The game's one way to advertising. It decides whether ads may be requested at all (the
// settings' switch, the player's consent and, where the settings ask for it, whether the player
// is in the EEA), creates one network handler per network the settings choose, routes the
// game's requests to them, retries failed loads and re-publishes the handlers' events. The
// player's consent is kept in the save file under "mobile_ads_manager".
class MobileAdsManager : public Engine::ComponentOf<MobileAdsManager>, public IMobileAdsManager, public ISaveable {
public:
  enum class UserLocation { Unknown = 0, InEEA = 1, NotInEEA = 2 };
  using ConsentType = Tovrek::ConsentType;
  static constexpr const char* LogTag = "MobileAdsManager";
  static std::string UserLocationName(UserLocation location);

  bool retryLoadIfFailed = true;
  float retryWaitTime = 3;  // seconds of game time
  bool showConsentPopup = false;
  std::string consentPopupId;

  MobileAdsManager() = default;
  // A clone gets the authored values only; handlers and state belong to the running instance.
  MobileAdsManager(const MobileAdsManager& other);
  ~MobileAdsManager() override;

  // The manager; found in the scene, or made on an object "MobileAdsManager", when none is set.
  static MobileAdsManager* Instance();
  // True while a manager is the instance; asks nothing of the scene.
  static bool Exists() { return instance.Get() != nullptr; }

  bool IsInitialized() const override { return isInstanceInitialized && isAdsInitialized; }
  bool AreAdsEnabled() const { return MobileAdsSettings::Instance().adsEnabled; }
  bool AreBannerAdsEnabled() const override;
  bool AreInterstitialAdsEnabled() const override;
  bool AreRewardAdsEnabled() const override;
  ConsentType ConsentStatus() const { return consentStatus; }
  UserLocation GetUserLocation() const { return userLocation; }

  AdNetworkHandler* BannerAdHandler() const;
  AdNetworkHandler* InterstitialAdHandler() const;
  AdNetworkHandler* RewardAdHandler() const;
  AdState BannerAdState() const;
  AdState InterstitialAdState() const;
  AdState RewardAdState() const override;

  void LoadBannerAd();
  void LoadInterstitialAd();
  void LoadRewardAd();
  void ShowBannerAd() override;
  void HideBannerAd() override;
  bool ShowInterstitialAd() override { return ShowInterstitialAd(AdEvent{}); }
  bool ShowInterstitialAd(AdEvent onFinished);
  bool ShowRewardAd() { return ShowRewardAd(AdEvent{}, RewardAdGrantedEvent{}); }
  bool ShowRewardAd(AdEvent onClosedCallback, RewardAdGrantedEvent onRewardGrantedCallback) override;
  bool TryHandleBackKey() override;
  float GetBannerHeightInPixels() const override;
  BannerPosition GetBannerPosition() const override;

  void SetConsentStatus(ConsentType consent);
  // For the consent popup's authored buttons: 1 is personalised, 0 non-personalised.
  void SetConsentStatus(int consent);

  // Consent is needed by the settings for where the player is.
  bool RequireUserConsent() const;

  // For code without an object of its own.
  Engine::RoutineId BeginFrameRoutine(Engine::FrameRoutine routine) { return StartRoutine(std::move(routine)); }
  void EndFrameRoutine(Engine::RoutineId routine) { StopRoutine(routine); }

  std::string SaveId() const override { return "mobile_ads_manager"; }
  SaveMap Save() override;
  bool LoadSave();

  AdEvent& OnInitialized() override { return onInitialized; }
  AdEvent& OnBannerAdLoading() { return onBannerAdLoading; }
  AdEvent& OnBannerAdLoaded() { return onBannerAdLoaded; }
  AdEvent& OnBannerAdFailedToLoad() { return onBannerAdFailedToLoad; }
  AdEvent& OnBannerAdShown() { return onBannerAdShown; }
  AdEvent& OnBannerAdHidden() { return onBannerAdHidden; }
  AdEvent& OnInterstitialAdLoading() { return onInterstitialAdLoading; }
  AdEvent& OnInterstitialAdLoaded() { return onInterstitialAdLoaded; }
  AdEvent& OnInterstitialAdFailedToLoad() { return onInterstitialAdFailedToLoad; }
  AdEvent& OnInterstitialAdShowing() { return onInterstitialAdShowing; }
  AdEvent& OnInterstitialAdShown() { return onInterstitialAdShown; }
  AdEvent& OnInterstitialAdClosed() { return onInterstitialAdClosed; }
  AdEvent& OnRewardAdLoading() { return onRewardAdLoading; }
  AdEvent& OnRewardAdLoaded() override { return onRewardAdLoaded; }
  AdEvent& OnRewardAdFailedToLoad() { return onRewardAdFailedToLoad; }
  AdEvent& OnRewardAdShowing() { return onRewardAdShowing; }
  AdEvent& OnRewardAdShown() { return onRewardAdShown; }
  AdEvent& OnRewardAdClosed() { return onRewardAdClosed; }
  RewardAdGrantedEvent& OnRewardAdGranted() { return onRewardAdGranted; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

private:
  void InitializeInstance();
  void InitializeAds();
  void CreateAdNetworkHandlers();
  AdNetworkHandler& CreateAdNetworkHandler(const std::string& networkId);
  AdNetworkHandler* HandlerFor(const std::string& networkId) const;
  void SubscribeBanner(AdNetworkHandler& handler);
  void SubscribeInterstitial(AdNetworkHandler& handler);
  void SubscribeReward(AdNetworkHandler& handler);

  Engine::FrameRoutine CheckIsInEEA();
  Engine::FrameRoutine RetryBannerAdLoad();
  Engine::FrameRoutine RetryInterstitialAdLoad();
  Engine::FrameRoutine RetryRewardAdLoad();
  void StopRetry(Engine::RoutineId& routine);

  static inline Engine::Handle<MobileAdsManager> instance;

  bool isInstanceInitialized = false;
  bool isAdsInitialized = false;
  UserLocation userLocation = UserLocation::Unknown;
  ConsentType consentStatus = ConsentType::Unknown;
  std::map<std::string, std::unique_ptr<AdNetworkHandler>> networkHandlers;
  AdEvent onInterstitialAdClosedCallback;
  AdEvent onRewardAdClosedCallback;
  RewardAdGrantedEvent onRewardGrantedCallback;
  Engine::RoutineId bannerRetryRoutine = 0;
  Engine::RoutineId interstitialRetryRoutine = 0;
  Engine::RoutineId rewardRetryRoutine = 0;

  AdEvent onInitialized;
  AdEvent onBannerAdLoading;
  AdEvent onBannerAdLoaded;
  AdEvent onBannerAdFailedToLoad;
  AdEvent onBannerAdShown;
  AdEvent onBannerAdHidden;
  AdEvent onInterstitialAdLoading;
  AdEvent onInterstitialAdLoaded;
  AdEvent onInterstitialAdFailedToLoad;
  AdEvent onInterstitialAdShowing;
  AdEvent onInterstitialAdShown;
  AdEvent onInterstitialAdClosed;
  AdEvent onRewardAdLoading;
  AdEvent onRewardAdLoaded;
  AdEvent onRewardAdFailedToLoad;
  AdEvent onRewardAdShowing;
  AdEvent onRewardAdShown;
  AdEvent onRewardAdClosed;
  RewardAdGrantedEvent onRewardAdGranted;
};

}  // namespace Tovrek
