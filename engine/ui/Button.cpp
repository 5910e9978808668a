#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/FadeGroup.h"

namespace Tovrek::Engine {
namespace {

float MoveTowards(float from, float to, float maxStep) {
  return from < to ? std::min(to, from + maxStep) : std::max(to, from - maxStep);
}

Color MoveTowards(const Color& from, const Color& to, float maxStep) {
  return {MoveTowards(from.r, to.r, maxStep), MoveTowards(from.g, to.g, maxStep), MoveTowards(from.b, to.b, maxStep),
          MoveTowards(from.a, to.a, maxStep)};
}

}  // namespace

bool Button::IsInteractable() const {
  return interactable && Owner() != nullptr && FadeGroup::InteractableAt(*Owner());
}

void Button::OnPointerDown(PointerEventData& eventData) {
  if (pressed || !IsInteractable()) {
    return;  // one finger at a time presses a button
  }
  if (pressAmount == 0) {
    restScale = Node().localScale;
  }
  pressed = true;
  pressPointerId = eventData.pointerId;
  ApplyVisuals(0);
}

void Button::OnPointerUp(PointerEventData& eventData) {
  if (pressed && eventData.pointerId == pressPointerId) {
    pressed = false;
  }
}

void Button::OnPointerClick(PointerEventData& /*eventData*/) {
  if (IsInteractable()) {
    onClick.Invoke();
  }
}

void Button::Update() {
  if (pressed && !IsInteractable()) {
    pressed = false;  // switched off under the finger: the press is void
  }
  const float duration = transitionDuration;
  const float step = duration > 0 ? Time::UnscaledDeltaTime() / duration : 1;
  ApplyVisuals(step);
}

void Button::OnDisable() {
  pressed = false;
  ApplyVisuals(1);
}

Graphic* Button::TargetGraphic() {
  if (!targetGraphic && Owner() != nullptr) {
    targetGraphic = Owner()->GetComponent<Graphic>();
  }
  return targetGraphic.Get();
}

// `step` is the fraction of the transition made this frame; 1 jumps to the end.
void Button::ApplyVisuals(float step) {
  const Color target = !IsInteractable() ? disabledTint : (pressed ? pressedTint : normalTint);
  if (Graphic* graphic = TargetGraphic()) {
    // A press shows at once; the way back fades.
    const bool jump = step >= 1 || (pressed && target == pressedTint);
    graphic->stateTint = jump ? target : MoveTowards(graphic->stateTint, target, step);
  }
  const float goal = pressed ? 1.0f : 0.0f;
  if (pressAmount != goal) {
    SetPressAmount(MoveTowards(pressAmount, goal, std::max(step, 0.0f)));
  }
}

void Button::SetPressAmount(float amount) {
  pressAmount = amount;
  if (pressedScale == 1) {
    return;
  }
  // Ease out: the button gives way quickly and settles softly.
  const float eased = 1 - (1 - amount) * (1 - amount);
  const float factor = Lerp(1, pressedScale, eased);
  Node().localScale = restScale * factor;
}

}  // namespace Tovrek::Engine
