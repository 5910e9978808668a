#include "engine/ui/VerticalLayout.h"

#include "engine/UINode.h"

namespace Tovrek::Engine {

float VerticalLayout::PreferredHeight() const {
  const std::vector<UINode*> children = LayoutChildren();
  float height = padding.top + padding.bottom;
  for (const UINode* child : children) {
    height += child->GetRect().height;
  }
  if (children.size() > 1) {
    height += spacing * static_cast<float>(children.size() - 1);
  }
  return height;
}

void VerticalLayout::ApplyLayout() {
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
