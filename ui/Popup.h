#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/EasingCurve.h"
#include "engine/Handle.h"
#include "ui/UINodeBehaviour.h"

namespace Tovrek::Engine {
class UINode;
}

namespace Tovrek {

// A dialog over the current screen: it fades or zooms in, fades out, and tells whoever opened it
// how it was closed. The game's popups derive from it and fill themselves in OnShowing.
class Popup : public Engine::ComponentOf<Popup, UINodeBehaviour> {
public:
  enum class AnimType { Fade = 0, Zoom = 1 };
  enum class State { Shown = 0, Hidden = 1, Showing = 2, Hidding = 3 };
  // Loosely typed values whose positions are fixed per popup.
  using Values = std::vector<std::any>;
  using PopupClosed = std::function<void(bool cancelled, const Values& outData)>;

  bool canAndroidBackClosePopup = false;
  float animDuration = 0;
  AnimType animType = AnimType::Fade;
  Engine::EasingCurve animCurve;
  Engine::Handle<Engine::UINode> animContainer;  // the panel the zoom scales

  bool CanAndroidBackClosePopup() const { return canAndroidBackClosePopup; }
  State CurrentState() const { return state; }

  virtual void Initialize();

  void Show() { Show({}, nullptr); }
  // False, with nothing changed, unless the popup is fully hidden.
  bool Show(const Values& inData, PopupClosed closedCallback);
  void Hide(bool cancelled) { Hide(cancelled, {}); }
  void Hide(bool cancelled, const Values& outData);
  // What a popup's buttons are bound to: closes with the action as the only output value.
  void HideWithAction(const std::string& action) { Hide(false, Values{std::any(action)}); }

protected:
  virtual void OnShowing(const Values& inData);
  // Subclasses that override it call this one, which takes the popup off the open list.
  virtual void OnHiding(bool cancelled);

private:
  void DoFadeAnim();
  void DoZoomAnim();

  State state = State::Hidden;
  PopupClosed callback;
};

}  // namespace Tovrek
