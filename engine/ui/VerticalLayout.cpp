/*
 * Places children in rows and columns measured from the node's top-left corner, in one of two
 * modes. With slots, a cell's place follows from its index and slotSize alone; without them, the
 * children are measured and each row takes the height of its tallest. PreferredHeight must add up
 * rows the same way ApplyLayout places them, because the difference between it and the node's
 * height is what the vertical alignment distributes.
 */
#include "engine/ui/VerticalLayout.h"

#include <algorithm>

#include "engine/UINode.h"

namespace Tovrek::Engine {

// The gaps come off before the division: 340 wide with 3 columns and a columnSpacing of 20 gives
// (340 - 40) / 3 = 100.
float VerticalLayout::ColumnWidth(float innerWidth) const {
  const int count = ColumnCount();
  return (innerWidth - columnSpacing * static_cast<float>(count - 1)) / static_cast<float>(count);
}

float VerticalLayout::ColumnLeft(int column, float innerWidth) const {
  return padding.left + static_cast<float>(column) * (ColumnWidth(innerWidth) + columnSpacing);
}

float VerticalLayout::PreferredHeight() const {
  float height = padding.top + padding.bottom;
  const int perRow = ColumnCount();
  if (UsesSlots()) {
    // Rounds up so that a part-filled last row counts: 7 slots in 3 columns make (7 + 2) / 3 = 3
    // rows.
    const int rows = (SlotCount() + perRow - 1) / perRow;
    if (rows > 0) {
      height += static_cast<float>(rows) * slotSize.y + spacing * static_cast<float>(rows - 1);
    }
    return height;
  }
  const std::vector<UINode*> children = LayoutChildren();
  int rows = 0;
  for (std::size_t first = 0; first < children.size(); first += static_cast<std::size_t>(perRow)) {
    float rowHeight = 0;
    for (std::size_t i = first; i < std::min(children.size(), first + static_cast<std::size_t>(perRow)); ++i) {
      rowHeight = std::max(rowHeight, children[i]->GetRect().height);
    }
    height += rowHeight;
    ++rows;
  }
  // Gaps lie only between rows, so without children the height is just the padding.
  if (rows > 1) {
    height += spacing * static_cast<float>(rows - 1);
  }
  return height;
}

Rect VerticalLayout::SlotRect(int index) const {
  const Rect rect = Node().GetRect();
  const float innerWidth = rect.width - padding.left - padding.right;
  // Negative when the rows are taller than the node; a nonzero AlignmentY then moves them up past
  // the top padding.
  const float surplus = rect.height - PreferredHeight();
  const int perRow = ColumnCount();
  const int row = index / perRow;
  const float columnWidth = ColumnWidth(innerWidth);
  const float width = controlChildWidth ? columnWidth : slotSize.x;
  // With 3 columns, index 4 lands in row 1, column 1.
  return {ColumnLeft(index % perRow, innerWidth) + (columnWidth - width) * AlignmentX(),
          padding.top + surplus * AlignmentY() + static_cast<float>(row) * (slotSize.y + spacing), width, slotSize.y};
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
  const float columnWidth = ColumnWidth(innerWidth);
  const std::size_t perRow = static_cast<std::size_t>(ColumnCount());
  float y = padding.top + surplus * AlignmentY();
  for (std::size_t first = 0; first < children.size(); first += perRow) {
    const std::size_t end = std::min(children.size(), first + perRow);
    float rowHeight = 0;
    for (std::size_t i = first; i < end; ++i) {
      UINode* child = children[i];
      // Read before the anchors move: a stretched child keeps the size it has now.
      const Vec2 size = child->GetRect().Size();
      const float width = controlChildWidth ? columnWidth : size.x;
      const float x = ColumnLeft(static_cast<int>(i - first), innerWidth) + (columnWidth - width) * AlignmentX();
      PlaceChild(*child, x, y, {width, size.y});
      rowHeight = std::max(rowHeight, size.y);
    }
    // The gap added after the last row is never used.
    y += rowHeight + spacing;
  }
}

}  // namespace Tovrek::Engine
