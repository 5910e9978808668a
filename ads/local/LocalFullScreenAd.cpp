/*
 * Takes a full-screen ad from showing to closing. ShowOverlay puts up the overlay on the main
 * thread and posts both callbacks through LocalAdNetwork.
 */
#include "ads/local/LocalFullScreenAd.h"

#include "ads/local/LocalAdNetwork.h"

namespace Tovrek {

void LocalFullScreenAd::ShowOverlay(LocalAdOverlay::Kind kind, float seconds,
                                    std::function<void(bool ranOut)> closing) {
  // The overlay is tested first, so a call while an ad is up returns before TakeLoaded.
  if ((overlay && !overlay->IsDestroyed()) || !TakeLoaded()) {
    return;
  }
  // Holding only a weak pointer, neither the overlay's callback nor a posted task keeps a dropped
  // ad alive.
  std::weak_ptr<LocalAd> weak = weak_from_this();
  overlay = LocalAdOverlay::CreateFullScreen(kind, seconds, [weak, closing = std::move(closing)](bool ranOut) {
    LocalAdNetwork::Post(0, [weak, closing, ranOut] {
      // `closing` may speak of the ad itself: it runs only while the ad is still there.
      if (std::shared_ptr<LocalAd> self = weak.lock()) {
        if (closing) {
          closing(ranOut);
        }
        static_cast<LocalFullScreenAd&>(*self).OnAdClosed.Invoke();
      }
    });
  });
  LocalAdNetwork::Post(0, [weak] {
    if (std::shared_ptr<LocalAd> self = weak.lock()) {
      static_cast<LocalFullScreenAd&>(*self).OnAdOpening.Invoke();
    }
  });
}

void LocalFullScreenAd::OnBackKey() {
  if (LocalAdOverlay* shown = overlay.Get()) {
    shown->OnBackKey();
  }
}

void LocalFullScreenAd::Destroy() {
  EndLoads();
  OnAdOpening.Clear();
  OnAdClosed.Clear();
  LocalAdOverlay::Remove(overlay);
  overlay = nullptr;
}

}  // namespace Tovrek
