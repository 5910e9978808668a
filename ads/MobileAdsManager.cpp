#include "ads/MobileAdsManager.h"

#include <stdexcept>

#include "ads/AdMobNetworkHandler.h"
#include "ads/OrvaneAdsNetworkHandler.h"
#include "ads/RegionReply.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/io/Json.h"
#include "engine/net/WebRequest.h"
#include "services/Logger.h"
#include "services/SaveManager.h"
#include "ui/PopupManager.h"

namespace Tovrek {

namespace {

void Log(const std::string& message) { Logger::Log(MobileAdsManager::LogTag, message); }
void LogWarning(const std::string& message) { Logger::LogWarning(MobileAdsManager::LogTag, message); }
void LogError(const std::string& message) { Logger::LogError(MobileAdsManager::LogTag, message); }

}  // namespace

std::string MobileAdsManager::UserLocationName(UserLocation location) {
  switch (location) {
    case UserLocation::Unknown:
      return "Unknown";
    case UserLocation::InEEA:
      return "InEEA";
    case UserLocation::NotInEEA:
      return "NotInEEA";
  }
  return std::to_string(static_cast<int>(location));
}

MobileAdsManager::MobileAdsManager(const MobileAdsManager& other)
    : Engine::ComponentOf<MobileAdsManager>(other),
      IMobileAdsManager(other),
      ISaveable(other),
      retryLoadIfFailed(other.retryLoadIfFailed),
      retryWaitTime(other.retryWaitTime),
      showConsentPopup(other.showConsentPopup),
      consentPopupId(other.consentPopupId) {}

MobileAdsManager::~MobileAdsManager() { IMobileAdsManager::Unregister(this); }

MobileAdsManager* MobileAdsManager::Instance() {
  if (MobileAdsManager* current = instance.Get()) {
    return current;
  }
  MobileAdsManager* manager = nullptr;
  if (Engine::Scene* scene = Engine::Scene::Current()) {
    manager = scene->FindFirst<MobileAdsManager>();
    if (manager == nullptr) {
      manager = Engine::SceneObject::Create("MobileAdsManager")->AddComponent<MobileAdsManager>();
    }
  }
  if (manager != nullptr) {
    manager->InitializeInstance();
  }
  return instance.Get();
}

void MobileAdsManager::Awake() {
  if (SaveManager::Exists() ||
      (Engine::Scene::Current() != nullptr && Engine::Scene::Current()->FindFirst<SaveManager>() != nullptr)) {
    SaveManager::Instance()->Register(*this);
    LoadSave();
  }
  InitializeInstance();
}

void MobileAdsManager::InitializeInstance() {
  if (isInstanceInitialized) {
    return;
  }
  if (MobileAdsManager* current = instance.Get(); current != nullptr && current != this) {
    Log("There is already an instance of MobileAdsManager in the scene, destroying second instance now.");
    Owner()->DestroyComponent(this);
    return;
  }
  Engine::Log::Debug(std::string("[") + LogTag + "] Initializing instance");
  instance = this;
  isInstanceInitialized = true;
  IMobileAdsManager::Register(this);
  // The game runs one scene for its whole life, so the manager needs nothing more to outlive
  // scene changes.
}

void MobileAdsManager::Start() {
  // With ads off nothing will ever be requested, so where the player is does not matter.
  if (AreAdsEnabled() && consentStatus == ConsentType::Unknown &&
      MobileAdsSettings::Instance().consentSetting == MobileAdsSettings::ConsentSetting::RequireOnlyInEEA) {
    Log("User consent is unknown and the consent setting is \"require only in EEA\", checking is user is in EEA "
        "now...");
    StartRoutine(CheckIsInEEA());
  } else {
    InitializeAds();
  }
}

void MobileAdsManager::OnDestroy() {
  bannerRetryRoutine = interstitialRetryRoutine = rewardRetryRoutine = 0;
  networkHandlers.clear();
  isAdsInitialized = false;
  if (instance.Get() == this) {
    instance = nullptr;
  }
  IMobileAdsManager::Unregister(this);
}

Engine::FrameRoutine MobileAdsManager::CheckIsInEEA() {
  const MobileAdsSettings& settings = MobileAdsSettings::Instance();
  UserLocation location = UserLocation::Unknown;
  if (settings.regionCheckUrl.empty()) {
    // As shipped: there is no server to ask, so the player is asked instead. Not a fault.
    Log("No region check address is set in the ads settings, the location stays unknown");
  } else {
    float timeoutSeconds = settings.regionCheckTimeoutSeconds;
    if (!(timeoutSeconds > 0)) {
      // The web library reads 0 as "no limit": the check would never end, and neither the consent
      // question nor any ad would ever come.
      LogWarning("The region check timeout is " + std::to_string(timeoutSeconds) + " seconds, using the default of " +
                 std::to_string(static_cast<int>(MobileAdsSettings::DefaultRegionCheckTimeoutSeconds)) +
                 " seconds instead");
      timeoutSeconds = MobileAdsSettings::DefaultRegionCheckTimeoutSeconds;
    }
    Engine::WebRequest::Options options;
    options.timeoutMs = static_cast<long>(timeoutSeconds * 1000);
    options.maxBodyBytes = 64 * 1024;  // the answer is a small JSON object
    std::unique_ptr<Engine::WebRequest> request = Engine::WebRequest::Get(settings.regionCheckUrl, options);
    co_await request->Wait();
    const Engine::WebResponse response = request->Result();
    if (!response.ok) {
      LogError("Error when checking users location, error: " +
               (response.error.empty() ? "HTTP status " + std::to_string(response.status) : response.error));
    } else {
      switch (ReadRegionReply(response.body)) {
        case RegionReply::InEEA:
          location = UserLocation::InEEA;
          break;
        case RegionReply::NotInEEA:
          location = UserLocation::NotInEEA;
          break;
        case RegionReply::Unreadable:
          LogError("Could not parse response, invalid or unexpected format");
          break;
      }
    }
    request.reset();
  }
  userLocation = location;
  Log("User location: " + UserLocationName(userLocation));
  InitializeAds();
}

bool MobileAdsManager::RequireUserConsent() const {
  switch (MobileAdsSettings::Instance().consentSetting) {
    case MobileAdsSettings::ConsentSetting::NotRequired:
      return false;
    case MobileAdsSettings::ConsentSetting::RequireAll:
      return true;
    case MobileAdsSettings::ConsentSetting::RequireOnlyInEEA:
      return userLocation != UserLocation::NotInEEA;
  }
  return true;
}

void MobileAdsManager::InitializeAds() {
  if (!isInstanceInitialized || isAdsInitialized) {
    return;
  }
  Log("Initializing ads");
  if (!AreAdsEnabled()) {
    Log("Ads are not enabled in settings, ads will not be initialized or requested");
    return;
  }
  if (RequireUserConsent()) {
    if (consentStatus == ConsentType::Unknown) {
      Log("Consent is required and has not been given, ads will not be initialized or requested");
      if (showConsentPopup) {
        PopupManager* popups = PopupManager::Exists() ? PopupManager::Instance() : nullptr;
        if (popups == nullptr && Engine::Scene::Current() != nullptr) {
          popups = Engine::Scene::Current()->FindFirst<PopupManager>();
        }
        if (popups != nullptr) {
          popups->Show(consentPopupId);
        }
      }
      return;
    }
    Log("Consent type is set to: " + ConsentTypeName(consentStatus));
  }
  CreateAdNetworkHandlers();
  isAdsInitialized = true;
  onInitialized.Invoke();
}

void MobileAdsManager::CreateAdNetworkHandlers() {
  networkHandlers.clear();
  const MobileAdsSettings& settings = MobileAdsSettings::Instance();
  if (AreBannerAdsEnabled()) {
    try {
      AdNetworkHandler& handler = CreateAdNetworkHandler(settings.SelectedBannerAdNetworkId());
      handler.bannerAdsEnabled = true;
      SubscribeBanner(handler);
    } catch (const std::exception& error) {
      LogError(std::string("Could not create banner AdNetworkHandler: ") + error.what());
    }
  }
  if (AreInterstitialAdsEnabled()) {
    try {
      AdNetworkHandler& handler = CreateAdNetworkHandler(settings.SelectedInterstitialAdNetworkId());
      handler.interstitialAdsEnabled = true;
      SubscribeInterstitial(handler);
    } catch (const std::exception& error) {
      LogError(std::string("Could not create interstitial AdNetworkHandler: ") + error.what());
    }
  }
  if (AreRewardAdsEnabled()) {
    try {
      AdNetworkHandler& handler = CreateAdNetworkHandler(settings.SelectedRewardAdNetworkId());
      handler.rewardAdsEnabled = true;
      SubscribeReward(handler);
    } catch (const std::exception& error) {
      LogError(std::string("Could not create reward AdNetworkHandler: ") + error.what());
    }
  }
  for (auto& [id, handler] : networkHandlers) {
    handler->SetConsentStatus(consentStatus);
    handler->Initialize();
  }
}

AdNetworkHandler& MobileAdsManager::CreateAdNetworkHandler(const std::string& networkId) {
  if (auto found = networkHandlers.find(networkId); found != networkHandlers.end()) {
    return *found->second;
  }
  std::unique_ptr<AdNetworkHandler> handler;
  if (networkId == MobileAdsSettings::AdMobNetworkId) {
    handler = std::make_unique<AdMobNetworkHandler>();
  } else if (networkId == MobileAdsSettings::OrvaneAdsNetworkId) {
    handler = std::make_unique<OrvaneAdsNetworkHandler>();
  } else {
    throw std::runtime_error("Unknown ad network id: " + networkId);
  }
  AdNetworkHandler& created = *handler;
  networkHandlers[networkId] = std::move(handler);
  return created;
}

AdNetworkHandler* MobileAdsManager::HandlerFor(const std::string& networkId) const {
  const auto found = networkHandlers.find(networkId);
  return found != networkHandlers.end() ? found->second.get() : nullptr;
}

void MobileAdsManager::SubscribeBanner(AdNetworkHandler& handler) {
  handler.OnBannerAdLoading.Add([this] { onBannerAdLoading.Invoke(); });
  handler.OnBannerAdLoaded.Add([this] { onBannerAdLoaded.Invoke(); });
  handler.OnBannerAdFailedToLoad.Add([this] {
    if (retryLoadIfFailed) {
      StopRetry(bannerRetryRoutine);
      bannerRetryRoutine = StartRoutine(RetryBannerAdLoad());
    }
    onBannerAdFailedToLoad.Invoke();
  });
  handler.OnBannerAdShown.Add([this] { onBannerAdShown.Invoke(); });
  handler.OnBannerAdHidden.Add([this] { onBannerAdHidden.Invoke(); });
}

void MobileAdsManager::SubscribeInterstitial(AdNetworkHandler& handler) {
  handler.OnInterstitialAdLoading.Add([this] { onInterstitialAdLoading.Invoke(); });
  handler.OnInterstitialAdLoaded.Add([this] { onInterstitialAdLoaded.Invoke(); });
  handler.OnInterstitialAdFailedToLoad.Add([this] {
    if (retryLoadIfFailed) {
      StopRetry(interstitialRetryRoutine);
      interstitialRetryRoutine = StartRoutine(RetryInterstitialAdLoad());
    }
    onInterstitialAdFailedToLoad.Invoke();
  });
  handler.OnInterstitialAdShowing.Add([this] { onInterstitialAdShowing.Invoke(); });
  handler.OnInterstitialAdShown.Add([this] { onInterstitialAdShown.Invoke(); });
  handler.OnInterstitialAdClosed.Add([this] {
    const AdEvent callback = onInterstitialAdClosedCallback;
    callback.Invoke();
    onInterstitialAdClosed.Invoke();
  });
}

void MobileAdsManager::SubscribeReward(AdNetworkHandler& handler) {
  handler.OnRewardAdLoading.Add([this] { onRewardAdLoading.Invoke(); });
  handler.OnRewardAdLoaded.Add([this] { onRewardAdLoaded.Invoke(); });
  handler.OnRewardAdFailedToLoad.Add([this] {
    if (retryLoadIfFailed) {
      StopRetry(rewardRetryRoutine);
      rewardRetryRoutine = StartRoutine(RetryRewardAdLoad());
    }
    onRewardAdFailedToLoad.Invoke();
  });
  handler.OnRewardAdShowing.Add([this] { onRewardAdShowing.Invoke(); });
  handler.OnRewardAdShown.Add([this] { onRewardAdShown.Invoke(); });
  handler.OnRewardAdClosed.Add([this] {
    const AdEvent callback = onRewardAdClosedCallback;
    callback.Invoke();
    onRewardAdClosed.Invoke();
  });
  handler.OnRewardAdGranted.Add([this](const std::string& rewardId, double rewardAmount) {
    const RewardAdGrantedEvent callback = onRewardGrantedCallback;
    callback.Invoke(rewardId, rewardAmount);
    onRewardAdGranted.Invoke(rewardId, rewardAmount);
  });
}

void MobileAdsManager::StopRetry(Engine::RoutineId& routine) {
  if (routine != 0) {
    StopRoutine(routine);
    routine = 0;
  }
}

Engine::FrameRoutine MobileAdsManager::RetryBannerAdLoad() {
  co_await Engine::WaitForSeconds{retryWaitTime};
  bannerRetryRoutine = 0;  // this retry is over; the load below must not stop it
  if (BannerAdState() == AdState::None) {
    LoadBannerAd();
  }
}

Engine::FrameRoutine MobileAdsManager::RetryInterstitialAdLoad() {
  co_await Engine::WaitForSeconds{retryWaitTime};
  interstitialRetryRoutine = 0;
  if (InterstitialAdState() == AdState::None) {
    LoadInterstitialAd();
  }
}

Engine::FrameRoutine MobileAdsManager::RetryRewardAdLoad() {
  co_await Engine::WaitForSeconds{retryWaitTime};
  rewardRetryRoutine = 0;
  if (RewardAdState() == AdState::None) {
    LoadRewardAd();
  }
}

bool MobileAdsManager::AreBannerAdsEnabled() const {
  return AreAdsEnabled() && MobileAdsSettings::Instance().AreBannerAdsEnabled();
}
bool MobileAdsManager::AreInterstitialAdsEnabled() const {
  return AreAdsEnabled() && MobileAdsSettings::Instance().AreInterstitialAdsEnabled();
}
bool MobileAdsManager::AreRewardAdsEnabled() const {
  return AreAdsEnabled() && MobileAdsSettings::Instance().AreRewardAdsEnabled();
}

AdNetworkHandler* MobileAdsManager::BannerAdHandler() const {
  return HandlerFor(MobileAdsSettings::Instance().SelectedBannerAdNetworkId());
}
AdNetworkHandler* MobileAdsManager::InterstitialAdHandler() const {
  return HandlerFor(MobileAdsSettings::Instance().SelectedInterstitialAdNetworkId());
}
AdNetworkHandler* MobileAdsManager::RewardAdHandler() const {
  return HandlerFor(MobileAdsSettings::Instance().SelectedRewardAdNetworkId());
}

MobileAdsManager::AdState MobileAdsManager::BannerAdState() const {
  const AdNetworkHandler* handler = BannerAdHandler();
  return handler != nullptr ? handler->BannerAdState() : AdState::None;
}
MobileAdsManager::AdState MobileAdsManager::InterstitialAdState() const {
  const AdNetworkHandler* handler = InterstitialAdHandler();
  return handler != nullptr ? handler->InterstitialAdState() : AdState::None;
}
MobileAdsManager::AdState MobileAdsManager::RewardAdState() const {
  const AdNetworkHandler* handler = RewardAdHandler();
  return handler != nullptr ? handler->RewardAdState() : AdState::None;
}

void MobileAdsManager::LoadBannerAd() {
  if (!isAdsInitialized) {
    return;
  }
  AdNetworkHandler* handler = BannerAdHandler();
  if (handler == nullptr) {
    LogWarning("Banner ads are not enabled");
    return;
  }
  StopRetry(bannerRetryRoutine);
  handler->LoadBannerAd();
}

void MobileAdsManager::LoadInterstitialAd() {
  if (!isAdsInitialized) {
    return;
  }
  AdNetworkHandler* handler = InterstitialAdHandler();
  if (handler == nullptr) {
    LogWarning("Interstitial ads are not enabled");
    return;
  }
  StopRetry(interstitialRetryRoutine);
  handler->LoadInterstitialAd();
}

void MobileAdsManager::LoadRewardAd() {
  if (!isAdsInitialized) {
    return;
  }
  AdNetworkHandler* handler = RewardAdHandler();
  if (handler == nullptr) {
    LogWarning("Reward ads are not enabled");
    return;
  }
  StopRetry(rewardRetryRoutine);
  handler->LoadRewardAd();
}

void MobileAdsManager::ShowBannerAd() {
  if (!isAdsInitialized) {
    return;
  }
  if (AdNetworkHandler* handler = BannerAdHandler()) {
    handler->ShowBannerAd();
  } else {
    LogWarning("Banner ads are not enabled");
  }
}

void MobileAdsManager::HideBannerAd() {
  if (!isAdsInitialized) {
    return;
  }
  if (AdNetworkHandler* handler = BannerAdHandler()) {
    handler->HideBannerAd();
  } else {
    LogWarning("Banner ads are not enabled");
  }
}

bool MobileAdsManager::ShowInterstitialAd(AdEvent onFinished) {
  if (!isAdsInitialized) {
    return false;
  }
  AdNetworkHandler* handler = InterstitialAdHandler();
  if (handler == nullptr) {
    LogWarning("Interstitial ads are not enabled");
    return false;
  }
  // A refused request keeps the callback of the ad that may still be on screen: it belongs to
  // whoever asked for that ad.
  if (!handler->ShowInterstitialAd()) {
    return false;
  }
  onInterstitialAdClosedCallback = std::move(onFinished);
  return true;
}

bool MobileAdsManager::ShowRewardAd(AdEvent onClosedCallback, RewardAdGrantedEvent onRewardGrantedCallback) {
  if (!isAdsInitialized) {
    return false;
  }
  AdNetworkHandler* handler = RewardAdHandler();
  if (handler == nullptr) {
    LogWarning("Reward ads are not enabled");
    return false;
  }
  // As for interstitials: a refused request must not take over the reward of the video playing.
  if (!handler->ShowRewardAd()) {
    return false;
  }
  onRewardAdClosedCallback = std::move(onClosedCallback);
  this->onRewardGrantedCallback = std::move(onRewardGrantedCallback);
  return true;
}

bool MobileAdsManager::TryHandleBackKey() {
  if (!isAdsInitialized) {
    return false;
  }
  for (auto& [id, handler] : networkHandlers) {
    if (handler->TryHandleBackKey()) {
      return true;
    }
  }
  return false;
}

float MobileAdsManager::GetBannerHeightInPixels() const {
  AdNetworkHandler* handler = BannerAdHandler();
  return handler != nullptr ? handler->GetBannerHeightInPixels() : 0.0f;
}

MobileAdsManager::BannerPosition MobileAdsManager::GetBannerPosition() const {
  AdNetworkHandler* handler = BannerAdHandler();
  return handler != nullptr ? handler->GetBannerPosition() : BannerPosition::Bottom;
}

void MobileAdsManager::SetConsentStatus(ConsentType consent) {
  Log("Setting consent status to: " + ConsentTypeName(consent));
  consentStatus = consent;
  SaveManager::RequestSave();
  if (isAdsInitialized) {
    for (auto& [id, handler] : networkHandlers) {
      const bool changed = handler->consentStatus != consentStatus;
      handler->SetConsentStatus(consentStatus);
      if (changed) {
        // A new answer from the settings: what was fetched under the old one goes.
        handler->RestartAds();
      }
    }
  } else {
    InitializeAds();
  }
}

void MobileAdsManager::SetConsentStatus(int consent) {
  if (consent == 1) {
    SetConsentStatus(ConsentType::Personalized);
  } else if (consent == 0) {
    SetConsentStatus(ConsentType::NonPersonalized);
  } else {
    LogError("Invalid constent status: " + std::to_string(consent) +
             ". Must be either 0 (non-personalized) or 1 (personalized)");
  }
}

SaveMap MobileAdsManager::Save() {
  SaveMap section;
  section.Add("consent_status", static_cast<int>(consentStatus));
  return section;
}

bool MobileAdsManager::LoadSave() {
  SaveManager* saveManager = SaveManager::Exists() ? SaveManager::Instance() : nullptr;
  if (saveManager == nullptr && Engine::Scene::Current() != nullptr) {
    saveManager = Engine::Scene::Current()->FindFirst<SaveManager>();
  }
  if (saveManager == nullptr) {
    return false;
  }
  const std::optional<Engine::JsonNode> section = saveManager->LoadSave(*this);
  if (!section) {
    return false;
  }
  const std::optional<int> saved = (*section)["consent_status"].Int();
  if (saved && *saved >= 0 && *saved <= 2) {
    consentStatus = static_cast<ConsentType>(*saved);
  } else {
    // A damaged value must not pass for a consent the player never gave: ask again.
    LogWarning("The saved consent status is not 0, 1 or 2, the consent stays unknown");
    consentStatus = ConsentType::Unknown;
  }
  return true;
}

}  // namespace Tovrek
