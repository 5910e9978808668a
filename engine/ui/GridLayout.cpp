/*
 * Lays out equal cells from a child count. The column count is settled first and the rows follow
 * from it; BlockFor turns both into an aligned starting corner, from which Cell steps to an index.
 * With slots in use the slot count replaces the number of children, so height and positions don't
 * depend on which slots have a node.
 */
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
      // Rounds up, which makes constraintCount an upper limit on rows: 5 children with 4 rows take
      // (5 + 3) / 4 = 2 columns and fill only 3 rows.
      return std::max(1, (childCount + count - 1) / count);
    case Constraint::Flexible:
      break;
  }
  // n cells take n steps less one spacing, hence the spacing added back below: width 320 with
  // cells of 100 and spacing 10 gives 330 / 110 = 3.
  const float width = Node().GetRect().width - padding.left - padding.right;
  const float step = cellSize.x + spacing.x;
  // Without a positive step the division below has no meaning, so everything goes in one row.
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
  const int childCount = UsesSlots() ? SlotCount() : static_cast<int>(LayoutChildren().size());
  if (childCount == 0) {
    return padding.top + padding.bottom;
  }
  const int rows = RowCount(childCount);
  return static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y + padding.top +
         padding.bottom;
}

GridLayout::Block GridLayout::BlockFor(int childCount) const {
  Block result;
  result.columns = ColumnCount(childCount);
  // A row that isn't full is aligned by the cells it has: 2 children in 5 columns centre as 2.
  const int usedColumns = std::min(result.columns, childCount);
  const int rows = (childCount + result.columns - 1) / result.columns;
  const Vec2 block{static_cast<float>(usedColumns) * cellSize.x + static_cast<float>(usedColumns - 1) * spacing.x,
                   static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y};
  const Rect rect = Node().GetRect();
  result.startX = padding.left + (rect.width - padding.left - padding.right - block.x) * AlignmentX();
  result.startY = padding.top + (rect.height - padding.top - padding.bottom - block.y) * AlignmentY();
  return result;
}

Rect GridLayout::Cell(const Block& block, int index) const {
  const int column = index % block.columns;
  const int row = index / block.columns;
  return {block.startX + static_cast<float>(column) * (cellSize.x + spacing.x),
          block.startY + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.x, cellSize.y};
}

// At least one slot is assumed, as BlockFor(0) would subtract a spacing for a gap that doesn't
// exist.
Rect GridLayout::SlotRect(int index) const { return Cell(BlockFor(std::max(SlotCount(), 1)), index); }

void GridLayout::ApplyLayout() {
  if (UsesSlots()) {
    if (SlotCount() == 0) {
      return;
    }
    const Block block = BlockFor(SlotCount());
    for (const auto& [child, index] : SlotChildren()) {
      const Rect cell = Cell(block, index);
      PlaceChild(*child, cell.x, cell.y, cell.Size());
    }
    return;
  }
  const std::vector<UINode*> children = LayoutChildren();
  const int childCount = static_cast<int>(children.size());
  if (childCount == 0) {
    return;
  }
  const Block block = BlockFor(childCount);
  for (int i = 0; i < childCount; ++i) {
    const Rect cell = Cell(block, i);
    PlaceChild(*children[static_cast<std::size_t>(i)], cell.x, cell.y, cell.Size());
  }
}

}  // namespace Tovrek::Engine
