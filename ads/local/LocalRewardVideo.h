#pragma once

#include <memory>
#include <string>

#include "ads/local/LocalAdRequest.h"
#include "ads/local/LocalFullScreenAd.h"

namespace Tovrek {

// The local ad network's one shared reward video. Its callbacks arrive on the network's thread:
// loaded, failed to load, opening, rewarded (reward type and amount, once the video has run to
// its end) and closed.
class LocalRewardVideo : public LocalFullScreenAd {
public:
  static std::shared_ptr<LocalRewardVideo> Instance();
  // Drops the shared video with its callbacks; the next Instance is a fresh one.
  static void ResetInstance();
  // The last reference may go on the network's thread, so the destructor never touches the
  // scene: ResetInstance takes the video off the screen on the main thread first.

  LocalAdCallback<const std::string&, double> OnAdRewarded;

  void LoadAd(const LocalAdRequest& request, const std::string& unitId);
  // Main thread. Plays the loaded video; does nothing when none is loaded. The back key stops
  // the video: it closes at once, without the reward, which only a video watched to its end earns.
  void Show();
  void Destroy() override;

private:
  LocalRewardVideo() : LocalFullScreenAd(Rules{.loadKeepsLoadedAd = false, .destroyIsFinal = false}) {}
};

}  // namespace Tovrek
