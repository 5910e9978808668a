#pragma once

#include <functional>

#include "ads/local/LocalAd.h"
#include "ads/local/LocalAdOverlay.h"
#include "engine/Handle.h"

namespace Tovrek {

// A local ad that covers the game while it is up: the interstitial and the reward video. Besides
// the load callbacks, OnAdOpening (once the ad is up) and OnAdClosed (once it is gone) arrive on
// the network's thread.
class LocalFullScreenAd : public LocalAd {
public:
  LocalAdCallback<> OnAdOpening;
  LocalAdCallback<> OnAdClosed;

  // Main thread. The back key goes to the ad on screen, which decides what it does.
  void OnBackKey();
  // Main thread. Cancels the load, detaches every callback and takes the ad off the screen.
  virtual void Destroy();

  // The ad on screen, or none.
  LocalAdOverlay* Overlay() const { return overlay.Get(); }

protected:
  using LocalAd::LocalAd;

  // Main thread. Puts the loaded ad on screen for `seconds`; nothing when none is loaded or one
  // is up already. When the overlay finishes, `closing` runs on the network's thread (with
  // whether the countdown ran out) just before OnAdClosed.
  void ShowOverlay(LocalAdOverlay::Kind kind, float seconds, std::function<void(bool ranOut)> closing);

private:
  Engine::Handle<LocalAdOverlay> overlay;  // main thread
};

}  // namespace Tovrek
