#pragma once

#include <string>

#include "engine/Action.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Button.h"

namespace Tovrek {

// Plays a sound of the sound table whenever the button on its own object is pressed.
class ButtonSound : public Engine::ComponentOf<ButtonSound> {
public:
  std::string soundId;

  void Awake() override;
  void OnDestroy() override;

private:
  void OnClick();

  Engine::Handle<Engine::Button> button;
  Engine::Action<>::Token clickToken = 0;
};

}  // namespace Tovrek
