#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "ads/local/LocalAdCallback.h"
#include "ads/local/LocalAdOverlay.h"
#include "ads/local/LocalAdRequest.h"
#include "engine/Handle.h"

namespace Tovrek {

// A full-screen ad of the local ad network, reused for every load. Its callbacks arrive on the
// network's thread: loaded, failed to load (with a message), opening (once the ad is up) and
// closed (once the player closed it).
class LocalInterstitialAd : public std::enable_shared_from_this<LocalInterstitialAd> {
public:
  static std::shared_ptr<LocalInterstitialAd> Create(std::string unitId);
  // The last reference may go on the network's thread, so the destructor never touches the
  // scene: the owner takes the ad off the screen on the main thread first (Destroy).

  LocalAdCallback<> OnAdLoaded;
  LocalAdCallback<const std::string&> OnAdFailedToLoad;
  LocalAdCallback<> OnAdOpening;
  LocalAdCallback<> OnAdClosed;

  // Network thread: records the outcome of load `generation`; false when it no longer counts.
  bool FinishLoad(unsigned generation, bool succeeded);
  void LoadAd(const LocalAdRequest& request);
  bool IsLoaded() const;
  // Main thread. Shows the loaded ad; does nothing when none is loaded.
  void Show();
  // Main thread. The back key closes the ad as its Close button does, so only once that shows.
  void OnBackKey();
  void Destroy();

  // The ad on screen, or none.
  LocalAdOverlay* Overlay() const { return overlay.Get(); }
  const std::string& UnitId() const { return unitId; }

private:
  explicit LocalInterstitialAd(std::string unitId) : unitId(std::move(unitId)) {}

  std::string unitId;
  mutable std::mutex mutex;
  bool loaded = false;
  bool destroyed = false;
  unsigned loadGeneration = 0;
  Engine::Handle<LocalAdOverlay> overlay;  // main thread
};

}  // namespace Tovrek
