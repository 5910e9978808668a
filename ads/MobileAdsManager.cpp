/*
 * Decides whether ads may run, picks a network handler for each ad kind and relays the handlers'
 * events to the game. Awake loads the saved consent, Start checks the player's region if that
 * matters, and InitializeAds creates the handlers when consent allows it; SetConsentStatus leads
 * back there when the answer comes later. Kinds that use the same network share one handler. Ad
 * states are read from the handlers, while the slots here hold listeners, close callbacks and
 * pending retries.
 */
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

// Besides its bases, a copy takes over just these four settings. The handlers stay with the
// original: they are uniquely owned, and their callbacks point into the manager that subscribed to
// them.
MobileAdsManager::MobileAdsManager(const MobileAdsManager& other)
    : Engine::ComponentOf<MobileAdsManager>(other),
      IMobileAdsManager(other),
      ISaveable(other),
      retryLoadIfFailed(other.retryLoadIfFailed),
      retryWaitTime(other.retryWaitTime),
      showConsentPopup(other.showConsentPopup),
      consentPopupId(other.consentPopupId) {}

MobileAdsManager::~MobileAdsManager() { IMobileAdsManager::Unregister(this); }

// Uses the registered manager, else one found in the scene, else a newly created one; without a
// scene the result is null. InitializeInstance is called here as well as in Awake, so a manager
// found before its Awake can already be used.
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

// The saved consent is loaded here because Start decides by it. The scene is searched too, as a
// save manager may be present there before Exists reports it.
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
  // A duplicate leaves before isInstanceInitialized is set, so InitializeAds does nothing on it
  // even if its Start still runs.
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
  banner.retryRoutine = interstitial.retryRoutine = reward.retryRoutine = 0;
  // Destroying the handlers ends their network work and drops the callbacks that point into this
  // manager's slots.
  networkHandlers.clear();
  isAdsInitialized = false;
  // A duplicate being destroyed must not clear the pointer to the manager that is really in use.
  if (instance.Get() == this) {
    instance = nullptr;
  }
  IMobileAdsManager::Unregister(this);
}

// Whatever the outcome, the routine ends in InitializeAds. A missing address, a failed request and
// an unreadable reply all leave the location Unknown, which RequireUserConsent treats like a
// player inside the EEA.
Engine::FrameRoutine MobileAdsManager::CheckIsInEEA() {
  const MobileAdsSettings& settings = MobileAdsSettings::Instance();
  UserLocation location = UserLocation::Unknown;
  if (settings.regionCheckUrl.empty()) {
    // As shipped: there is no server to ask, so the player is asked instead. Not a fault.
    Log("No region check address is set in the ads settings, the location stays unknown");
  } else {
    float timeoutSeconds = settings.regionCheckTimeoutSeconds;
    // Written as a negated comparison so that NaN is caught along with zero and negative values; a
    // plain "<= 0" would let NaN through.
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

// In the EEA-only setting, consent is waived only for a confirmed NotInEEA. With Unknown the
// player is asked, and a setting outside the enum also counts as requiring consent.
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

// Can be called repeatedly: from Start, after the region check and on each consent answer until
// ads are running. The first guard keeps out a duplicate manager, the second keeps live handlers
// from being created again.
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
      // isAdsInitialized stays false, so the next SetConsentStatus comes back here and continues
      // with the answer given.
      return;
    }
    Log("Consent type is set to: " + ConsentTypeName(consentStatus));
  }
  CreateAdNetworkHandlers();
  // Set before the event, so that listeners of onInitialized can already load and show ads;
  // ServingHandler returns null while this is false.
  isAdsInitialized = true;
  onInitialized.Invoke();
}

// Works in two passes, because a handler loads its enabled kinds as soon as it is initialised.
// With banner and reward both on AdMob, the first pass makes one handler and sets both flags, and
// the second initialises it once. Initialising inside the first loop would leave reward ads out.
void MobileAdsManager::CreateAdNetworkHandlers() {
  networkHandlers.clear();
  for (AdKind kind : {AdKind::Banner, AdKind::Interstitial, AdKind::Reward}) {
    if (!AreKindAdsEnabled(kind)) {
      continue;
    }
    // The try covers a single kind, so an unknown network id costs that kind its ads while the
    // others still get their handlers.
    try {
      AdNetworkHandler& handler = CreateAdNetworkHandler(SelectedNetworkId(kind));
      handler.KindEnabled(kind) = true;
      Subscribe(kind, handler);
    } catch (const std::exception& error) {
      LogError("Could not create " + Slot(kind).ad.Name() + " AdNetworkHandler: " + error.what());
    }
  }
  for (auto& [id, handler] : networkHandlers) {
    // Consent comes before Initialize, since the first ad requests are built during it and read
    // the status.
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
  // The reference is taken before the move, which leaves the local pointer null; the object itself
  // stays where it is, now owned by the map.
  AdNetworkHandler& created = *handler;
  networkHandlers[networkId] = std::move(handler);
  return created;
}

AdNetworkHandler* MobileAdsManager::HandlerFor(const std::string& networkId) const {
  const auto found = networkHandlers.find(networkId);
  return found != networkHandlers.end() ? found->second.get() : nullptr;
}

MobileAdsManager::KindSlot& MobileAdsManager::Slot(AdKind kind) { return ForKind(kind, banner, interstitial, reward); }

std::string MobileAdsManager::SelectedNetworkId(AdKind kind) {
  using Selected = const std::string& (MobileAdsSettings::*)() const;
  // ForKind takes three references of one type, so the getters are put in named variables first;
  // the chosen one is then called on the settings.
  Selected bannerId = &MobileAdsSettings::SelectedBannerAdNetworkId;
  Selected interstitialId = &MobileAdsSettings::SelectedInterstitialAdNetworkId;
  Selected rewardId = &MobileAdsSettings::SelectedRewardAdNetworkId;
  return (MobileAdsSettings::Instance().*ForKind(kind, bannerId, interstitialId, rewardId))();
}

void MobileAdsManager::Subscribe(AdKind kind, AdNetworkHandler& handler) {
  KindSlot& mine = Slot(kind);
  AdSlot& theirs = handler.Slot(kind);
  // Only the events are relayed. The state in the manager's own slot is not moved, which is why
  // StateOf reads the handler's slot.
  for (AdStep step : {AdStep::Loading, AdStep::Loaded, AdStep::Showing, AdStep::Shown}) {
    theirs.Event(step).Add([&mine, step] { mine.ad.Event(step).Invoke(); });
  }
  // The retry is stored before the outside listeners hear of the failure, so a listener that calls
  // LoadAd at once cancels it instead of leaving a second load pending.
  theirs.onFailedToLoad.Add([this, &mine] {
    if (retryLoadIfFailed) {
      StopRetry(mine.retryRoutine);
      mine.retryRoutine = StartRoutine(RetryLoad(mine.ad.kind));
    }
    mine.ad.onFailedToLoad.Invoke();
  });
  theirs.onClosed.Add([&mine] {
    // Runs a copy, so that replacing closedCallback from inside the callback cannot destroy the
    // function being executed. The caller's callback comes before the general listeners.
    const AdEvent callback = mine.closedCallback;
    callback.Invoke();
    mine.ad.onClosed.Invoke();
  });
  if (kind == AdKind::Reward) {
    handler.OnRewardAdGranted.Add([this](const std::string& rewardId, double rewardAmount) {
      const RewardAdGrantedEvent callback = onRewardGrantedCallback;
      callback.Invoke(rewardId, rewardAmount);
      onRewardAdGranted.Invoke(rewardId, rewardAmount);
    });
  }
}

// Zero stands for no pending retry. The id is taken by reference so that the slot itself is
// cleared and a finished id is not stopped again.
void MobileAdsManager::StopRetry(Engine::RoutineId& routine) {
  if (routine != 0) {
    StopRoutine(routine);
    routine = 0;
  }
}

// A load that fails again starts a new wait through the failure listener, so tries go on while
// loads fail. With a wait of 30 seconds, a failure at 0 leads to a load at 30, and if that fails
// at 32 the next comes at 62.
Engine::FrameRoutine MobileAdsManager::RetryLoad(AdKind kind) {
  co_await Engine::WaitForSeconds{retryWaitTime};
  Slot(kind).retryRoutine = 0;  // this retry is over; the load below must not stop it
  // Another request may have loaded an ad during the wait; then there is nothing to retry.
  if (StateOf(kind) == AdState::None) {
    LoadAd(kind);
  }
}

bool MobileAdsManager::AreKindAdsEnabled(AdKind kind) const {
  return AreAdsEnabled() && SelectedNetworkId(kind) != MobileAdsSettings::DisabledNetworkId;
}
bool MobileAdsManager::AreBannerAdsEnabled() const { return AreKindAdsEnabled(AdKind::Banner); }
bool MobileAdsManager::AreInterstitialAdsEnabled() const { return AreKindAdsEnabled(AdKind::Interstitial); }
bool MobileAdsManager::AreRewardAdsEnabled() const { return AreKindAdsEnabled(AdKind::Reward); }

AdNetworkHandler* MobileAdsManager::HandlerOf(AdKind kind) const { return HandlerFor(SelectedNetworkId(kind)); }

MobileAdsManager::AdState MobileAdsManager::StateOf(AdKind kind) const {
  const AdNetworkHandler* handler = HandlerOf(kind);
  return handler != nullptr ? handler->Slot(kind).state : AdState::None;
}

// Before initialisation the null comes without a warning, since ads may still be waiting for
// consent. Afterwards a null means that no handler exists for the selected network, and that is
// logged.
AdNetworkHandler* MobileAdsManager::ServingHandler(AdKind kind) {
  if (!isAdsInitialized) {
    return nullptr;
  }
  AdNetworkHandler* handler = HandlerOf(kind);
  if (handler == nullptr) {
    LogWarning(Slot(kind).ad.Title() + " ads are not enabled");
  }
  return handler;
}

void MobileAdsManager::LoadAd(AdKind kind) {
  if (AdNetworkHandler* handler = ServingHandler(kind)) {
    // This load takes the place of a waiting retry, which would otherwise ask once more later.
    StopRetry(Slot(kind).retryRoutine);
    handler->Load(kind);
  }
}

void MobileAdsManager::ShowBannerAd() {
  if (AdNetworkHandler* handler = ServingHandler(AdKind::Banner)) {
    handler->ShowBannerAd();
  }
}

void MobileAdsManager::HideBannerAd() {
  if (AdNetworkHandler* handler = ServingHandler(AdKind::Banner)) {
    handler->HideBannerAd();
  }
}

bool MobileAdsManager::ShowFullScreen(AdKind kind, AdEvent onClosed) {
  AdNetworkHandler* handler = ServingHandler(kind);
  // A refused request keeps the callback of the ad that may still be on screen: it belongs to
  // whoever asked for that ad.
  if (handler == nullptr || !handler->ShowFullScreen(kind)) {
    return false;
  }
  Slot(kind).closedCallback = std::move(onClosed);
  return true;
}

bool MobileAdsManager::ShowRewardAd(AdEvent onClosedCallback, RewardAdGrantedEvent onRewardGrantedCallback_) {
  // As for interstitials: a refused request must not take over the reward of the video playing.
  if (!ShowFullScreen(AdKind::Reward, std::move(onClosedCallback))) {
    return false;
  }
  onRewardGrantedCallback = std::move(onRewardGrantedCallback_);

  return true;
}

bool MobileAdsManager::TryHandleBackKey() {
  if (!isAdsInitialized) {
    return false;
  }
  // Interstitial and reward may come from different networks, so each handler is asked until one
  // with a full-screen ad up takes the key.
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
      // Compared before the handler is updated, as afterwards the two would be equal. RestartAds
      // follows the update so that the new requests carry the new answer, and choosing the same
      // answer again discards nothing.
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

// These numbers are not the values of ConsentType: 0 means NonPersonalized, which the enum stores
// as 2. Casting instead of mapping would turn that answer into Unknown.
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

// False means there was no save manager or no section, and the consent is left as it was. A
// section with a missing or out-of-range value, such as 3, still returns true but sets Unknown.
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
