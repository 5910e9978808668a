/*
 * Hooks a button's click to the screen manager's Back() and fades the button as screens change.
 * Start makes both subscriptions, and OnDestroy gives back the one held on the manager through
 * switchingToken, where 0 means no subscription. The callbacks hold a handle instead of a bare
 * pointer, so a call that comes after the component is gone does nothing.
 */
#include "ui/ScreenBackButton.h"

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "ui/ScreenManager.h"
#include "ui/UIAnimation.h"

namespace Tovrek {

Engine::Button* ScreenBackButton::Button() const { return Owner()->GetComponent<Engine::Button>(); }

void ScreenBackButton::Start() {
  Engine::Handle<ScreenBackButton> self(this);
  if (Engine::Button* button = Button()) {
    button->onClick.Add([self] {
      if (ScreenBackButton* backButton = self.Get()) {
        backButton->OnButtonClicked();
      }
    });
  }
  // Starts invisible, because the manager's first switch, to the home screen, raises no event that
  // could hide it.
  CG()->alpha = 0;
  if (ScreenManager* manager = ScreenManager::Instance()) {
    switchingToken = manager->OnSwitchingScreens().Add([self](const std::string& from, const std::string& to) {
      if (ScreenBackButton* backButton = self.Get()) {
        backButton->OnSwitchingScreens(from, to);
      }
    });
  }
}

void ScreenBackButton::OnDestroy() {
  if (switchingToken != 0 && ScreenManager::Exists()) {
    ScreenManager::Instance()->OnSwitchingScreens().Remove(switchingToken);
  }
  switchingToken = 0;
}

void ScreenBackButton::OnButtonClicked() {
  if (ScreenManager* manager = ScreenManager::Instance()) {
    manager->Back();
  }
}

void ScreenBackButton::OnSwitchingScreens(const std::string& fromScreenId, const std::string& toScreenId) {
  ScreenManager* manager = ScreenManager::Instance();
  if (manager == nullptr) {
    return;
  }
  UIAnimation* fade = nullptr;
  if (toScreenId == manager->HomeScreenId()) {
    fade = UIAnimation::Alpha(*CG(), 1, 0, fadeDuration);
  } else if (fromScreenId == manager->HomeScreenId()) {
    fade = UIAnimation::Alpha(*CG(), 0, 1, fadeDuration);
  } else {
    return;
  }
  fade->style = UIAnimation::Style::EaseOut;
  // Writes the start alpha inside Play instead of waiting for the tween's next Update.
  fade->startOnFirstFrame = true;
  fade->Play();
}

}  // namespace Tovrek
