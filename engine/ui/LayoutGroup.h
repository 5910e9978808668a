#pragma once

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

protected:
  float AlignmentX() const { return static_cast<float>(static_cast<int>(childAlignment) % 3) * 0.5f; }
  float AlignmentY() const { return static_cast<float>(static_cast<int>(childAlignment) / 3) * 0.5f; }
  // Puts the child's rectangle at (x, y) from the parent's top-left corner (y downwards) with the
  // given size.
  static void PlaceChild(UINode& child, float x, float y, Vec2 size);
};

}  // namespace Tovrek::Engine
