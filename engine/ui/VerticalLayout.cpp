#include "engine/ui/VerticalLayout.h"

#include "engine/UINode.h"

namespace Tovrek::Engine {

float VerticalLayout::PreferredHeight() const {
  float height = padding.top + padding.bottom;
  if (UsesSlots()) {
    const int count = SlotCount();
    if (count > 0) {
      height += static_cast<float>(count) * slotSize.y + spacing * static_cast<float>(count - 1);
    }
    return height;
  }
  const std::vector<UINode*> children = LayoutChildren();
  for (const UINode* child : children) {
    height += child->GetRect().height;
  }
  if (children.size() > 1) {
    height += spacing * static_cast<float>(children.size() - 1);
  }
  return height;
}

Rect VerticalLayout::SlotRect(int index) const {
  const Rect rect = Node().GetRect();
  const float innerWidth = rect.width - padding.left - padding.right;
  const float surplus = rect.height - PreferredHeight();
  const float width = controlChildWidth ? innerWidth : slotSize.x;
  return {padding.left + (innerWidth - width) * AlignmentX(),
          padding.top + surplus * AlignmentY() + static_cast<float>(index) * (slotSize.y + spacing), width, slotSize.y};
}

void VerticalLayout::ApplyLayout() {
  if (UsesSlots()) {
    for (const auto& [child, index] : SlotChildren()) {
      const Rect slotRect = SlotRect(index);
      PlaceChild(*child, slotRect.x, slotRect.y, slotRect.Size());
    }
    return;
  }
  const std::vector<UINode*> children = LayoutChildren();
  if (children.empty()) {
    return;
  }
  const Rect rect = Node().GetRect();
  const float innerWidth = rect.width - padding.left - padding.right;
  const float surplus = rect.height - PreferredHeight();
  float y = padding.top + surplus * AlignmentY();
  for (UINode* child : children) {
    // Read before the anchors move: a stretched child keeps the size it has now.
    const Vec2 size = child->GetRect().Size();
    const float width = controlChildWidth ? innerWidth : size.x;
    const float x = padding.left + (innerWidth - width) * AlignmentX();
    PlaceChild(*child, x, y, {width, size.y});
    y += size.y + spacing;
  }
}

}  // namespace Tovrek::Engine
