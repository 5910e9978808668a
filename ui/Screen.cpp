#include "ui/Screen.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/UINode.h"
#include "engine/ui/FadeGroup.h"
#include "ui/IMobileAdsManager.h"

namespace Tovrek {

void Screen::Show(bool back, bool immediate) {
  Transition(showTransition, back, immediate, true);
  IMobileAdsManager& ads = IMobileAdsManager::Current();
  if (ads.IsInitialized()) {
    SetBannerVisibility();
  } else if (bannerToken == 0) {
    Engine::Handle<Screen> self(this);
    bannerToken = ads.OnInitialized().Add([self] {
      if (Screen* screen = self.Get()) {
        screen->OnAdManagerInitialized();
      }
    });
  }
  OnShowing();
}

void Screen::Hide(bool back, bool immediate) {
  Transition(hideTransition, back, immediate, false);
  if (!IMobileAdsManager::Current().IsInitialized()) {
    StopWaitingForAds();
  }
  OnHiding();
}

void Screen::OnDestroy() {
  StopWaitingForAds();
  AdjustUINodeForSafeArea::OnDestroy();
}

void Screen::StopWaitingForAds() {
  if (bannerToken != 0) {
    IMobileAdsManager::Current().OnInitialized().Remove(bannerToken);
    bannerToken = 0;
  }
}

void Screen::OnAdManagerInitialized() {
  StopWaitingForAds();
  SetBannerVisibility();
}

void Screen::SetBannerVisibility() {
  IMobileAdsManager& ads = IMobileAdsManager::Current();
  if (!ads.AreBannerAdsEnabled()) {
    return;
  }
  if (adjustForBannerAd) {
    ads.ShowBannerAd();
  } else {
    ads.HideBannerAd();
  }
}

void Screen::SetVisibility(bool isVisible) {
  Engine::FadeGroup* group = CG();
  group->alpha = isVisible ? 1.0f : 0.0f;
  group->interactable = isVisible;
  group->blocksInput = isVisible;
}

void Screen::SetLeaving() {
  Engine::FadeGroup* group = CG();
  group->alpha = 1;
  group->interactable = false;
  group->blocksInput = false;
}

void Screen::Transition(TransitionInfo& transitionInfo, bool back, bool immediate, bool show) {
  if (transitionInfo.animate) {
    // Coming or going, the screen is seen while it moves; only the one coming takes input. A tap
    // on a screen that is on its way out would act on a place the player has already left.
    if (show) {
      SetVisibility(true);
    } else {
      SetLeaving();
    }
    const float duration = immediate ? 0.0f : transitionInfo.animationDuration;
    if (transitionInfo.animationType == TransitionInfo::Type::Swipe) {
      StartSwipeAnimation(transitionInfo, show, back, duration);
    } else {
      StartFadeAnimation(transitionInfo, show, duration);
    }
    if (immediate && !show) {
      SetVisibility(false);
    }
  } else {
    SetVisibility(show);
  }
  transitionInfo.onTransition.Invoke();
}

void Screen::FinishTween(UIAnimation& tween, const TransitionInfo& transitionInfo, bool show) {
  tween.style = transitionInfo.animationStyle;
  tween.animationCurve = transitionInfo.animationCurve;
  tween.startOnFirstFrame = true;
  // Replaced, not added to: a screen switched again mid-transition must not run the handler of
  // the transition it interrupted.
  if (show) {
    tween.OnAnimationFinished().Set(nullptr);
  } else {
    Engine::Handle<Screen> self(this);
    tween.OnAnimationFinished().Set([self](Engine::SceneObject*) {
      if (Screen* screen = self.Get()) {
        screen->SetVisibility(false);
      }
    });
  }
  tween.Play();
}

void Screen::StartFadeAnimation(const TransitionInfo& transitionInfo, bool show, float duration) {
  UIAnimation* tween = UIAnimation::Alpha(*CG(), show ? 0.0f : 1.0f, show ? 1.0f : 0.0f, duration);
  FinishTween(*tween, transitionInfo, show);
}

void Screen::StartSwipeAnimation(const TransitionInfo& transitionInfo, bool show, bool back, float duration) {
  // A screen narrower than the area it moves in (a column in a wide window) still comes from and
  // goes to out of sight.
  const Engine::SceneObject* parent = Owner()->Parent();
  const float width = std::max(RectT()->GetRect().width, parent != nullptr ? parent->Node().GetRect().width : 0.0f);
  float from = 0;
  float to = 0;
  if (show) {
    from = back ? -width : width;  // comes in from the left going back, from the right going on
  } else {
    to = back ? width : -width;  // leaves to the right going back, to the left going on
  }
  UIAnimation* tween = UIAnimation::PositionX(*RectT(), from, to, duration);
  FinishTween(*tween, transitionInfo, show);
}

}  // namespace Tovrek
