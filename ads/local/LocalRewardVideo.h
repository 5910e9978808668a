#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "ads/local/LocalAdCallback.h"
#include "ads/local/LocalAdOverlay.h"
#include "ads/local/LocalAdRequest.h"
#include "engine/Handle.h"

namespace Tovrek {

// The local ad network's one shared reward video. Its callbacks arrive on the network's thread:
// loaded, failed to load, opening, rewarded (reward type and amount, once the video has run to
// its end) and closed.
class LocalRewardVideo : public std::enable_shared_from_this<LocalRewardVideo> {
public:
  static std::shared_ptr<LocalRewardVideo> Instance();
  // Drops the shared video with its callbacks; the next Instance is a fresh one.
  static void ResetInstance();
  // The last reference may go on the network's thread, so the destructor never touches the
  // scene: ResetInstance takes the video off the screen on the main thread first.

  LocalAdCallback<> OnAdLoaded;
  LocalAdCallback<const std::string&> OnAdFailedToLoad;
  LocalAdCallback<> OnAdOpening;
  LocalAdCallback<const std::string&, double> OnAdRewarded;
  LocalAdCallback<> OnAdClosed;

  // Network thread: records the outcome of load `generation`; false when it no longer counts.
  bool FinishLoad(unsigned generation, bool succeeded);
  void LoadAd(const LocalAdRequest& request, const std::string& unitId);
  bool IsLoaded() const;
  // Main thread. Plays the loaded video; does nothing when none is loaded.
  void Show();
  // Main thread. The back key stops the video: it closes at once, without the reward, which
  // only a video watched to its end earns.
  void OnBackKey();
  // Main thread. Cancels the load, detaches every callback and takes the video off the screen.
  void Destroy();

  LocalAdOverlay* Overlay() const { return overlay.Get(); }

private:
  LocalRewardVideo() = default;

  mutable std::mutex mutex;
  bool loaded = false;
  unsigned loadGeneration = 0;
  Engine::Handle<LocalAdOverlay> overlay;  // main thread
};

}  // namespace Tovrek
