/*
 * Loads and shows an interstitial through the shared full-screen code, with an empty closing
 * function, so when the overlay finishes only OnAdClosed is invoked.
 */
#include "ads/local/LocalInterstitialAd.h"

#include "ads/local/LocalAdNetwork.h"

namespace Tovrek {

std::shared_ptr<LocalInterstitialAd> LocalInterstitialAd::Create(std::string unitId) {
  return std::shared_ptr<LocalInterstitialAd>(new LocalInterstitialAd(std::move(unitId)));
}

void LocalInterstitialAd::LoadAd(const LocalAdRequest& request) { StartLoad("interstitial", unitId, request); }

void LocalInterstitialAd::Show() {
  ShowOverlay(LocalAdOverlay::Kind::Interstitial, LocalAdNetwork::CurrentConfig().interstitialCloseDelaySeconds, {});
}

}  // namespace Tovrek
