#pragma once

#include <optional>
#include <vector>

#include "engine/Math.h"

namespace Tovrek::Engine {

// Nested clip rectangles in screen pixels. Each pushed rectangle is intersected with the one
// around it, so a mask inside a scroll view never shows more than the scroll view does.
class ClipStack {
public:
  void Push(const Rect& rect);
  void Pop();
  void Clear() { stack.clear(); }

  // The rectangle everything is clipped to now; none when nothing clips.
  std::optional<Rect> Current() const;
  // True when the current clip leaves no pixel to draw on.
  bool IsEmpty() const;
  std::size_t Depth() const { return stack.size(); }

private:
  std::vector<Rect> stack;
};

}  // namespace Tovrek::Engine
