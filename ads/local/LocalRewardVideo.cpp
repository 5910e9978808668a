#include "ads/local/LocalRewardVideo.h"

#include "ads/local/LocalAdNetwork.h"

namespace Tovrek {

namespace {
std::shared_ptr<LocalRewardVideo>& Shared() {
  static std::shared_ptr<LocalRewardVideo> shared;
  return shared;
}
}  // namespace

std::shared_ptr<LocalRewardVideo> LocalRewardVideo::Instance() {
  std::shared_ptr<LocalRewardVideo>& shared = Shared();
  if (!shared) {
    shared = std::shared_ptr<LocalRewardVideo>(new LocalRewardVideo());
  }
  return shared;
}

void LocalRewardVideo::ResetInstance() {
  if (std::shared_ptr<LocalRewardVideo>& shared = Shared()) {
    shared->Destroy();
    shared.reset();
  }
}

void LocalRewardVideo::OnBackKey() {
  if (LocalAdOverlay* shown = overlay.Get()) {
    shown->OnBackKey();
  }
}

void LocalRewardVideo::Destroy() {
  {
    std::lock_guard lock(mutex);
    loaded = false;
    ++loadGeneration;
  }
  OnAdLoaded.Clear();
  OnAdFailedToLoad.Clear();
  OnAdOpening.Clear();
  OnAdRewarded.Clear();
  OnAdClosed.Clear();
  LocalAdOverlay::Remove(overlay);
  overlay = nullptr;
}

void LocalRewardVideo::LoadAd(const LocalAdRequest& request, const std::string& unitId) {
  LocalAdNetwork::RecordRequest("reward", unitId, request);
  unsigned generation = 0;
  {
    std::lock_guard lock(mutex);
    loaded = false;
    generation = ++loadGeneration;
  }
  LocalAdNetwork::FinishLoadLater(shared_from_this(), generation);
}

bool LocalRewardVideo::FinishLoad(unsigned generation, bool succeeded) {
  std::lock_guard lock(mutex);
  if (generation != loadGeneration) {
    return false;
  }
  loaded = succeeded;
  return true;
}

bool LocalRewardVideo::IsLoaded() const {
  std::lock_guard lock(mutex);
  return loaded;
}

void LocalRewardVideo::Show() {
  {
    std::lock_guard lock(mutex);
    if (!loaded || (overlay && !overlay->IsDestroyed())) {
      return;
    }
    loaded = false;
  }
  const LocalAdNetwork::Config config = LocalAdNetwork::CurrentConfig();
  std::weak_ptr<LocalRewardVideo> weak = weak_from_this();
  overlay = LocalAdOverlay::CreateFullScreen(
      LocalAdOverlay::Kind::RewardVideo, config.rewardVideoSeconds,
      [weak, type = config.rewardType, amount = config.rewardAmount](bool watchedToEnd) {
        // Watched to the end: the reward comes first, then the video closes.
        LocalAdNetwork::Post(0, [weak, type, amount, watchedToEnd] {
          if (std::shared_ptr<LocalRewardVideo> self = weak.lock()) {
            if (watchedToEnd) {
              self->OnAdRewarded.Invoke(type, amount);
            }
            self->OnAdClosed.Invoke();
          }
        });
      });
  LocalAdNetwork::Post(0, [weak] {
    if (std::shared_ptr<LocalRewardVideo> self = weak.lock()) {
      self->OnAdOpening.Invoke();
    }
  });
}

}  // namespace Tovrek
