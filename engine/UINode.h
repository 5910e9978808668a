#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Tovrek::Engine {

// The rectangle every scene object has: placed inside its parent's rectangle by anchors (fractions
// of the parent), a pivot (a fraction of its own size), the pivot's offset from the anchor point,
// and a size delta (how much larger it is than the area between its anchors). Local coordinates
// have x to the right and y upwards, with the origin at the node's pivot. World coordinates are
// canvas reference units (1080 × 1920, or wider in a wide window: Canvas::ReferenceSize; origin
// bottom-left); screen coordinates are pixels of the window or offscreen surface, origin
// bottom-left, y upwards.
class UINode : public ComponentOf<UINode> {
public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};
  Vec2 localScale{1, 1};
  float rotationZ = 0;  // degrees, counter-clockwise

  // The node's rectangle in its own local coordinates (its pivot is the origin).
  Rect GetRect() const;
  Vec2 Size() const { return GetRect().Size(); }

  // Edge offsets: the lower-left (upper-right) corner relative to the lower-left (upper-right) anchor.
  Vec2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  Vec2 OffsetMax() const { return anchoredPosition + sizeDelta * (Vec2{1, 1} - pivot); }
  void SetOffsetMin(Vec2 value);
  void SetOffsetMax(Vec2 value);
  // Sets the size along one axis while keeping the pivot where it is.
  void SetSizeWithCurrentAnchors(Vec2 size);
  // Anchors at both corners of the parent with no offsets: the node fills its parent.
  void Stretch();
  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }

  // Position of this node's pivot in the parent's local coordinates.
  Vec2 LocalPosition() const;
  void SetLocalPosition(Vec2 position);
  Affine LocalTransform() const;
  Affine LocalToWorld() const;
  Affine WorldToLocal() const { return LocalToWorld().Inverse(); }

  Vec2 WorldPosition() const { return LocalToWorld().Apply({0, 0}); }
  void SetWorldPosition(Vec2 world);
  Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const { return WorldToLocal().Apply(world); }
  // Lower-left, upper-left, upper-right, lower-right corners in world units.
  std::array<Vec2, 4> WorldCorners() const;
  Vec2 LossyScale() const;

  // Screen pixels ↔ world units, through the canvas this node is drawn on.
  static Vec2 ScreenToWorld(Vec2 screen);
  static Vec2 WorldToScreen(Vec2 world);
  Vec2 ScreenToLocal(Vec2 screen) const { return InverseTransformPoint(ScreenToWorld(screen)); }
  Vec2 LocalToScreen(Vec2 local) const { return WorldToScreen(TransformPoint(local)); }
  // True when the screen point lies inside this node's rectangle.
  bool ContainsScreenPoint(Vec2 screen) const;

private:
  Rect ParentRect() const;
};

}  // namespace Tovrek::Engine
