#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace Tovrek::Engine {

// The root of a UI tree. The game is authored for a 1080 × 1920 portrait screen; the canvas keeps
// that reference size and is scaled uniformly to fit the screen, with bars at the sides or at the
// top and bottom when the aspect differs (letterboxing).
class Canvas : public ComponentOf<Canvas> {
public:
  static constexpr Vec2 ReferenceResolution{1080, 1920};

  int sortingOrder = 0;  // canvases draw in this order; higher is on top

  void Awake() override;

  // The reference area for the current screen: the authored 1080 × 1920 on a portrait screen
  // (with bars where the aspect differs); on a landscape screen as high as that and as wide as
  // the screen, so that a wide window is used from edge to edge and layouts spread out sideways.
  static Vec2 ReferenceSize();
  // Screen pixels per reference unit for the current screen size.
  static float ScaleFactor();
  // Where the reference area starts on the screen, in pixels from the bottom-left corner.
  static Vec2 ScreenOffset();
  // The reference area's rectangle on the screen, in pixels (origin bottom-left).
  static Rect ScreenRect();
};

}  // namespace Tovrek::Engine
