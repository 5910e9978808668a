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

float Canvas::ScaleFactor() {
  const Vec2 screen = Device::ScreenSize();
  return std::min(screen.x / ReferenceResolution.x, screen.y / ReferenceResolution.y);
}

Vec2 Canvas::Size() {
  const float scale = ScaleFactor();
  if (!widensToScreen || scale <= 0) {
    return ReferenceResolution;
  }
  return {std::max(ReferenceResolution.x, Device::ScreenSize().x / scale), ReferenceResolution.y};
}

Vec2 Canvas::ScreenOffset() {
  const Vec2 screen = Device::ScreenSize();
  const float scale = ScaleFactor();
  const Vec2 size = Size();
  return {std::max(0.0f, (screen.x - size.x * scale) * 0.5f), (screen.y - size.y * scale) * 0.5f};
}

Rect Canvas::ScreenRect() {
  const Vec2 offset = ScreenOffset();
  const float scale = ScaleFactor();
  const Vec2 size = Size();
  return {offset.x, offset.y, size.x * scale, size.y * scale};
}

}  // namespace Tovrek::Engine
