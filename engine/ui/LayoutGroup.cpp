/*
 * Collects the children a layout places and converts top-left, y-down rectangles into anchored
 * positions. Concrete layouts supply the height and slot rectangles that FitHeight and PlaceInSlot
 * rely on.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/SceneObject.h"
#include "engine/UINode.h"
#include "engine/ui/LayoutSlot.h"

namespace Tovrek::Engine {

void LayoutGroup::FitHeight() {
  if (!fitContentHeight) {
    return;
  }
  UINode& node = Node();
  // The current width is passed back in, so only the height changes.
  node.SetSizeWithCurrentAnchors({node.GetRect().width, PreferredHeight()});
}

std::vector<UINode*> LayoutGroup::LayoutChildren() const {
  std::vector<UINode*> children;
  const SceneObject* ownerObject = Owner();
  if (ownerObject == nullptr) {
    return children;
  }
  for (int i = 0; i < ownerObject->ChildCount(); ++i) {
    SceneObject* child = ownerObject->Child(i);
    if (child->ActiveSelf() && !child->IsDestroyed()) {
      children.push_back(&child->Node());
    }
  }
  return children;
}

void LayoutGroup::SetSlots(int count, Vec2 size) {
  // A negative count becomes 0, because -1 is the mark for not using slots at all.
  slotCount = count < 0 ? 0 : count;
  slotSize = size;
}

void LayoutGroup::ClearSlots() {
  slotCount = -1;
  slotSize = {};
}

void LayoutGroup::PlaceInSlot(UINode& child, int index) const {
  const Rect slotRect = SlotRect(index);
  PlaceChild(child, slotRect.x, slotRect.y, slotRect.Size());
}

std::vector<std::pair<UINode*, int>> LayoutGroup::SlotChildren() const {
  std::vector<std::pair<UINode*, int>> children;
  const SceneObject* ownerObject = Owner();
  if (ownerObject == nullptr) {
    return children;
  }
  for (int i = 0; i < ownerObject->ChildCount(); ++i) {
    SceneObject* child = ownerObject->Child(i);
    if (!child->ActiveSelf() || child->IsDestroyed()) {
      continue;
    }
    // An index past the end, as after the slot count shrinks, leaves the child where it was.
    if (const LayoutSlot* layoutSlot = child->GetComponent<LayoutSlot>();
        layoutSlot != nullptr && layoutSlot->index >= 0 && layoutSlot->index < SlotCount()) {
      children.emplace_back(&child->Node(), layoutSlot->index);
    }
  }
  return children;
}

void LayoutGroup::PlaceChild(UINode& child, float x, float y, Vec2 size) {
  child.anchorMin = {0, 1};
  child.anchorMax = {0, 1};
  child.sizeDelta = size;
  // The pivot is measured from the bottom, so 1 - pivot.y is its distance from the top: size 100
  // by 40 at (10, 20) with a centred pivot gives (60, -40).
  child.anchoredPosition = {x + size.x * child.pivot.x, -(y + size.y * (1 - child.pivot.y))};
}

}  // namespace Tovrek::Engine
