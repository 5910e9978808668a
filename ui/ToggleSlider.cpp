/*
 * Holds an on/off value and keeps a sliding knob, a tint and two labels in step with it. Pointer
 * events go through UpdateHandlePosition, which either moves the knob or picks a side and calls
 * SetToggle when that side is new. SetToggle stores the value, notifies, then moves the knob at
 * once or with a UIAnimation. While the knob is held or sliding, Update derives the tint and label
 * fade from its live x.
 */
#include "ui/ToggleSlider.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/UINode.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/TextLabel.h"
#include "ui/UIAnimation.h"

namespace Tovrek {

float ToggleSlider::SlideWidth() const { return handleSlideArea ? handleSlideArea->GetRect().width : 0; }

void ToggleSlider::Start() {
  // Every canvas of the game is a screen overlay, so screen points convert without a camera.
  SetToggle(defaultIsOn, false);
  SetUI(isOn ? 1.0f : 0.0f);
}

void ToggleSlider::SetToggle(bool on, bool animate) {
  isOn = on;
  if (!onValueChanged.Empty()) {
    onValueChanged.Invoke(on);
  }
  Engine::UINode* knob = handle.Get();
  if (knob == nullptr) {
    SetUI(on ? 1.0f : 0.0f);
    return;
  }
  // The knob's x is 0 at mid-track: with a width of 100 it rests at 50 for on and -50 for off.
  const float target = (on ? 0.5f : -0.5f) * SlideWidth();
  if (animate && handleAnimSpeed > 0) {
    UIAnimation* slide = UIAnimation::PositionX(*knob, target, handleAnimSpeed);
    slide->style = UIAnimation::Style::EaseOut;
    isHandleAnimating = true;
    Engine::Handle<ToggleSlider> self(this);
    // Set, not Add: the factory may hand back the tween of an unfinished slide, whose old handler
    // would otherwise run too and apply the earlier value.
    slide->OnAnimationFinished().Set([self, on](Engine::SceneObject*) {
      if (ToggleSlider* slider = self.Get()) {
        slider->isHandleAnimating = false;
        slider->SetUI(on ? 1.0f : 0.0f);
      }
    });
    slide->Play();
    return;
  }
  knob->anchoredPosition = {target, 0};
  SetUI(on ? 1.0f : 0.0f);
}

void ToggleSlider::SetUI(float t) {
  t = Engine::Clamp01(t);
  if (Engine::Graphic* graphic = handleColorGraphic.Get()) {
    graphic->color = Engine::Color::Lerp(handleOffColor, handleOnColor, t);
  }
  if (Engine::TextLabel* label = onText.Get()) {
    label->color.a = t;
  }
  if (Engine::TextLabel* label = offText.Get()) {
    label->color.a = 1 - t;
  }
}

void ToggleSlider::Update() {
  if (!(isHandleMoving || isHandleAnimating) || !handle) {
    return;
  }
  const float w = SlideWidth();
  if (w > 0) {
    // For a width of 100, x = 25 gives (25 + 50) / 100 = 0.75. The check above avoids a division
    // by zero.
    SetUI((handle->anchoredPosition.x + w * 0.5f) / w);
  }
}

void ToggleSlider::OnPointerDown(Engine::PointerEventData& eventData) {
  isHandleMoving = true;
  UpdateHandlePosition(eventData.position, false);
}

void ToggleSlider::OnDrag(Engine::PointerEventData& eventData) { UpdateHandlePosition(eventData.position, false); }

void ToggleSlider::OnPointerUp(Engine::PointerEventData& eventData) {
  isHandleMoving = false;
  UpdateHandlePosition(eventData.position, true);
}

void ToggleSlider::UpdateHandlePosition(Engine::Vec2 screenPosition, bool dragEnded) {
  if (!handleSlideArea) {
    return;
  }
  const float half = SlideWidth() * 0.5f;
  const float x = std::clamp(handleSlideArea->ScreenToLocal(screenPosition).x, -half, half);
  if (!dragEnded && handleFollowsMouse) {
    if (handle) {
      handle->anchoredPosition = {x, 0};
    }
    return;
  }
  // The exact middle counts as off.
  const bool side = x > 0;
  // Without handleFollowsMouse this is reached on press and during drags too, so the comparison
  // keeps a held pointer from notifying again and again.
  if (side != isOn) {
    SetToggle(side, true);
  }
}

}  // namespace Tovrek
