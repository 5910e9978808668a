#include "ui/ProgressBar.h"

#include "engine/SceneObject.h"
#include "engine/UINode.h"
#include "ui/UIAnimation.h"

namespace Tovrek {

float ProgressBar::GetBarWidth(float progress) const {
  const float trackWidth = barFillArea ? barFillArea->GetRect().width : 0;
  return minSize + (trackWidth - minSize) * progress;
}

void ProgressBar::SetProgress(float progress) {
  if (Owner()->ActiveInHierarchy()) {
    StartRoutine(ApplyAtEndOfFrame(progress));
    return;
  }
  setOnUpdate = true;
  setProgress = progress;
}

void ProgressBar::Update() {
  if (setOnUpdate) {
    setOnUpdate = false;
    StartRoutine(ApplyAtEndOfFrame(setProgress));
  }
}

Engine::FrameRoutine ProgressBar::ApplyAtEndOfFrame(float progress) {
  co_await Engine::EndOfFrame{};
  if (Engine::UINode* fill = bar.Get()) {
    fill->sizeDelta.x = GetBarWidth(progress);
  }
}

void ProgressBar::SetProgressAnimated(float fromProgress, float toProgress, float animDuration, float startDelay) {
  Engine::UINode* fill = bar.Get();
  if (fill == nullptr) {
    return;
  }
  UIAnimation::DestroyAllAnimations(fill->Owner());
  const float startWidth = GetBarWidth(fromProgress);
  const float endWidth = GetBarWidth(toProgress);
  fill->sizeDelta.x = startWidth;
  UIAnimation* tween = UIAnimation::Width(*fill, startWidth, endWidth, animDuration);
  tween->startDelay = startDelay;
  tween->Play();
}

}  // namespace Tovrek
