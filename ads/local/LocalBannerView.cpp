/*
 * Keeps the banner's overlay in step with two conditions: the game wants it visible and an ad is
 * loaded. Show, Hide and Destroy each end in UpdateOverlay, which creates or removes the overlay.
 * LoadAd does not, so a load that finishes after Show draws nothing until Show runs again.
 */
#include "ads/local/LocalBannerView.h"

#include "ads/local/LocalAdNetwork.h"

namespace Tovrek {

std::shared_ptr<LocalBannerView> LocalBannerView::Create(std::string unitId, LocalAdSize size,
                                                         LocalAdPosition position) {
  // The constructor is private, so std::make_shared could not call it.
  return std::shared_ptr<LocalBannerView>(new LocalBannerView(std::move(unitId), size, position));
}

LocalBannerView::LocalBannerView(std::string unitId_, LocalAdSize size_, LocalAdPosition position_)
    : LocalAd(Rules{.loadKeepsLoadedAd = true, .destroyIsFinal = true}),
      unitId(std::move(unitId_)),
      size(size_),
      position(position_) {}

void LocalBannerView::LoadAd(const LocalAdRequest& request) { StartLoad("banner", unitId, request); }

void LocalBannerView::Show() {
  visible = true;
  UpdateOverlay();
}

void LocalBannerView::Hide() {
  visible = false;
  UpdateOverlay();
}

void LocalBannerView::Destroy() {
  EndLoads();
  visible = false;
  UpdateOverlay();
}

void LocalBannerView::UpdateOverlay() {
  // Only a loaded banner has anything to draw; a hidden one leaves no trace on screen.
  const bool draw = visible && IsLoaded();
  // Acts only on a change, so a second Show keeps the existing overlay.
  if (draw && !overlay) {
    overlay = LocalAdOverlay::CreateBanner(size, position);
  } else if (!draw && overlay) {
    LocalAdOverlay::Remove(overlay);
    overlay = nullptr;
  }
}

}  // namespace Tovrek
