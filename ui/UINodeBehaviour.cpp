/*
 * Plays three attention effects on a UI node as coroutines that start a tween, wait out its
 * duration and then start the next. The public calls pass their coroutine to Launch, which ends a
 * run of the same effect that is still going and records the new id. Each effect has its own id
 * field, so different effects can overlap while a repeated one restarts. A coroutine that reaches
 * its end sets its field back to 0.
 */
#include "ui/UINodeBehaviour.h"

#include <limits>

#include "engine/SceneObject.h"
#include "engine/UINode.h"
#include "engine/ui/FadeGroup.h"
#include "ui/UIAnimation.h"

namespace Tovrek {

namespace {
// Marks an effect field while its routine runs its first steps, so that a routine which ends
// before StartRoutine returns can leave the field cleared.
constexpr Engine::RoutineId Starting = std::numeric_limits<Engine::RoutineId>::max();
}  // namespace

Engine::UINode* UINodeBehaviour::RectT() const { return Owner() != nullptr ? &Owner()->Node() : nullptr; }

Engine::FadeGroup* UINodeBehaviour::CG() {
  // A destroyed group counts as no cache, so the lookup below runs again and refreshes the handle.
  if (Engine::FadeGroup* cached = fadeGroup.Get(); cached != nullptr && !cached->IsDestroyed()) {
    return cached;
  }
  Engine::FadeGroup* found = Owner()->GetComponent<Engine::FadeGroup>();
  if (found == nullptr) {
    found = Owner()->AddComponent<Engine::FadeGroup>();
  }
  fadeGroup = found;
  return found;
}

void UINodeBehaviour::Launch(Engine::RoutineId& field, Engine::FrameRoutine routine) {
  if (field != 0 && field != Starting) {
    StopRoutine(field);
  }
  field = Starting;
  const Engine::RoutineId id = StartRoutine(std::move(routine));
  // A routine that never waits has already zeroed the field here. With shakeAmount 0, StartShake
  // skips its loop and ends inside StartRoutine; storing the id then would leave a finished
  // routine looking active.
  if (field == Starting) {
    field = id;
  }
}

void UINodeBehaviour::Shake(float origX, int shakeAmount, float shakeForce, float shakeAnimDuration) {
  Launch(shakeRoutine, StartShake(origX, shakeAmount, shakeForce, shakeAnimDuration));
}

void UINodeBehaviour::Pulse(Engine::Vec2 origScale, int pulseAmount, float pulseForce, float pulseAnimDuration) {
  Launch(pulseRoutine, StartPulse(origScale, pulseAmount, pulseForce, pulseAnimDuration));
}

void UINodeBehaviour::Twist(int twistAmount, float twistForce, float twistAnimDuration) {
  Launch(twistRoutine, StartTwist(twistAmount, twistForce, twistAnimDuration));
}

void UINodeBehaviour::ShakeLeft(float origX, float animDuration, float shakeForce) {
  // The target is measured from origX, not from the current x, so repeated steps cannot drift.
  UIAnimation::PositionX(*RectT(), origX - shakeForce, animDuration)->Play();
}

void UINodeBehaviour::ShakeRight(float origX, float animDuration, float shakeForce) {
  UIAnimation::PositionX(*RectT(), origX + shakeForce, animDuration)->Play();
}

Engine::FrameRoutine UINodeBehaviour::StartShake(float origX, int shakeAmount, float shakeForce,
                                                 float shakeAnimDuration) {
  // With origX 100, shakeForce 10 and shakeAmount 3, x goes to 90, 110, 90, and the tween after
  // the loop brings it back to 100.
  for (int i = 0; i < shakeAmount; ++i) {
    if (i % 2 == 0) {
      ShakeLeft(origX, shakeAnimDuration, shakeForce);
    } else {
      ShakeRight(origX, shakeAnimDuration, shakeForce);
    }
    co_await Engine::WaitForSeconds{shakeAnimDuration};
  }
  UIAnimation::PositionX(*RectT(), origX, shakeAnimDuration)->Play();
  shakeRoutine = 0;
}

Engine::FrameRoutine UINodeBehaviour::StartPulse(Engine::Vec2 origScale, int pulseAmount, float pulseForce,
                                                 float pulseAnimDuration) {
  // Growing and shrinking take half the duration each. pulseForce is a factor: 1.2 turns a scale
  // of 1 into 1.2 and back.
  const float half = pulseAnimDuration * 0.5f;
  for (int i = 0; i < pulseAmount; ++i) {
    UIAnimation::ScaleX(*RectT(), origScale.x * pulseForce, half)->Play();
    UIAnimation::ScaleY(*RectT(), origScale.y * pulseForce, half)->Play();
    co_await Engine::WaitForSeconds{half};
    UIAnimation::ScaleX(*RectT(), origScale.x, half)->Play();
    UIAnimation::ScaleY(*RectT(), origScale.y, half)->Play();
    co_await Engine::WaitForSeconds{half};
  }
  pulseRoutine = 0;
}

Engine::FrameRoutine UINodeBehaviour::StartTwist(int twistAmount, float twistForce, float twistAnimDuration) {
  UIAnimation::RotationZ(*RectT(), 0, -twistForce, twistAnimDuration)->Play();
  co_await Engine::WaitForSeconds{twistAnimDuration};
  // Without any swing the node still stands at -F, so the way back starts from there.
  float last = -twistForce;
  // With twistForce 15 and twistAmount 2, the angles run 0 to -15, -15 to 15, 15 to -15, then -15
  // to 0. Each tween must start where the previous one ended, or the node would jump.
  for (int i = 0; i < twistAmount; ++i) {
    const float from = i % 2 == 0 ? -twistForce : twistForce;
    last = -from;
    UIAnimation::RotationZ(*RectT(), from, last, twistAnimDuration)->Play();
    co_await Engine::WaitForSeconds{twistAnimDuration};
  }
  UIAnimation::RotationZ(*RectT(), last, 0, twistAnimDuration)->Play();
  twistRoutine = 0;
}

}  // namespace Tovrek
