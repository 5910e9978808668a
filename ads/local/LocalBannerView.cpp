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
  LocalAdNetwork::FinishLoadLater(shared_from_this(), generation);
}

bool LocalBannerView::FinishLoad(unsigned generation, bool succeeded) {
  std::lock_guard lock(mutex);
  if (destroyed || generation != loadGeneration) {
    return false;
  }
  loaded = succeeded;
  return true;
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
