#pragma once

#include <deque>
#include <string>

#include "engine/Math.h"

namespace Tovrek::Engine {

// One raw input event as a backend (or the script driver) delivers it. Positions are screen
// pixels with the origin at the bottom-left corner and y upwards, like every screen position.
struct InputEvent {
  enum class Type { PointerDown, PointerMove, PointerUp, Wheel, KeyDown };
  Type type = Type::PointerMove;
  int pointerId = 0;  // mouse: -1; touches: the finger's index
  Vec2 position{};
  Vec2 wheel{};        // wheel steps, y positive away from the user
  std::string key;     // lower-case key name for KeyDown ("escape", "s", "f11")
  bool shift = false;  // KeyDown: a Shift key was held
  bool isTouch = false;
};

// The pointer state as of the last delivered event, for the pointer queries of the game.
struct PrimaryPointerState {
  bool held = false;
  bool wentDown = false;  // this frame
  bool wentUp = false;    // this frame
  bool isTouch = false;
  Vec2 position{};
};

// The queue between the platform and the event system. The backend (or the script driver) queues
// events at any point of the frame; the input phase of the next frame takes them all, in order.
class Input {
public:
  static void Queue(InputEvent event) { pending.push_back(std::move(event)); }
  static std::deque<InputEvent> TakeAll() {
    std::deque<InputEvent> events;
    events.swap(pending);
    return events;
  }
  static bool HasPending() { return !pending.empty(); }

  using PointerState = PrimaryPointerState;
  static PointerState& Primary() {
    static PointerState primary;
    return primary;
  }

private:
  static inline std::deque<InputEvent> pending;
};

}  // namespace Tovrek::Engine
