#pragma once

#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Tovrek::Engine {

class UINode;

// Inner margins of a layout, in reference units.
struct Padding {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;
};

// Where the block of children sits inside the padded area when it is smaller than the area.
enum class ChildAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// The common part of the layouts: they place the active children of their own node, measured
// from the node's top-left corner (children get both anchors at the parent's top-left and keep
// their own pivot, so a child's anchored position is its pivot's offset from that corner, y
// negative downwards). The layout pass (LayoutPass) applies them.
class LayoutGroup : public Component {
public:
  Padding padding;
  ChildAlignment childAlignment = ChildAlignment::UpperLeft;
  // Sets the node's own height to what its children need (keeping its pivot in place), so a
  // scroll view's content is exactly as tall as its list.
  bool fitContentHeight = false;

  // The height the children need, padding included.
  virtual float PreferredHeight() const = 0;
  // Places (and sizes) the children.
  virtual void ApplyLayout() = 0;
  // fitContentHeight applied; the layout pass runs it children first.
  void FitHeight();

  // The children that take part: active, not being destroyed.
  std::vector<UINode*> LayoutChildren() const;

  // Slots, for a list that keeps nodes only for the rows in view (the recycling list): the layout
  // sizes itself and places as if `count` children of `size` were there, and puts each child that
  // has a LayoutSlot where its slot goes. Children without one are left where they are. The cost
  // of a pass then follows the children that exist, not the slots.
  void SetSlots(int count, Vec2 size);
  void ClearSlots();
  bool UsesSlots() const { return slotCount >= 0; }
  int SlotCount() const { return slotCount < 0 ? 0 : slotCount; }
  // Where a slot goes at the node's current size: x and y of its top-left corner measured from
  // the node's top-left corner, y downwards, and its size. Slots in index order never go up.
  virtual Rect SlotRect(int index) const = 0;
  // Puts a child where the slot goes at once, as the next pass would.
  void PlaceInSlot(UINode& child, int index) const;

protected:
  float AlignmentX() const { return static_cast<float>(static_cast<int>(childAlignment) % 3) * 0.5f; }
  float AlignmentY() const { return static_cast<float>(static_cast<int>(childAlignment) / 3) * 0.5f; }
  // Puts the child's rectangle at (x, y) from the parent's top-left corner (y downwards) with the
  // given size.
  static void PlaceChild(UINode& child, float x, float y, Vec2 size);
  // The active children with a LayoutSlot whose index lies among the slots, with that index.
  std::vector<std::pair<UINode*, int>> SlotChildren() const;

  int slotCount = -1;  // no slots
  Vec2 slotSize{};
};

}  // namespace Tovrek::Engine
