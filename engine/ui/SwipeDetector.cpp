#include "engine/ui/SwipeDetector.h"

#include <algorithm>
#include <cmath>

#include "engine/Canvas.h"
#include "engine/Time.h"

namespace Tovrek::Engine {

void SwipeDetector::OnBeginDrag(PointerEventData& eventData) {
  if (tracking) {
    return;  // one finger swipes at a time
  }
  tracking = true;
  pointerId = eventData.pointerId;
  startTime = Time::RealTime();
}

void SwipeDetector::OnDrag(PointerEventData&) {}

void SwipeDetector::OnEndDrag(PointerEventData& eventData) {
  if (!tracking || eventData.pointerId != pointerId) {
    return;
  }
  tracking = false;
  const float scale = Canvas::ScaleFactor();
  if (scale <= 0) {
    return;
  }
  const Vec2 moved = (eventData.position - eventData.pressPosition) / scale;
  const float sideways = std::fabs(moved.x);
  if (sideways < sidewaysRatio * std::fabs(moved.y)) {
    return;  // a scroll, not a swipe
  }
  // The drag began a threshold's way from the press; the speed is measured from there.
  const double seconds = std::max(Time::RealTime() - startTime, 1.0 / 240.0);
  const bool flick = sideways >= minFlickDistance && sideways / static_cast<float>(seconds) >= flickSpeed;
  if (sideways >= minDistance || flick) {
    onSwipe.Invoke(moved.x < 0 ? -1 : 1);
  }
}

}  // namespace Tovrek::Engine
