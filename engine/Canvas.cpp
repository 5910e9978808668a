/*
 * Fits the UI's reference area to the screen: ReferenceSize picks the area from the aspect,
 * ScaleFactor fits it, and ScreenOffset and ScreenRect build on both. Nothing is cached, so a call
 * follows the screen size Device holds at that moment.
 */
#include "engine/Canvas.h"

#include <algorithm>

#include "engine/Device.h"
#include "engine/SceneObject.h"

namespace Tovrek::Engine {

void Canvas::Awake() {
  // A canvas always covers exactly the reference area.
  UINode& node = Node();
  node.Stretch();
  node.pivot = {0.5f, 0.5f};
}

Vec2 Canvas::ReferenceSize() {
  const Vec2 screen = Device::ScreenSize();
  if (screen.x > screen.y && screen.y > 0) {
    // A 2400 × 1080 screen gives about 4267 × 1920 units; both ratios in ScaleFactor are then
    // 0.5625, which leaves no bars.
    return {ReferenceResolution.y * screen.x / screen.y, ReferenceResolution.y};
  }
  return ReferenceResolution;
}

float Canvas::ScaleFactor() {
  const Vec2 screen = Device::ScreenSize();
  const Vec2 reference = ReferenceSize();
  return std::min(screen.x / reference.x, screen.y / reference.y);
}

Vec2 Canvas::ScreenOffset() {
  const Vec2 screen = Device::ScreenSize();
  const Vec2 reference = ReferenceSize();
  const float scale = ScaleFactor();
  return {(screen.x - reference.x * scale) * 0.5f, (screen.y - reference.y * scale) * 0.5f};
}

Rect Canvas::ScreenRect() {
  const Vec2 offset = ScreenOffset();
  const Vec2 reference = ReferenceSize();
  const float scale = ScaleFactor();
  return {offset.x, offset.y, reference.x * scale, reference.y * scale};
}

}  // namespace Tovrek::Engine
