#pragma once

#include "engine/Action.h"
#include "engine/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace Tovrek::Engine {

// Turns a sideways drag over its object into a swipe: far enough, or a quick flick a shorter way,
// and more sideways than up or down. A scroll view inside passes such drags up to it (see
// ScrollView::passesSidewaysDrags), so a list can be scrolled and swiped past alike.
class SwipeDetector : public ComponentOf<SwipeDetector>,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
public:
  float minDistance = 200;      // reference units
  float minFlickDistance = 80;  // reference units, at flickSpeed or faster
  float flickSpeed = 1500;      // reference units per second
  float sidewaysRatio = 1.5f;   // how many times further sideways than up or down
  // -1: the finger went left (on to what lies to the right); +1: it went right.
  Action<int> onSwipe;

  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

private:
  bool tracking = false;
  int pointerId = 0;
  double startTime = 0;
};

}  // namespace Tovrek::Engine
