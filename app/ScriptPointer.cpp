/*
 * Builds the input events of a simulated pointer and lays out gestures as lists of points, which
 * Next hands out one per call as a press, moves and a release.
 */
#include "app/ScriptPointer.h"

namespace Tovrek::Tessary {

using namespace Engine;

void ScriptPointer::Queue(InputEvent::Type type, Vec2 screen) const {
  InputEvent event;
  event.type = type;
  event.pointerId = id;
  event.isTouch = id >= 0;
  event.position = screen;
  Input::Queue(event);
}

PointerStroke PointerStroke::Line(Vec2 from, Vec2 to, int moves) {
  std::vector<Vec2> points{from};
  for (int i = 1; i <= moves; ++i) {
    // Two moves from x 0 to 100 give the points 0, 50, 100 and 100: the last move already reaches
    // the end, and the release repeats it.
    points.push_back(Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(moves)));
  }
  points.push_back(to);
  return PointerStroke(std::move(points));
}

PointerStroke::Event PointerStroke::Next() {
  const std::size_t index = sent++;
  const InputEvent::Type type = index == 0                   ? InputEvent::Type::PointerDown
                                : index + 1 == points.size() ? InputEvent::Type::PointerUp
                                                             : InputEvent::Type::PointerMove;
  return {type, points[index]};
}

}  // namespace Tovrek::Tessary
