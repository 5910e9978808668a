#pragma once

#include "engine/Action.h"
#include "engine/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace Tovrek::Engine {

// A tappable control: onClick runs when a press that began on the button ends on it without
// turning into a drag. While held the target graphic takes the pressed tint and the button
// shrinks a little; while not interactable (its own switch, or a fade group above it) it shows
// the disabled tint and ignores presses.
class Button : public ComponentOf<Button>,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
  bool interactable = true;
  // The graphic that is tinted; the first graphic on the button's own object when unset.
  Handle<Graphic> targetGraphic;
  Color normalTint = Color::White();
  Color pressedTint{0.78f, 0.78f, 0.78f, 1};
  Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale = 0.96f;        // 1 switches the press animation off
  float transitionDuration = 0.08f;  // seconds (unscaled) for the tint and scale to follow
  Action<> onClick;

  // The button's own switch and every fade group above it.
  bool IsInteractable() const;
  bool IsPressed() const { return pressed; }
  void SetInteractable(bool value) { interactable = value; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;

  void Update() override;
  void OnDisable() override;

private:
  Graphic* TargetGraphic();
  void ApplyVisuals(float step);
  void SetPressAmount(float amount);

  bool pressed = false;
  int pressPointerId = 0;
  float pressAmount = 0;  // 0 at rest … 1 fully pressed
  Vec2 restScale{1, 1};   // the node's scale when the press began, given back when it ends
};

}  // namespace Tovrek::Engine
