#include "ads/local/LocalInterstitialAd.h"

#include "ads/local/LocalAdNetwork.h"

namespace Tovrek {

std::shared_ptr<LocalInterstitialAd> LocalInterstitialAd::Create(std::string unitId) {
  return std::shared_ptr<LocalInterstitialAd>(new LocalInterstitialAd(std::move(unitId)));
}

void LocalInterstitialAd::LoadAd(const LocalAdRequest& request) {
  LocalAdNetwork::RecordRequest("interstitial", unitId, request);
  unsigned generation = 0;
  {
    std::lock_guard lock(mutex);
    if (destroyed) {
      return;
    }
    loaded = false;
    generation = ++loadGeneration;
  }
  LocalAdNetwork::FinishLoadLater(shared_from_this(), generation);
}

bool LocalInterstitialAd::FinishLoad(unsigned generation, bool succeeded) {
  std::lock_guard lock(mutex);
  if (destroyed || generation != loadGeneration) {
    return false;
  }
  loaded = succeeded;
  return true;
}

bool LocalInterstitialAd::IsLoaded() const {
  std::lock_guard lock(mutex);
  return loaded;
}

void LocalInterstitialAd::Show() {
  {
    std::lock_guard lock(mutex);
    if (!loaded || destroyed || (overlay && !overlay->IsDestroyed())) {
      return;
    }
    loaded = false;  // an ad is shown once
  }
  const LocalAdNetwork::Config config = LocalAdNetwork::CurrentConfig();
  std::weak_ptr<LocalInterstitialAd> weak = weak_from_this();
  overlay = LocalAdOverlay::CreateFullScreen(LocalAdOverlay::Kind::Interstitial, config.interstitialCloseDelaySeconds,
                                             [weak](bool) {
                                               LocalAdNetwork::Post(0, [weak] {
                                                 if (std::shared_ptr<LocalInterstitialAd> self = weak.lock()) {
                                                   self->OnAdClosed.Invoke();
                                                 }
                                               });
                                             });
  LocalAdNetwork::Post(0, [weak] {
    if (std::shared_ptr<LocalInterstitialAd> self = weak.lock()) {
      self->OnAdOpening.Invoke();
    }
  });
}

void LocalInterstitialAd::OnBackKey() {
  if (LocalAdOverlay* shown = overlay.Get()) {
    shown->OnBackKey();
  }
}

void LocalInterstitialAd::Destroy() {
  {
    std::lock_guard lock(mutex);
    destroyed = true;
    loaded = false;
  }
  OnAdLoaded.Clear();
  OnAdFailedToLoad.Clear();
  OnAdOpening.Clear();
  OnAdClosed.Clear();
  LocalAdOverlay::Remove(overlay);
  overlay = nullptr;
}

}  // namespace Tovrek
