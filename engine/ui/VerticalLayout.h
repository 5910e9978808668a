#pragma once

#include "engine/ui/LayoutGroup.h"

namespace Tovrek::Engine {

// Children stacked from the top down, each at its own height, `spacing` apart. With more than one
// column the children fill each row left to right before the next row starts, a row as tall as
// its tallest child (a wide window shows a list side by side without changing its order).
class VerticalLayout : public ComponentOf<VerticalLayout, LayoutGroup> {
public:
  float spacing = 0;
  // Stretches every child to the padded width (of its column); otherwise children keep their
  // width and are placed by the horizontal part of childAlignment.
  bool controlChildWidth = false;
  int columns = 1;
  float columnSpacing = 0;

  float PreferredHeight() const override;
  void ApplyLayout() override;
  Rect SlotRect(int index) const override;

private:
  int ColumnCount() const { return columns > 1 ? columns : 1; }
  // The width of one column and the left edge of column `column`, from the node's left edge.
  float ColumnWidth(float innerWidth) const;
  float ColumnLeft(int column, float innerWidth) const;
};

}  // namespace Tovrek::Engine
