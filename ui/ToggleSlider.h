#pragma once

#include "engine/Action.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/PointerHandlers.h"
#include "ui/UINodeBehaviour.h"

namespace Tovrek::Engine {
class Graphic;
class TextLabel;
class UINode;
}  // namespace Tovrek::Engine

namespace Tovrek {

// An on/off switch: a knob that slides in a track, tinted between two colours, with an "on" and
// an "off" label that cross-fade. Taps and drags on the switch and code (SetToggle) drive it.
class ToggleSlider : public Engine::ComponentOf<ToggleSlider, UINodeBehaviour>,
                     public Engine::IPointerDownHandler,
                     public Engine::IDragHandler,
                     public Engine::IPointerUpHandler {
public:
  bool defaultIsOn = true;
  Engine::Handle<Engine::UINode> handle;
  // The knob's x runs from -w/2 (off) to +w/2 (on), w being this node's width.
  Engine::Handle<Engine::UINode> handleSlideArea;
  float handleAnimSpeed = 0;  // seconds of the knob's slide; 0 or less snaps
  bool handleFollowsMouse = false;
  Engine::Handle<Engine::Graphic> handleColorGraphic;
  Engine::Color handleOnColor = Engine::Color::White();
  Engine::Color handleOffColor = Engine::Color::White();
  Engine::Handle<Engine::TextLabel> onText;
  Engine::Handle<Engine::TextLabel> offText;

  bool IsOn() const { return isOn; }
  // Only the value: no visual change and no notification.
  void SetIsOn(bool value) { isOn = value; }
  Engine::Action<bool>& OnValueChanged() { return onValueChanged; }

  // Notifies OnValueChanged on every call, also when the value stays the same.
  void SetToggle(bool on, bool animate);
  void Toggle() { SetToggle(!isOn, true); }

  void Start() override;
  void Update() override;
  void OnPointerDown(Engine::PointerEventData& eventData) override;
  void OnDrag(Engine::PointerEventData& eventData) override;
  void OnPointerUp(Engine::PointerEventData& eventData) override;

  bool IsHandleMoving() const { return isHandleMoving; }
  bool IsHandleAnimating() const { return isHandleAnimating; }

private:
  float SlideWidth() const;
  void UpdateHandlePosition(Engine::Vec2 screenPosition, bool dragEnded);
  void SetUI(float t);

  bool isOn = false;
  bool isHandleMoving = false;
  bool isHandleAnimating = false;
  Engine::Action<bool> onValueChanged;
};

}  // namespace Tovrek
