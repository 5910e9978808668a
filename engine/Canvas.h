#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace Tovrek::Engine {

// The root of a UI tree. The game is authored for a 1080 × 1920 portrait screen; the canvas keeps
// that reference size and is scaled uniformly to fit the screen, with bars at the sides or at the
// top and bottom when the aspect differs (letterboxing). A game that lays itself out for wide
// windows too lets the area widen instead: on a screen wider than 9:16 the area stays 1920 units
// high and grows as wide as the screen, so no bars are left at the sides.
class Canvas : public ComponentOf<Canvas> {
public:
  static constexpr Vec2 ReferenceResolution{1080, 1920};

  int sortingOrder = 0;  // canvases draw in this order; higher is on top

  void Awake() override;

  // Off by default: widgets and tests that assume the fixed area keep it.
  static void SetWidensToScreen(bool on) { widensToScreen = on; }
  static bool WidensToScreen() { return widensToScreen; }
  // The reference area in use: 1080 × 1920, or wider (see above).
  static Vec2 Size();
  // A window wider than tall, where the screens lay themselves out side by side.
  static bool IsLandscape() { return Size().x > Size().y; }

  // Screen pixels per reference unit for the current screen size.
  static float ScaleFactor();
  // Where the reference area starts on the screen, in pixels from the bottom-left corner.
  static Vec2 ScreenOffset();
  // The reference area's rectangle on the screen, in pixels (origin bottom-left).
  static Rect ScreenRect();

private:
  static inline bool widensToScreen = false;
};

}  // namespace Tovrek::Engine
