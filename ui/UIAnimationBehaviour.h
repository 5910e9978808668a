#pragma once

#include "engine/Component.h"
#include "ui/UINodeBehaviour.h"

namespace Tovrek {

// A plain UI component that authored events can bind the effects to. Its own argument-less
// Shake exists only so that such bindings have something harmless to call.
class UIAnimationBehaviour : public Engine::ComponentOf<UIAnimationBehaviour, UINodeBehaviour> {
public:
  using UINodeBehaviour::Shake;
  void Shake() {}
};

}  // namespace Tovrek
