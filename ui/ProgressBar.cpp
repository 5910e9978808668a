/*
 * Sizes a bar's fill, either once at the end of a frame or through a width tween. A new request
 * first cancels what is still pending, so the two paths do not fight over the width. A request
 * made while the bar is inactive waits until Update runs. Update also counts down the tween's time
 * and decides when the fill is drawn.
 */
#include "ui/ProgressBar.h"

#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/UINode.h"
#include "engine/ui/Graphic.h"
#include "ui/UIAnimation.h"

namespace Tovrek {

float ProgressBar::GetBarWidth(float progress) const {
  const float trackWidth = barFillArea ? barFillArea->GetRect().width : 0;
  // With minSize 60 and a track 300 wide, progress 0.5 gives 60 + 240 * 0.5 = 180.
  return minSize + (trackWidth - minSize) * progress;
}

void ProgressBar::ShowFill(bool shown) {
  if (Engine::UINode* fill = bar.Get()) {
    for (Engine::Graphic* graphic : fill->Owner()->GetComponents<Engine::Graphic>()) {
      graphic->SetEnabled(shown);
    }
  }
}

bool ProgressBar::IsFillShown() const {
  const Engine::UINode* fill = bar.Get();
  if (fill == nullptr) {
    return false;
  }
  for (const Engine::Graphic* graphic : fill->Owner()->GetComponents<Engine::Graphic>()) {
    if (graphic->Enabled()) {
      return true;
    }
  }
  return false;
}

void ProgressBar::CancelPending() {
  setOnUpdate = false;
  if (applyRoutine != 0) {
    StopRoutine(applyRoutine);
    applyRoutine = 0;
  }
  if (Engine::UINode* fill = bar.Get()) {
    UIAnimation::DestroyAllAnimations(fill->Owner());
  }
  animation = nullptr;
}

void ProgressBar::SetProgress(float progress) {
  CancelPending();
  if (Owner()->ActiveInHierarchy()) {
    applyRoutine = StartRoutine(ApplyAtEndOfFrame(progress));
    return;
  }
  setOnUpdate = true;
  setProgress = progress;
}

void ProgressBar::Update() {
  if (setOnUpdate) {
    setOnUpdate = false;
    applyRoutine = StartRoutine(ApplyAtEndOfFrame(setProgress));
  }
  if (!animation) {
    return;
  }
  // The tween plays only once its delay is over, so the time left is kept here.
  animTimeLeft -= Engine::Time::DeltaTime();
  const Engine::UINode* fill = bar.Get();
  if (fill == nullptr || animTimeLeft <= 0 || animation->IsMarkedDestroyed()) {
    // The end value decides, not the width: a tween down to 0 still ends minSize wide, and must be
    // hidden.
    ShowFill(animTo > 0);
    animation = nullptr;
    return;
  }
  // An empty bar stays empty through the delay; its fill appears as it starts to grow.
  ShowFill(animFrom > 0 || std::fabs(fill->sizeDelta.x - GetBarWidth(animFrom)) > 0.5f);
}

Engine::FrameRoutine ProgressBar::ApplyAtEndOfFrame(float progress) {
  co_await Engine::EndOfFrame{};
  // The routine is past its wait, so CancelPending no longer has anything to stop.
  applyRoutine = 0;
  if (Engine::UINode* fill = bar.Get()) {
    fill->sizeDelta.x = GetBarWidth(progress);
  }
  ShowFill(progress > 0);
}

void ProgressBar::SetProgressAnimated(float fromProgress, float toProgress, float animDuration, float startDelay) {
  Engine::UINode* fill = bar.Get();
  if (fill == nullptr) {
    return;
  }
  CancelPending();
  const float startWidth = GetBarWidth(fromProgress);
  const float endWidth = GetBarWidth(toProgress);
  // Set by hand, since the tween does not play until its delay is over.
  fill->sizeDelta.x = startWidth;
  ShowFill(fromProgress > 0);
  UIAnimation* tween = UIAnimation::Width(*fill, startWidth, endWidth, animDuration);
  tween->startDelay = startDelay;
  tween->Play();
  animation = tween;
  animFrom = fromProgress;
  animTo = toProgress;
  // A delay of 0.5 and a duration of 1 keep Update watching for 1.5 seconds.
  animTimeLeft = startDelay + animDuration;
}

}  // namespace Tovrek
