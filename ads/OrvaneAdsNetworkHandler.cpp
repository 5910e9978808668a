/*
 * Forwards each identifier and the banner position from the shared ads settings on every call, so
 * nothing is cached here; initialization only writes to the log.
 */
#include "ads/OrvaneAdsNetworkHandler.h"

#include <cmath>

#include "ads/MobileAdsSettings.h"
#include "engine/Device.h"

namespace Tovrek {

std::string OrvaneAdsNetworkHandler::GameId() const { return MobileAdsSettings::Instance().orvaneAdsConfig.GameId(); }
std::string OrvaneAdsNetworkHandler::BannerPlacement() const {
  return MobileAdsSettings::Instance().orvaneAdsConfig.BannerPlacement();
}
std::string OrvaneAdsNetworkHandler::InterstitialPlacement() const {
  return MobileAdsSettings::Instance().orvaneAdsConfig.InterstitialPlacement();
}
std::string OrvaneAdsNetworkHandler::RewardPlacement() const {
  return MobileAdsSettings::Instance().orvaneAdsConfig.RewardPlacement();
}

void OrvaneAdsNetworkHandler::DoInitialize() {
  Log("Initializing Orvane Ads");
  LogError("Orvane Ads has not been setup in Mobile Ads Settings");
}

// The height is 50 units on a 160 dpi baseline, scaled to the screen: 320 dpi gives 100 pixels. At
// 168 dpi the product is 52.5, which becomes 52, the even neighbour.
float OrvaneAdsNetworkHandler::DoGetBannerHeightInPixels() {
  // Round half to even, the default rounding mode.
  return static_cast<float>(std::nearbyint(static_cast<double>(Engine::Device::Dpi()) * 50.0 / 160.0));
}

OrvaneAdsNetworkHandler::BannerPosition OrvaneAdsNetworkHandler::DoGetBannerPosition() {
  return MobileAdsSettings::Instance().orvaneAdsConfig.GetBannerPosition();
}

}  // namespace Tovrek
