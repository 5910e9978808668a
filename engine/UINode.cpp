/*
 * Works out where a node lies from its anchors, pivot and offsets, relative to its parent. Nothing
 * is cached: each query walks up the parents again, so a change higher up shows at once and the
 * cost grows with depth. The setters run the same formulas backwards and store the result in the
 * anchor-relative fields.
 */
#include "engine/UINode.h"

#include "engine/Canvas.h"
#include "engine/SceneObject.h"

namespace Tovrek::Engine {
Rect UINode::ParentRect() const {
  const SceneObject* ownerObject = Owner();
  const SceneObject* parentObject = ownerObject != nullptr ? ownerObject->Parent() : nullptr;
  if (parentObject == nullptr) {
    // Objects at the top of the scene sit in the reference area, origin at its bottom-left corner.
    const Vec2 reference = Canvas::ReferenceSize();
    return {0, 0, reference.x, reference.y};
  }
  return parentObject->Node().GetRect();
}

Rect UINode::GetRect() const {
  const Rect parentRect = ParentRect();
  // Anchors 0 and 1 in a parent 1080 wide with a sizeDelta of -40 give a width of 1040; with pivot
  // 0.5 the rectangle then starts at x = -520.
  const Vec2 size = parentRect.Size() * (anchorMax - anchorMin) + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vec2 UINode::LocalPosition() const {
  const Rect parentRect = ParentRect();
  // The parent's rectangle is measured from the parent's own pivot, hence Min() as the start. For
  // a parent from -520 to 520, anchors 0 and 1 and pivot 0.5 give -520 + 1040 * 0.5 = 0, its
  // centre.
  const Vec2 anchorPoint = parentRect.Min() + parentRect.Size() * (anchorMin + (anchorMax - anchorMin) * pivot);
  return anchorPoint + anchoredPosition;
}

void UINode::SetLocalPosition(Vec2 position) { anchoredPosition += position - LocalPosition(); }

Affine UINode::LocalTransform() const { return Affine::TRS(LocalPosition(), rotationZ, localScale); }

Affine UINode::LocalToWorld() const {
  const SceneObject* ownerObject = Owner();
  const SceneObject* parentObject = ownerObject != nullptr ? ownerObject->Parent() : nullptr;
  const Affine local = LocalTransform();
  if (parentObject == nullptr) {
    return local;
  }
  // The order matters: a point goes through this node's transform first, then through the
  // parent's.
  return parentObject->Node().LocalToWorld() * local;
}

void UINode::SetWorldPosition(Vec2 world) {
  const SceneObject* ownerObject = Owner();
  const SceneObject* parentObject = ownerObject != nullptr ? ownerObject->Parent() : nullptr;
  const Vec2 local = parentObject == nullptr ? world : parentObject->Node().InverseTransformPoint(world);
  SetLocalPosition(local);
}

Vec2 UINode::LossyScale() const {
  Vec2 scale = localScale;
  for (const SceneObject* p = Owner() != nullptr ? Owner()->Parent() : nullptr; p != nullptr; p = p->Parent()) {
    // Scales multiply per axis and rotation is ignored, so this is only approximate below a
    // rotated parent with uneven scale.
    scale = scale * p->Node().localScale;
  }
  return scale;
}

std::array<Vec2, 4> UINode::WorldCorners() const {
  const Rect r = GetRect();
  const Affine m = LocalToWorld();
  return {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.height}), m.Apply({r.x + r.width, r.y + r.height}),
          m.Apply({r.x + r.width, r.y})};
}

// Moves the lower-left corner and leaves the upper-right one. With pivot 0.5 and an offset of 10,
// sizeDelta drops by 10 and anchoredPosition rises by 5, so OffsetMax changes by 5 - 5 = 0.
void UINode::SetOffsetMin(Vec2 value) {
  const Vec2 offset = value - OffsetMin();
  sizeDelta -= offset;
  anchoredPosition += offset * (Vec2{1, 1} - pivot);
}

void UINode::SetOffsetMax(Vec2 value) {
  const Vec2 offset = value - OffsetMax();
  sizeDelta += offset;
  anchoredPosition += offset * pivot;
}

void UINode::SetSizeWithCurrentAnchors(Vec2 size) {
  const Rect parentRect = ParentRect();
  sizeDelta = size - parentRect.Size() * (anchorMax - anchorMin);
}

void UINode::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

Vec2 UINode::ScreenToWorld(Vec2 screen) { return (screen - Canvas::ScreenOffset()) / Canvas::ScaleFactor(); }

Vec2 UINode::WorldToScreen(Vec2 world) { return Canvas::ScreenOffset() + world * Canvas::ScaleFactor(); }

// Testing in local coordinates lets an upright rectangle check work for rotated and scaled nodes
// too.
bool UINode::ContainsScreenPoint(Vec2 screen) const { return GetRect().Contains(ScreenToLocal(screen)); }

}  // namespace Tovrek::Engine
