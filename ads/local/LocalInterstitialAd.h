#pragma once

#include <memory>
#include <string>

#include "ads/local/LocalAdRequest.h"
#include "ads/local/LocalFullScreenAd.h"

namespace Tovrek {

// A full-screen ad of the local ad network, reused for every load. Its callbacks arrive on the
// network's thread: loaded, failed to load (with a message), opening (once the ad is up) and
// closed (once the player closed it).
class LocalInterstitialAd : public LocalFullScreenAd {
public:
  static std::shared_ptr<LocalInterstitialAd> Create(std::string unitId);

  void LoadAd(const LocalAdRequest& request);
  // Main thread. Shows the loaded ad; does nothing when none is loaded. The back key closes it
  // as its Close button does, so only once that shows.
  void Show();

  const std::string& UnitId() const { return unitId; }

private:
  explicit LocalInterstitialAd(std::string unitId_) : LocalFullScreenAd(Rules{}), unitId(std::move(unitId_)) {}

  std::string unitId;
};

}  // namespace Tovrek
