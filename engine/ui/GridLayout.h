#pragma once

#include "engine/ui/LayoutGroup.h"

namespace Tovrek::Engine {

// Cells of one size in rows from the top-left corner: left to right, then the next row down.
class GridLayout : public ComponentOf<GridLayout, LayoutGroup> {
public:
  enum class Constraint {
    Flexible,          // as many columns as fit the width
    FixedColumnCount,  // constraintCount columns
    FixedRowCount,     // constraintCount rows, as many columns as that needs
  };

  Vec2 cellSize{100, 100};
  Vec2 spacing{};
  Constraint constraint = Constraint::FixedColumnCount;
  int constraintCount = 2;

  // Columns and rows for `childCount` children (at least 1 each).
  int ColumnCount(int childCount) const;
  int RowCount(int childCount) const;

  float PreferredHeight() const override;
  void ApplyLayout() override;
  Rect SlotRect(int index) const override;

private:
  // Where the cells of `childCount` children start and how many columns they take.
  struct Block {
    int columns = 1;
    float startX = 0;
    float startY = 0;
  };
  Block BlockFor(int childCount) const;
  Rect Cell(const Block& block, int index) const;
};

}  // namespace Tovrek::Engine
