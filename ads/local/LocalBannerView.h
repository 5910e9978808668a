#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "ads/local/LocalAdCallback.h"
#include "ads/local/LocalAdOverlay.h"
#include "ads/local/LocalAdRequest.h"
#include "ads/local/LocalAdSize.h"
#include "engine/Handle.h"

namespace Tovrek {

// A banner of the local ad network. Loads finish on the network's thread, where OnAdLoaded and
// OnAdFailedToLoad are called; Show, Hide and Destroy are main-thread calls that put the test
// banner on screen or take it off.
class LocalBannerView : public std::enable_shared_from_this<LocalBannerView> {
public:
  static std::shared_ptr<LocalBannerView> Create(std::string unitId, LocalAdSize size, LocalAdPosition position);
  // The last reference may go on the network's thread, so the destructor never touches the
  // scene: the owner takes the ad off the screen on the main thread first (Destroy).

  LocalAdCallback<> OnAdLoaded;
  LocalAdCallback<const std::string&> OnAdFailedToLoad;

  // Network thread: records the outcome of load `generation`; false when it no longer counts.
  bool FinishLoad(unsigned generation, bool succeeded);
  void LoadAd(const LocalAdRequest& request);
  void Show();
  void Hide();
  void Destroy();

  bool IsLoaded() const;
  bool IsVisible() const { return visible; }
  float GetHeightInPixels() const { return size.HeightInPixels(); }
  const LocalAdSize& Size() const { return size; }
  LocalAdPosition Position() const { return position; }
  const std::string& UnitId() const { return unitId; }

private:
  LocalBannerView(std::string unitId, LocalAdSize size, LocalAdPosition position);
  void UpdateOverlay();

  std::string unitId;
  LocalAdSize size;
  LocalAdPosition position;
  mutable std::mutex mutex;  // the load's outcome is written on the network's thread
  bool loaded = false;
  bool destroyed = false;
  unsigned loadGeneration = 0;
  bool visible = false;  // main thread
  Engine::Handle<LocalAdOverlay> overlay;
};

}  // namespace Tovrek
