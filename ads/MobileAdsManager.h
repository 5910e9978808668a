#pragma once

#include <map>
#include <memory>
#include <string>

#include "ads/AdNetworkHandler.h"
#include "ads/AdSlot.h"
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

  // The handler of the network chosen for the kind, or none.
  AdNetworkHandler* HandlerOf(AdKind kind) const;
  AdNetworkHandler* BannerAdHandler() const { return HandlerOf(AdKind::Banner); }
  AdNetworkHandler* InterstitialAdHandler() const { return HandlerOf(AdKind::Interstitial); }
  AdNetworkHandler* RewardAdHandler() const { return HandlerOf(AdKind::Reward); }
  AdState StateOf(AdKind kind) const;
  AdState BannerAdState() const { return StateOf(AdKind::Banner); }
  AdState InterstitialAdState() const { return StateOf(AdKind::Interstitial); }
  AdState RewardAdState() const override { return StateOf(AdKind::Reward); }

  // Any pending retry of the kind gives way to this load.
  void LoadAd(AdKind kind);
  void LoadBannerAd() { LoadAd(AdKind::Banner); }
  void LoadInterstitialAd() { LoadAd(AdKind::Interstitial); }
  void LoadRewardAd() { LoadAd(AdKind::Reward); }
  void ShowBannerAd() override;
  void HideBannerAd() override;
  bool ShowInterstitialAd() override { return ShowInterstitialAd(AdEvent{}); }
  bool ShowInterstitialAd(AdEvent onFinished) { return ShowFullScreen(AdKind::Interstitial, std::move(onFinished)); }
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
  AdEvent& OnBannerAdLoading() { return banner.ad.onLoading; }
  AdEvent& OnBannerAdLoaded() { return banner.ad.onLoaded; }
  AdEvent& OnBannerAdFailedToLoad() { return banner.ad.onFailedToLoad; }
  AdEvent& OnBannerAdShown() { return banner.ad.onShown; }
  AdEvent& OnBannerAdHidden() { return banner.ad.onClosed; }
  AdEvent& OnInterstitialAdLoading() { return interstitial.ad.onLoading; }
  AdEvent& OnInterstitialAdLoaded() { return interstitial.ad.onLoaded; }
  AdEvent& OnInterstitialAdFailedToLoad() { return interstitial.ad.onFailedToLoad; }
  AdEvent& OnInterstitialAdShowing() { return interstitial.ad.onShowing; }
  AdEvent& OnInterstitialAdShown() { return interstitial.ad.onShown; }
  AdEvent& OnInterstitialAdClosed() { return interstitial.ad.onClosed; }
  AdEvent& OnRewardAdLoading() { return reward.ad.onLoading; }
  AdEvent& OnRewardAdLoaded() override { return reward.ad.onLoaded; }
  AdEvent& OnRewardAdFailedToLoad() { return reward.ad.onFailedToLoad; }
  AdEvent& OnRewardAdShowing() { return reward.ad.onShowing; }
  AdEvent& OnRewardAdShown() { return reward.ad.onShown; }
  AdEvent& OnRewardAdClosed() { return reward.ad.onClosed; }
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
  // One ad kind as the manager sees it: the events it passes on from the kind's handler, the
  // retry waiting to load again and the callback of the request whose ad is on screen.
  struct KindSlot {
    explicit KindSlot(AdKind kind) : ad(kind) {}
    AdSlot ad;
    Engine::RoutineId retryRoutine = 0;
    AdEvent closedCallback;
  };
  KindSlot& Slot(AdKind kind);
  bool AreKindAdsEnabled(AdKind kind) const;
  static std::string SelectedNetworkId(AdKind kind);
  void Subscribe(AdKind kind, AdNetworkHandler& handler);
  // The kind's handler once ads are initialised; none (with a warning when the kind is off).
  AdNetworkHandler* ServingHandler(AdKind kind);
  bool ShowFullScreen(AdKind kind, AdEvent onClosed);

  Engine::FrameRoutine CheckIsInEEA();
  Engine::FrameRoutine RetryLoad(AdKind kind);
  void StopRetry(Engine::RoutineId& routine);

  static inline Engine::Handle<MobileAdsManager> instance;

  bool isInstanceInitialized = false;
  bool isAdsInitialized = false;
  UserLocation userLocation = UserLocation::Unknown;
  ConsentType consentStatus = ConsentType::Unknown;
  std::map<std::string, std::unique_ptr<AdNetworkHandler>> networkHandlers;
  KindSlot banner{AdKind::Banner};
  KindSlot interstitial{AdKind::Interstitial};
  KindSlot reward{AdKind::Reward};
  RewardAdGrantedEvent onRewardGrantedCallback;

  AdEvent onInitialized;
  RewardAdGrantedEvent onRewardAdGranted;
};

}  // namespace Tovrek
