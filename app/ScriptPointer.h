#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"

namespace Tovrek::Tessary {

// The one pointer the script driver, the piece placer and the autoplayer press with: the mouse
// (id -1) or a finger (0 and up). Its events go into the platform's input queue, so they reach
// the UI in the next frame's input phase exactly as a player's would.
class ScriptPointer {
public:
  explicit ScriptPointer(int pointerId) : id(pointerId) {}

  int Id() const { return id; }
  void Press(Engine::Vec2 screen) const { Queue(Engine::InputEvent::Type::PointerDown, screen); }
  void MoveTo(Engine::Vec2 screen) const { Queue(Engine::InputEvent::Type::PointerMove, screen); }
  void Release(Engine::Vec2 screen) const { Queue(Engine::InputEvent::Type::PointerUp, screen); }
  void Queue(Engine::InputEvent::Type type, Engine::Vec2 screen) const;

private:
  int id;
};

// A gesture laid out in advance, sent one event a frame as a finger would: a press at the first
// point, a move to each point between, a release at the last. The points are in whatever
// coordinates the caller keeps; it turns each into a screen position when it is sent, so that a
// window resized mid-gesture is followed.
class PointerStroke {
public:
  struct Event {
    Engine::InputEvent::Type type;
    Engine::Vec2 point;
  };

  PointerStroke() = default;
  explicit PointerStroke(std::vector<Engine::Vec2> points_) : points(std::move(points_)) {}
  // A press and a release at one point, on two frames.
  static PointerStroke Tap(Engine::Vec2 at) { return PointerStroke({at, at}); }
  // From `from` to `to` in `moves` even steps, with the press and the release at the ends.
  static PointerStroke Line(Engine::Vec2 from, Engine::Vec2 to, int moves);

  bool Finished() const { return sent >= points.size(); }
  // The next event of the gesture; only while it is not finished.
  Event Next();

private:
  std::vector<Engine::Vec2> points;
  std::size_t sent = 0;
};

}  // namespace Tovrek::Tessary
