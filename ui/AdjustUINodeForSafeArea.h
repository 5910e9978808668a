#pragma once

#include "engine/Action.h"
#include "ui/UINodeBehaviour.h"

namespace Tovrek {

// Shrinks a node vertically so that it stays clear of the notch and rounded-corner bands and,
// when asked, of the banner ad. It adjusts when it starts and once more when ads initialise
// (the banner's size is only known then).
class AdjustUINodeForSafeArea : public Engine::ComponentOf<AdjustUINodeForSafeArea, UINodeBehaviour> {
public:
  bool adjustForSafeArea = false;
  bool adjustForBannerAd = false;

  void Start() override;
  void OnDestroy() override;
  void AdjustScreen();

private:
  void OnAdManagerInitialized();

  Engine::Action<>::Token adsInitializedToken = 0;
};

}  // namespace Tovrek
