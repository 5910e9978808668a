#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace Tovrek::Engine {
class UINode;
}

namespace Tovrek {

// A ring drawn as two half rings that turn into view: the first closes over the first half of
// the progress, the second over the rest.
class ProgressRing : public Engine::ComponentOf<ProgressRing> {
public:
  Engine::Handle<Engine::UINode> firstHalf;
  Engine::Handle<Engine::UINode> secondHalf;

  void Awake() override { SetProgress(0); }
  // percent is a fraction, 0 to 1.
  void SetProgress(float percent);
};

}  // namespace Tovrek
