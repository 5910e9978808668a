#pragma once

#include "engine/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace Tovrek {

// Sits on a switch's knob and takes the drags that begin on it, so that a list or page the
// switch sits in does not scroll when the player pushes the knob.
class ToggleSliderHandle : public Engine::ComponentOf<ToggleSliderHandle>,
                           public Engine::IBeginDragHandler,
                           public Engine::IDragHandler,
                           public Engine::IEndDragHandler {
public:
  void OnBeginDrag(Engine::PointerEventData&) override {}
  void OnDrag(Engine::PointerEventData&) override {}
  void OnEndDrag(Engine::PointerEventData&) override {}
};

}  // namespace Tovrek
