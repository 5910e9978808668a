#pragma once

#include "engine/Handle.h"
#include "engine/Math.h"

namespace Tovrek::Engine {

class SceneObject;

// What a pointer handler learns about one pointer: where it is, where it went down, what it
// pressed and what it drags. Positions are screen pixels (origin bottom-left, y up); convert them
// with UINode::ScreenToLocal. The event system keeps one of these per pointer for the whole press.
struct PointerEventData {
  int pointerId = -1;  // the mouse is -1, touches are the finger's index
  bool isTouch = false;
  int button = 0;  // 0 is the primary button; touches are always 0
  Vec2 position{};
  Vec2 pressPosition{};
  Vec2 delta{};        // movement since the previous event of this pointer
  Vec2 scrollDelta{};  // wheel steps, y positive away from the user
  bool dragging = false;
  bool eligibleForClick = false;
  Handle<SceneObject> pointerCurrentRaycast;  // what the pointer is over now (the hit object)
  Handle<SceneObject> pointerPressRaycast;    // what it was over when it went down
  Handle<SceneObject> pointerPress;           // the object that took the press (gets up and click)
  Handle<SceneObject> pointerDrag;            // the object that takes the drag
};

}  // namespace Tovrek::Engine
