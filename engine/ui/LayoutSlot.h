#pragma once

#include "engine/Component.h"

namespace Tovrek::Engine {

// Marks a child of a layout that uses slots (LayoutGroup::SetSlots) as the one standing for the
// slot `index`: the layout puts it where that slot goes.
class LayoutSlot : public ComponentOf<LayoutSlot> {
public:
  int index = 0;
};

}  // namespace Tovrek::Engine
