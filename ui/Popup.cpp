#include "ui/Popup.h"

#include "engine/SceneObject.h"
#include "engine/UINode.h"
#include "engine/ui/FadeGroup.h"
#include "ui/PopupManager.h"
#include "ui/UIAnimation.h"

namespace Tovrek {

void Popup::Initialize() {
  Owner()->SetActive(false);
  CG()->alpha = 0;
  state = State::Hidden;
}

bool Popup::Show(const Values& inData, PopupClosed closedCallback) {
  if (state != State::Hidden) {
    return false;
  }
  callback = std::move(closedCallback);
  state = State::Showing;
  CG()->interactable = true;
  Owner()->SetActive(true);
  if (animType == AnimType::Zoom) {
    DoZoomAnim();
  } else {
    DoFadeAnim();
  }
  OnShowing(inData);
  return true;
}

void Popup::DoFadeAnim() {
  UIAnimation* fade = UIAnimation::Alpha(*CG(), 0, 1, animDuration);
  fade->startOnFirstFrame = true;
  Engine::Handle<Popup> self(this);
  fade->OnAnimationFinished().Add([self](Engine::SceneObject*) {
    if (Popup* popup = self.Get()) {
      popup->state = State::Shown;
    }
  });
  fade->Play();
}

void Popup::DoZoomAnim() {
  Engine::Handle<Popup> self(this);
  auto markShown = [self](Engine::SceneObject*) {
    if (Popup* popup = self.Get()) {
      popup->state = State::Shown;
    }
  };
  UIAnimation* fade = UIAnimation::Alpha(*CG(), 0, 1, animDuration);
  fade->style = UIAnimation::Style::EaseOut;
  fade->startOnFirstFrame = true;
  Engine::UINode* panel = animContainer.Get();
  if (panel == nullptr) {
    // Without a panel there is nothing to scale; the fade alone brings the popup in.
    fade->OnAnimationFinished().Add(markShown);
    fade->Play();
    return;
  }
  fade->Play();
  UIAnimation* scaleX = UIAnimation::ScaleX(*panel, 0, 1, animDuration);
  UIAnimation* scaleY = UIAnimation::ScaleY(*panel, 0, 1, animDuration);
  for (UIAnimation* scale : {scaleX, scaleY}) {
    scale->style = UIAnimation::Style::Custom;
    scale->animationCurve = animCurve;
    scale->startOnFirstFrame = true;
  }
  scaleY->OnAnimationFinished().Add(markShown);
  scaleX->Play();
  scaleY->Play();
}

void Popup::Hide(bool cancelled, const Values& outData) {
  if (state == State::Hidden || state == State::Hidding) {
    return;
  }
  if (state == State::Showing) {
    // The panel stays at whatever scale the entrance reached.
    UIAnimation::DestroyAllAnimations(Owner());
    if (Engine::UINode* panel = animContainer.Get()) {
      UIAnimation::DestroyAllAnimations(panel->Owner());
    }
  }
  state = State::Hidding;
  // On its way out the popup's buttons are done with, but its dim still covers the screen and
  // keeps catching the taps meant for what is beneath until it is gone.
  CG()->interactable = false;
  // Before the exit animation, so the caller can react (open the next popup, switch screens)
  // while this one fades.
  if (callback) {
    callback(cancelled, outData);
  }
  UIAnimation* fade = UIAnimation::Alpha(*CG(), 1, 0, animDuration);
  fade->style = UIAnimation::Style::EaseOut;
  fade->startOnFirstFrame = true;
  Engine::Handle<Popup> self(this);
  fade->OnAnimationFinished().Add([self](Engine::SceneObject*) {
    if (Popup* popup = self.Get()) {
      popup->state = State::Hidden;
      popup->Owner()->SetActive(false);
    }
  });
  fade->Play();
  OnHiding(cancelled);
}

void Popup::OnShowing(const Values&) {}

void Popup::OnHiding(bool) {
  if (PopupManager* manager = PopupManager::Instance()) {
    manager->OnPopupHiding(this);
  }
}

}  // namespace Tovrek
