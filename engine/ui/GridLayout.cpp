#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/UINode.h"

namespace Tovrek::Engine {

int GridLayout::ColumnCount(int childCount) const {
  const int count = std::max(constraintCount, 1);
  switch (constraint) {
    case Constraint::FixedColumnCount:
      return count;
    case Constraint::FixedRowCount:
      return std::max(1, (childCount + count - 1) / count);
    case Constraint::Flexible:
      break;
  }
  const float width = Node().GetRect().width - padding.left - padding.right;
  const float step = cellSize.x + spacing.x;
  if (step <= 0) {
    return std::max(childCount, 1);
  }
  // A small tolerance so that a width computed to fit exactly n cells gives n.
  return std::max(1, static_cast<int>(std::floor((width + spacing.x + 0.001f) / step)));
}

int GridLayout::RowCount(int childCount) const {
  const int columns = ColumnCount(childCount);
  return std::max(1, (childCount + columns - 1) / columns);
}

float GridLayout::PreferredHeight() const {
  const int childCount = static_cast<int>(LayoutChildren().size());
  if (childCount == 0) {
    return padding.top + padding.bottom;
  }
  const int rows = RowCount(childCount);
  return static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y + padding.top +
         padding.bottom;
}

void GridLayout::ApplyLayout() {
  const std::vector<UINode*> children = LayoutChildren();
  const int childCount = static_cast<int>(children.size());
  if (childCount == 0) {
    return;
  }
  const int columns = ColumnCount(childCount);
  const int usedColumns = std::min(columns, childCount);
  const int rows = (childCount + columns - 1) / columns;
  const Vec2 block{static_cast<float>(usedColumns) * cellSize.x + static_cast<float>(usedColumns - 1) * spacing.x,
                   static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y};
  const Rect rect = Node().GetRect();
  const float startX = padding.left + (rect.width - padding.left - padding.right - block.x) * AlignmentX();
  const float startY = padding.top + (rect.height - padding.top - padding.bottom - block.y) * AlignmentY();
  for (int i = 0; i < childCount; ++i) {
    const int column = i % columns;
    const int row = i / columns;
    PlaceChild(*children[static_cast<std::size_t>(i)], startX + static_cast<float>(column) * (cellSize.x + spacing.x),
               startY + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize);
  }
}

}  // namespace Tovrek::Engine
