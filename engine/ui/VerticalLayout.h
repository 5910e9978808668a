#pragma once

#include "engine/ui/LayoutGroup.h"

namespace Tovrek::Engine {

// Children stacked from the top down, each at its own height, `spacing` apart.
class VerticalLayout : public ComponentOf<VerticalLayout, LayoutGroup> {
public:
  float spacing = 0;
  // Stretches every child to the padded width; otherwise children keep their width and are
  // placed by the horizontal part of childAlignment.
  bool controlChildWidth = false;

  float PreferredHeight() const override;
  void ApplyLayout() override;
  Rect SlotRect(int index) const override;
};

}  // namespace Tovrek::Engine
