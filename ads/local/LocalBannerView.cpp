#include "ads/local/LocalBannerView.h"

#include "ads/local/LocalAdNetwork.h"

namespace Tovrek {

std::shared_ptr<LocalBannerView> LocalBannerView::Create(std::string unitId, LocalAdSize size,
                                                         LocalAdPosition position) {
  return std::shared_ptr<LocalBannerView>(new LocalBannerView(std::move(unitId), size, position));
}

LocalBannerView::LocalBannerView(std::string unitId, LocalAdSize size, LocalAdPosition position)
    : unitId(std::move(unitId)), size(size), position(position) {}

void LocalBannerView::LoadAd(const LocalAdRequest& request) {
  LocalAdNetwork::RecordRequest("banner", unitId, request);
  unsigned generation = 0;
  {
    std::lock_guard lock(mutex);
    if (destroyed) {
      return;
    }
    generation = ++loadGeneration;
  }
  const LocalAdNetwork::Config config = LocalAdNetwork::CurrentConfig();
  std::weak_ptr<LocalBannerView> weak = weak_from_this();
  LocalAdNetwork::Post(config.loadDelaySeconds, [weak, generation, message = config.failMessage] {
    std::shared_ptr<LocalBannerView> self = weak.lock();
    if (!self) {
      return;
    }
    const bool fails = LocalAdNetwork::NextLoadFails();
    {
      std::lock_guard lock(self->mutex);
      if (self->destroyed || generation != self->loadGeneration) {
        return;
      }
      self->loaded = !fails;
    }
    if (fails) {
      self->OnAdFailedToLoad.Invoke(message);
    } else {
      self->OnAdLoaded.Invoke();
    }
  });
}

bool LocalBannerView::IsLoaded() const {
  std::lock_guard lock(mutex);
  return loaded;
}

void LocalBannerView::Show() {
  visible = true;
  UpdateOverlay();
}

void LocalBannerView::Hide() {
  visible = false;
  UpdateOverlay();
}

void LocalBannerView::Destroy() {
  {
    std::lock_guard lock(mutex);
    destroyed = true;
    loaded = false;
  }
  OnAdLoaded.Clear();
  OnAdFailedToLoad.Clear();
  visible = false;
  UpdateOverlay();
}

void LocalBannerView::UpdateOverlay() {
  // Only a loaded banner has anything to draw; a hidden one leaves no trace on screen.
  const bool draw = visible && IsLoaded();
  if (draw && !overlay) {
    overlay = LocalAdOverlay::CreateBanner(size, position);
  } else if (!draw && overlay) {
    LocalAdOverlay::Remove(overlay);
    overlay = nullptr;
  }
}

}  // namespace Tovrek
