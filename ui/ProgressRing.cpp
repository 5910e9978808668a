/*
 * Turns two half rings from 180 degrees to 0 in sequence: at 0.75 the first is at 0, the second at
 * 90.
 */
#include "ui/ProgressRing.h"

#include "engine/Math.h"
#include "engine/UINode.h"

namespace Tovrek {

void ProgressRing::SetProgress(float percent) {
  if (Engine::UINode* first = firstHalf.Get()) {
    first->rotationZ = 180 * (1 - Engine::Clamp01(2 * percent));
  }
  if (Engine::UINode* second = secondHalf.Get()) {
    second->rotationZ = 180 * (1 - Engine::Clamp01(2 * (percent - 0.5f)));
  }
}

}  // namespace Tovrek
