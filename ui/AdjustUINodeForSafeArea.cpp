/*
 * Turns the device's safe area and the banner's height into the node's top and bottom offsets.
 * Start measures at once and, if the banner matters but ads are not yet initialised, leaves a
 * handler that measures once more and removes itself. A nonzero adsInitializedToken means that
 * handler is still registered.
 */
#include "ui/AdjustUINodeForSafeArea.h"

#include "engine/Canvas.h"
#include "engine/Device.h"
#include "engine/UINode.h"
#include "ui/IMobileAdsManager.h"

namespace Tovrek {

void AdjustUINodeForSafeArea::Start() {
  AdjustScreen();
  IMobileAdsManager& ads = IMobileAdsManager::Current();
  if (adjustForBannerAd && !ads.IsInitialized() && adsInitializedToken == 0) {
    // The handler keeps a handle instead of this, so a call after the component is gone does
    // nothing.
    Engine::Handle<AdjustUINodeForSafeArea> self(this);
    adsInitializedToken = ads.OnInitialized().Add([self] {
      if (AdjustUINodeForSafeArea* adjuster = self.Get()) {
        adjuster->OnAdManagerInitialized();
      }
    });
  }
}

void AdjustUINodeForSafeArea::OnDestroy() {
  if (adsInitializedToken != 0) {
    IMobileAdsManager::Current().OnInitialized().Remove(adsInitializedToken);
    adsInitializedToken = 0;
  }
}

void AdjustUINodeForSafeArea::OnAdManagerInitialized() {
  IMobileAdsManager::Current().OnInitialized().Remove(adsInitializedToken);
  adsInitializedToken = 0;
  AdjustScreen();
}

void AdjustUINodeForSafeArea::AdjustScreen() {
  float top = 0;
  float bottom = 0;
  if (adjustForSafeArea) {
    // Pixels, y upwards from the bottom of the screen.
    const Engine::Rect safe = Engine::Device::SafeArea();
    // On a 2400-pixel screen with a safe area at y 60 and 2240 high, top is 100 and bottom is 60.
    top = Engine::Device::ScreenSize().y - (safe.y + safe.height);
    bottom = safe.y;
  } else if (!adjustForBannerAd) {
    return;
  }
  IMobileAdsManager& ads = IMobileAdsManager::Current();
  if (adjustForBannerAd && ads.AreBannerAdsEnabled()) {
    const float height = ads.GetBannerHeightInPixels();
    switch (ads.GetBannerPosition()) {
      case IMobileAdsManager::BannerPosition::Top:
      case IMobileAdsManager::BannerPosition::TopLeft:
      case IMobileAdsManager::BannerPosition::TopRight:
        top += height;
        break;
      case IMobileAdsManager::BannerPosition::Bottom:
      case IMobileAdsManager::BannerPosition::BottomLeft:
      case IMobileAdsManager::BannerPosition::BottomRight:
        bottom += height;
        break;
    }
  }
  float scale = Engine::Canvas::ScaleFactor();
  // Pixels become canvas units by this divisor: at scale 2, a top of 100 gives an offset of -50.
  if (scale <= 0) {
    scale = 1;
  }
  Engine::UINode& node = *RectT();
  node.SetOffsetMax({node.OffsetMax().x, -top / scale});
  node.SetOffsetMin({node.OffsetMin().x, bottom / scale});
}

}  // namespace Tovrek
