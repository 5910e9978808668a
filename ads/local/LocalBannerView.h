#pragma once

#include <memory>
#include <string>

#include "ads/local/LocalAd.h"
#include "ads/local/LocalAdOverlay.h"
#include "ads/local/LocalAdRequest.h"
#include "ads/local/LocalAdSize.h"
#include "engine/Handle.h"

namespace Tovrek {

// A banner of the local ad network. Loads finish on the network's thread, where OnAdLoaded and
// OnAdFailedToLoad are called; Show, Hide and Destroy are main-thread calls that put the test
// banner on screen or take it off.
class LocalBannerView : public LocalAd {
public:
  static std::shared_ptr<LocalBannerView> Create(std::string unitId, LocalAdSize size, LocalAdPosition position);

  void LoadAd(const LocalAdRequest& request);
  void Show();
  void Hide();
  void Destroy();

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
  bool visible = false;  // main thread
  Engine::Handle<LocalAdOverlay> overlay;
};

}  // namespace Tovrek
