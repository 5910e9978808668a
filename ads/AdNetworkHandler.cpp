/*
 * Checks requests for ads before a concrete network sees them, and turns the network's answers
 * into log lines, states and events. A load or show passes CheckReady and, for full-screen kinds,
 * a look at the slot's state, then reaches a Do... method of the subclass; progress comes back
 * through Notify. Initialize has to come first, as loads and shows are refused until isInitialized
 * is set.
 */
#include "ads/AdNetworkHandler.h"

#include <sstream>

#include "services/Logger.h"

namespace Tovrek {

namespace {

// 10 prints as "10" and 2.5 as "2.5", the way a person writes an amount.
std::string FormatAmount(double amount) {
  std::ostringstream text;
  // Fifteen significant digits keep 1234567 whole, where the stream's default of six would print
  // 1.23457e+06, and still print 0.1 without rounding noise.
  text.precision(15);
  text << amount;
  return text.str();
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

AdSlot& AdNetworkHandler::Slot(AdKind kind) { return ForKind(kind, banner, interstitial, reward); }

const AdSlot& AdNetworkHandler::Slot(AdKind kind) const { return const_cast<AdNetworkHandler*>(this)->Slot(kind); }

// Returns a reference so that the manager can switch a kind on by assigning to it, which it does
// before Initialize.
bool& AdNetworkHandler::KindEnabled(AdKind kind) {
  return ForKind(kind, bannerAdsEnabled, interstitialAdsEnabled, rewardAdsEnabled);
}

// A refusal reads, for example, "Cannot pre-load interstitial ad, network handler has not been
// initialized". Initialisation is tested first, so that message wins when both checks would fail.
bool AdNetworkHandler::CheckReady(const AdSlot& slot, const std::string& request) const {
  const std::string refused = "Cannot " + request + " " + slot.Noun() + ", ";
  if (!isInitialized) {
    LogError(refused + "network handler has not been initialized");
    return false;
  }
  if (!KindEnabled(slot.kind)) {
    LogError(refused + slot.Name() + " ads have not been selected for this ad network");
    return false;
  }
  return true;
}

void AdNetworkHandler::Initialize() {
  if (!isInitialized) {
    DoInitialize();
  }
}

void AdNetworkHandler::DoLoad(AdKind kind) {
  switch (kind) {
    case AdKind::Banner:
      DoLoadBannerAd();
      return;
    case AdKind::Interstitial:
      DoLoadInterstitialAd();
      return;
    case AdKind::Reward:
      DoLoadRewardAd();
      return;
  }
}

bool AdNetworkHandler::Load(AdKind kind) {
  AdSlot& slot = Slot(kind);
  // A banner is loaded where it is shown, so a refused banner load reads as a refused show.
  if (!CheckReady(slot, slot.OwnsState() ? "pre-load" : "show")) {
    return false;
  }
  if (slot.OwnsState() && slot.state != AdState::None) {
    Log(slot.Title() +
        " ad will not be pre-loaded because the AdState is not None, AdState: " + AdStateName(slot.state));
    return false;
  }
  DoLoad(kind);
  // True means the request was passed on, not that an ad is ready; for a banner the subclass may
  // still find nothing to do, as when one is already loaded.
  return true;
}

void AdNetworkHandler::ShowBannerAd() {
  Log("Showing banner ad");
  if (CheckReady(banner, "show")) {
    DoShowBannerAd();
  }
}

void AdNetworkHandler::HideBannerAd() {
  Log("Hiding banner ad");
  if (CheckReady(banner, "show/hide")) {
    DoHideBannerAd();
  }
}

bool AdNetworkHandler::ShowFullScreen(AdSlot& slot, const AdSlot& other) {
  const std::string title = slot.Title() + " ad";
  Log("Showing " + slot.Noun());
  if (!CheckReady(slot, "show")) {
    return false;
  }
  if (other.IsUp()) {
    Log(title + " will not show because the " + other.Noun() + " is showing");
    return false;
  }
  const std::string nothingLoaded = title + " will not show because there is no loaded " + slot.Noun() + " to show, ";
  switch (slot.state) {
    case AdState::None:
      Log(nothingLoaded + "loading one now");
      // CheckReady and the None state have already been established, so Load's checks are not
      // repeated. The ad is not shown when it arrives: the caller gets false and has to ask again.
      DoLoad(slot.kind);
      return false;
    case AdState::Loading:
      Log(nothingLoaded + "the " + slot.Noun() + " is currently being loaded");
      return false;
    case AdState::Loaded:
      if (slot.kind == AdKind::Interstitial) {
        DoShowInterstitialAd();
      } else {
        DoShowRewardAd();
      }
      return true;
    case AdState::Showing:
      Log(title + " is about to show");
      return false;
    case AdState::Shown:
      Log(title + " is already showing");
      return false;
    case AdState::Wait:
      Log(title + " will not show because the AdState is set to Wait");
      return false;
  }
  return false;
}

void AdNetworkHandler::SetConsentStatus(ConsentType consent) {
  if (consentStatus == consent) {
    return;
  }
  consentStatus = consent;
  // Before initialisation the value is just stored, ready for the first requests. Ads that are
  // already loaded stay as they are until RestartAds.
  if (isInitialized) {
    ConsentStatusUpdated();
  }
}

float AdNetworkHandler::GetBannerHeightInPixels() { return isInitialized ? DoGetBannerHeightInPixels() : 0.0f; }

void AdNetworkHandler::Notify(AdSlot& slot, AdStep step, const std::string& error) {
  if (step == AdStep::FailedToLoad) {
    LogError(slot.StepText(step, error));
  } else {
    Log(slot.StepText(step));
  }
  // The state moves before the event is raised, so listeners see the new one: when an interstitial
  // closes they read None and can ask for the next load at once.
  slot.Enter(step);
  slot.Event(step).Invoke();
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
  if (!interstitial.IsUp() && !reward.IsUp()) {
    return false;
  }
  DoHandleBackKey();
  return true;
}

}  // namespace Tovrek
