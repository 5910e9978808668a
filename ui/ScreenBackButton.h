#pragma once

#include <string>

#include "engine/Action.h"
#include "ui/UINodeBehaviour.h"

namespace Tovrek::Engine {
class Button;
}

namespace Tovrek {

// A back button that fades in when the player leaves the home screen and out when they return
// to it. Only its alpha changes: whether it takes taps on the home screen is the scene's choice.
class ScreenBackButton : public Engine::ComponentOf<ScreenBackButton, UINodeBehaviour> {
public:
  float fadeDuration = 0.5f;

  Engine::Button* Button() const;

  void Start() override;
  void OnDestroy() override;

private:
  void OnButtonClicked();
  void OnSwitchingScreens(const std::string& fromScreenId, const std::string& toScreenId);

  Engine::Action<>::Token switchingToken = 0;
};

}  // namespace Tovrek
