#pragma once

#include <string>

#include "engine/Action.h"
#include "engine/EasingCurve.h"
#include "ui/AdjustUINodeForSafeArea.h"
#include "ui/UIAnimation.h"

namespace Tovrek {

// One full-size screen of the game. It plays its show and hide transitions, takes input only
// while it is visible, and tells the ads manager whether the banner belongs on it. The game's
// screens derive from it.
class Screen : public Engine::ComponentOf<Screen, AdjustUINodeForSafeArea> {
public:
  // Raised on every show and hide, the immediate ones included.
  using OnTransitionEvent = Engine::Action<>;

  struct TransitionInfo {
    enum class Type { Fade = 0, Swipe = 1 };

    bool animate = false;  // off: the screen switches on or off at once
    Type animationType = Type::Fade;
    float animationDuration = 0;
    UIAnimation::Style animationStyle = UIAnimation::Style::Linear;
    Engine::EasingCurve animationCurve;
    OnTransitionEvent onTransition;
  };

  std::string id;
  TransitionInfo showTransition;
  TransitionInfo hideTransition;

  const std::string& Id() const { return id; }

  virtual void Initialize() {}
  virtual void Show(bool back, bool immediate);
  virtual void Hide(bool back, bool immediate);
  virtual void OnShowing() {}
  virtual void OnHiding() {}

  // Fully visible and taking input, or transparent and letting every pointer through.
  void SetVisibility(bool isVisible);
  void SetBannerVisibility();
  // Still fully visible (its hide transition has begun), but every pointer goes through it.
  void SetLeaving();

  void OnDestroy() override;

private:
  void Transition(TransitionInfo& transitionInfo, bool back, bool immediate, bool show);
  void StartFadeAnimation(const TransitionInfo& transitionInfo, bool show, float duration);
  void StartSwipeAnimation(const TransitionInfo& transitionInfo, bool show, bool back, float duration);
  void FinishTween(UIAnimation& tween, const TransitionInfo& transitionInfo, bool show);
  void OnAdManagerInitialized();
  void StopWaitingForAds();

  Engine::Action<>::Token bannerToken = 0;
};

}  // namespace Tovrek
