/*
 * Keeps one reward video in a function-local static, created by the first Instance call and again
 * after ResetInstance.
 */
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
    // Other holders may keep the video alive after the reset, so Destroy must first take down its
    // overlay and callbacks.
    shared->Destroy();
    shared.reset();
  }
}

void LocalRewardVideo::Destroy() {
  OnAdRewarded.Clear();
  LocalFullScreenAd::Destroy();
}

void LocalRewardVideo::LoadAd(const LocalAdRequest& request, const std::string& unitId) {
  StartLoad("reward", unitId, request);
}

void LocalRewardVideo::Show() {
  // The closing function copies the reward type and amount now, so a config change during playback
  // does not alter them. Capturing this is enough because ShowOverlay runs the function only while
  // holding the ad.
  const LocalAdNetwork::Config config = LocalAdNetwork::CurrentConfig();
  // Watched to the end: the reward comes first, then the video closes.
  ShowOverlay(LocalAdOverlay::Kind::RewardVideo, config.rewardVideoSeconds,
              [this, type = config.rewardType, amount = config.rewardAmount](bool watchedToEnd) {
                if (watchedToEnd) {
                  OnAdRewarded.Invoke(type, amount);
                }
              });
}

}  // namespace Tovrek
