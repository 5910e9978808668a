/*
 * Stores each rectangle already cut to the one below it, so the top entry alone is the whole clip;
 * an empty stack means no clip at all.
 */
#include "engine/render/ClipStack.h"

namespace Tovrek::Engine {

void ClipStack::Push(const Rect& rect) {
  if (stack.empty()) {
    stack.push_back(rect);
    return;
  }
  stack.push_back(Rect::Intersect(stack.back(), rect));
}

void ClipStack::Pop() {
  if (!stack.empty()) {
    stack.pop_back();
  }
}

std::optional<Rect> ClipStack::Current() const {
  if (stack.empty()) {
    return std::nullopt;
  }
  return stack.back();
}

bool ClipStack::IsEmpty() const { return !stack.empty() && (stack.back().width <= 0 || stack.back().height <= 0); }

}  // namespace Tovrek::Engine
