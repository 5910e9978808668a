/*
 * Drives one property of a scene object from a start to an end value over time. Play finds the
 * target component, checks it, may read the start value from it, and starts the clock. Update then
 * advances the clock and writes the eased value; at the end of a pass it either plays again or,
 * for a tween without a loop, destroys itself if asked and notifies. The factories set up a live
 * tween or add one and return it unplayed, so callers adjust style and handlers before calling
 * Play. Lookups by id or type share ForEachAnimation.
 */
#include "ui/UIAnimation.h"

#include <algorithm>
#include <utility>

#include "engine/FrameRoutine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/UINode.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLabel.h"
#include "services/Utilities.h"

namespace Tovrek {

using Engine::SceneObject;

// Used for the log text in Check; "Unknown" covers a number outside the enum.
const char* UIAnimation::TypeName(Type type) {
  switch (type) {
    case Type::PositionX:
      return "PositionX";
    case Type::PositionY:
      return "PositionY";
    case Type::ScaleX:
      return "ScaleX";
    case Type::ScaleY:
      return "ScaleY";
    case Type::RotationZ:
      return "RotationZ";
    case Type::Width:
      return "Width";
    case Type::Height:
      return "Height";
    case Type::Color:
      return "Color";
    case Type::Alpha:
      return "Alpha";
  }
  return "Unknown";
}

void UIAnimation::Start() {
  if (playOnStart) {
    Play();
  }
}

// Also restarts a tween that is already running. The order matters: Init fills the handles, Check
// proves them set, and only then may SetFromValue and UpdateAnimation dereference them.
void UIAnimation::Play() {
  Init();
  if (!Check()) {
    return;
  }
  if (useCurrentFrom) {
    SetFromValue();
  }
  // Shows the start value at once; otherwise the property keeps its old value through any delay
  // until the first Update. With a duration of 0 this already writes the end value, since GetLerpT
  // returns 1.
  if (startOnFirstFrame) {
    UpdateAnimation(0);
  }
  // isPlaying is left for the routine to set. Loops come back through Play, so the delay is waited
  // out before each pass, not just the first.
  if (startDelay > 0) {
    StartRoutine(PlayAfterDelay(startDelay));
    return;
  }
  isPlaying = true;
  elapsedTime = 0;
}

// Starts only the clock: a start value taken from the property was read when Play was called, not
// when the delay ends.
Engine::FrameRoutine UIAnimation::PlayAfterDelay(float delay) {
  co_await Engine::WaitForSeconds{delay};
  isPlaying = true;
  elapsedTime = 0;
}

void UIAnimation::Update() {
  if (!isPlaying || isDestroyed) {
    return;
  }
  elapsedTime += Engine::Time::DeltaTime();
  // Written before the end test so that the last step lands on the end of the curve: with a
  // duration of 0.5 and 0.52 elapsed, GetLerpT gives 1. A loop drops the extra 0.02, because Play
  // resets the clock.
  UpdateAnimation(elapsedTime);
  if (elapsedTime < duration) {
    return;
  }
  // Cleared before the handlers run, so a handler that calls Play on a tween that stays alive is
  // not undone. Looping tweens return below and never reach the handlers.
  isPlaying = false;
  if (loopType != LoopType::None) {
    if (loopType == LoopType::Reverse) {
      // Later passes alternate between the two ends, so the live value must not be read again.
      useCurrentFrom = false;
      // A pass from 0 to 1 is followed by one from 1 to 0. Both pairs are swapped whatever the
      // type, as SetValue writes from just one of them.
      std::swap(fromValue, toValue);
      std::swap(fromColor, toColor);
    }
    Play();
    return;
  }
  if (destroyOnFinish) {
    // Marked before the handlers run, so a handler asking for a tween of this type on this
    // object gets a fresh one instead of this finished one.
    isDestroyed = true;
    DestroyAnimation();
  }
  // Can still run after DestroyAnimation, because the component is freed only at the end of the
  // frame.
  if (!onAnimationFinished.Empty()) {
    onAnimationFinished.Invoke(Owner());
  }
}

// Looks the target up afresh on each Play. Scale and rotation need no handle: SetFromValue and
// SetValue reach the owner's node directly.
void UIAnimation::Init() {
  switch (type) {
    case Type::PositionX:
    case Type::PositionY:
    case Type::Width:
    case Type::Height:
      rectT = &Owner()->Node();
      break;
    case Type::Color:
      graphic = Owner()->GetComponent<Engine::Graphic>();
      break;
    case Type::Alpha:
      fadeGroup = Owner()->GetComponent<Engine::FadeGroup>();
      break;
    default:
      break;
  }
}

// On failure Play returns before it writes a value or starts the clock. Scale and rotation have
// nothing to look up and pass.
bool UIAnimation::Check() {
  const char* missing = nullptr;
  switch (type) {
    case Type::PositionX:
    case Type::PositionY:
    case Type::Width:
    case Type::Height:
      missing = rectT ? nullptr : "UI node";
      break;
    case Type::Color:
      missing = graphic ? nullptr : "graphic";
      break;
    case Type::Alpha:
      missing = fadeGroup ? nullptr : "fade group";
      break;
    default:
      break;
  }
  if (missing == nullptr) {
    return true;
  }
  Engine::Log::Error(std::string("[UIAnimation] Cannot play ") + TypeName(type) + " animation on scene object " +
                     Owner()->Name() + ": There is no " + missing + " component.");
  return false;
}

void UIAnimation::SetFromValue() {
  Engine::UINode& node = Owner()->Node();
  switch (type) {
    case Type::PositionX:
      fromValue = rectT->anchoredPosition.x;
      break;
    case Type::PositionY:
      fromValue = rectT->anchoredPosition.y;
      break;
    case Type::ScaleX:
      fromValue = node.localScale.x;
      break;
    case Type::ScaleY:
      fromValue = node.localScale.y;
      break;
    case Type::RotationZ:
      fromValue = node.rotationZ;
      break;
    case Type::Width:
      fromValue = rectT->sizeDelta.x;
      break;
    case Type::Height:
      fromValue = rectT->sizeDelta.y;
      break;
    case Type::Color:
      fromColor = graphic->color;
      break;
    case Type::Alpha:
      fromValue = fadeGroup->alpha;
      break;
  }
}

// Progress from 0 to 1: 0.25 s into 0.5 s gives 0.5, and later times stay at 1. A zero duration
// counts as finished, which also avoids the division.
float UIAnimation::GetLerpT(float time) const { return duration == 0 ? 1.0f : std::min(time, duration) / duration; }

float UIAnimation::Ease(float p) const {
  switch (style) {
    case Style::Linear:
      return p;
    case Style::EaseIn:
      return Utilities::EaseIn(p);
    case Style::EaseOut:
      return Utilities::EaseOut(p);
    case Style::Custom:
      return animationCurve.Evaluate(p);
  }
  return p;
}

void UIAnimation::UpdateAnimation(float time) { SetValue(Ease(GetLerpT(time))); }

// From 10 to 50, a t of 1.1 gives 10 + 40 * 1.1 = 54, while a colour stops at its end value. Just
// one component is written, so an X and a Y tween can run on the same object together.
void UIAnimation::SetValue(float t) {
  // Scalars follow the curve past their ends on purpose (an overshooting pop); a colour cannot.
  const float value = fromValue + (toValue - fromValue) * t;
  Engine::UINode& node = Owner()->Node();
  switch (type) {
    case Type::PositionX:
      rectT->anchoredPosition.x = value;
      break;
    case Type::PositionY:
      rectT->anchoredPosition.y = value;
      break;
    case Type::ScaleX:
      node.localScale.x = value;
      break;
    case Type::ScaleY:
      node.localScale.y = value;
      break;
    case Type::RotationZ:
      node.rotationZ = value;
      break;
    case Type::Width:
      rectT->sizeDelta.x = value;
      break;
    case Type::Height:
      rectT->sizeDelta.y = value;
      break;
    case Type::Color:
      graphic->color = Engine::Color::Lerp(fromColor, toColor, Engine::Clamp01(t));
      break;
    case Type::Alpha:
      fadeGroup->alpha = value;
      break;
  }
}

// Both callers set isDestroyed first, so that the factories stop handing out this tween within the
// same frame.
void UIAnimation::DestroyAnimation() { Owner()->DestroyComponent(this); }

// --- operations on an object's tweens ---

namespace {
// A null or destroyed target gets no visits. includeGone also lets through components that report
// IsDestroyed(); the tween's own isDestroyed flag is not looked at here.
template <class Visit>
void ForEachAnimation(SceneObject* target, bool includeGone, Visit visit) {
  if (target == nullptr || target->IsDestroyed()) {
    return;
  }
  const auto& components = target->Components();
  // By index: a handler run by Play may add components to the object.
  for (std::size_t i = 0; i < components.size(); ++i) {
    auto* animation = dynamic_cast<UIAnimation*>(components[i].get());
    if (animation != nullptr && (includeGone || !animation->IsDestroyed())) {
      visit(*animation);
    }
  }
}
}  // namespace

void UIAnimation::PlayAllById(SceneObject* target, const std::string& animationId) {
  ForEachAnimation(target, false, [&](UIAnimation& animation) {
    if (animation.id == animationId) {
      animation.Play();
    }
  });
}

void UIAnimation::StopAllById(SceneObject* target, const std::string& animationId) {
  ForEachAnimation(target, false, [&](UIAnimation& animation) {
    if (animation.id == animationId) {
      // Leaves the value where it is and runs no finish handlers. A later Play starts the pass
      // over instead of resuming it.
      animation.isPlaying = false;
    }
  });
}

// Returns the first match and, unlike GetUIAnimation, may return one that is on its way out, so
// callers should look at IsMarkedDestroyed().
UIAnimation* UIAnimation::GetAnimation(SceneObject* target, Type animType) {
  UIAnimation* found = nullptr;
  ForEachAnimation(target, true, [&](UIAnimation& animation) {
    if (found == nullptr && animation.type == animType) {
      found = &animation;
    }
  });
  return found;
}

std::vector<UIAnimation*> UIAnimation::GetAnimationsById(SceneObject* target, const std::string& animationId) {
  std::vector<UIAnimation*> found;
  ForEachAnimation(target, false, [&](UIAnimation& animation) {
    if (animation.id == animationId) {
      found.push_back(&animation);
    }
  });
  return found;
}

void UIAnimation::DestroyAllAnimations(SceneObject* target) {
  ForEachAnimation(target, false, [](UIAnimation& animation) {
    // Ends the tweens where they stand: values are not moved to their end and finish handlers do
    // not run.
    animation.isDestroyed = true;
    animation.isPlaying = false;
    animation.DestroyAnimation();
  });
}

// --- factories ---

UIAnimation* UIAnimation::GetUIAnimation(SceneObject& object, Type type) {
  UIAnimation* found = nullptr;
  // Tests the tween's own flag as well, so a tween that finished earlier in this frame is not
  // reused.
  ForEachAnimation(&object, false, [&](UIAnimation& animation) {
    if (found == nullptr && !animation.isDestroyed && animation.type == type) {
      found = &animation;
    }
  });
  return found;
}

// A reused tween keeps its style, loop type, delay and handlers from before, so a caller must set
// whatever it depends on. If it is still playing, it goes on with the new values and its old
// elapsed time until Play restarts it. An authored tween found here is taken over too and will go
// away when it finishes.
UIAnimation* UIAnimation::CreateUIAnimation(SceneObject& object, Type type, float duration, bool useCurrentFrom) {
  UIAnimation* animation = GetUIAnimation(object, type);
  if (animation == nullptr) {
    animation = object.AddComponent<UIAnimation>();
    animation->type = type;
  }
  animation->duration = duration;
  animation->useCurrentFrom = useCurrentFrom;
  animation->destroyOnFinish = true;
  return animation;
}

UIAnimation* UIAnimation::CreateAnimation(Type type, SceneObject& object, bool useCurrentFrom, float from, float to,
                                          float duration) {
  UIAnimation* animation = CreateUIAnimation(object, type, duration, useCurrentFrom);
  animation->toValue = to;
  // When the start comes from the property, `from` is ignored, so the short forms below pass a
  // filler such as 0.
  if (!useCurrentFrom) {
    animation->fromValue = from;
  }
  return animation;
}

UIAnimation* UIAnimation::CreateColorAnimation(SceneObject& object, bool useCurrentFrom, Engine::Color from,
                                               Engine::Color to, float duration) {
  UIAnimation* animation = CreateUIAnimation(object, Type::Color, duration, useCurrentFrom);
  animation->toColor = to;
  if (!useCurrentFrom) {
    animation->fromColor = from;
  }
  return animation;
}

UIAnimation* UIAnimation::PositionX(Engine::UINode& node, float to, float duration) {
  return CreateAnimation(Type::PositionX, *node.Owner(), true, 0, to, duration);
}
UIAnimation* UIAnimation::PositionX(Engine::UINode& node, float from, float to, float duration) {
  return CreateAnimation(Type::PositionX, *node.Owner(), false, from, to, duration);
}
UIAnimation* UIAnimation::PositionY(Engine::UINode& node, float to, float duration) {
  return CreateAnimation(Type::PositionY, *node.Owner(), true, 0, to, duration);
}
UIAnimation* UIAnimation::PositionY(Engine::UINode& node, float from, float to, float duration) {
  return CreateAnimation(Type::PositionY, *node.Owner(), false, from, to, duration);
}
UIAnimation* UIAnimation::ScaleX(Engine::UINode& node, float to, float duration) {
  return CreateAnimation(Type::ScaleX, *node.Owner(), true, 0, to, duration);
}
UIAnimation* UIAnimation::ScaleX(Engine::UINode& node, float from, float to, float duration) {
  return CreateAnimation(Type::ScaleX, *node.Owner(), false, from, to, duration);
}
UIAnimation* UIAnimation::ScaleY(Engine::UINode& node, float to, float duration) {
  return CreateAnimation(Type::ScaleY, *node.Owner(), true, 0, to, duration);
}
UIAnimation* UIAnimation::ScaleY(Engine::UINode& node, float from, float to, float duration) {
  return CreateAnimation(Type::ScaleY, *node.Owner(), false, from, to, duration);
}
UIAnimation* UIAnimation::RotationZ(Engine::UINode& node, float to, float duration) {
  return CreateAnimation(Type::RotationZ, *node.Owner(), true, 0, to, duration);
}
UIAnimation* UIAnimation::RotationZ(Engine::UINode& node, float from, float to, float duration) {
  return CreateAnimation(Type::RotationZ, *node.Owner(), false, from, to, duration);
}
UIAnimation* UIAnimation::Width(Engine::UINode& node, float to, float duration) {
  return CreateAnimation(Type::Width, *node.Owner(), true, 0, to, duration);
}
UIAnimation* UIAnimation::Width(Engine::UINode& node, float from, float to, float duration) {
  return CreateAnimation(Type::Width, *node.Owner(), false, from, to, duration);
}
UIAnimation* UIAnimation::Height(Engine::UINode& node, float to, float duration) {
  return CreateAnimation(Type::Height, *node.Owner(), true, 0, to, duration);
}
UIAnimation* UIAnimation::Height(Engine::UINode& node, float from, float to, float duration) {
  return CreateAnimation(Type::Height, *node.Owner(), false, from, to, duration);
}
// The group only leads to its object; Init finds the fade group to drive there by component
// lookup.
UIAnimation* UIAnimation::Alpha(Engine::FadeGroup& fadeGroup, float to, float duration) {
  return CreateAnimation(Type::Alpha, *fadeGroup.Owner(), true, 0, to, duration);
}
UIAnimation* UIAnimation::Alpha(Engine::FadeGroup& fadeGroup, float from, float to, float duration) {
  return CreateAnimation(Type::Alpha, *fadeGroup.Owner(), false, from, to, duration);
}
UIAnimation* UIAnimation::Color(Engine::Graphic& graphic, Engine::Color to, float duration) {
  return CreateColorAnimation(*graphic.Owner(), true, Engine::Color::White(), to, duration);
}
UIAnimation* UIAnimation::Color(Engine::Graphic& graphic, Engine::Color from, Engine::Color to, float duration) {
  return CreateColorAnimation(*graphic.Owner(), false, from, to, duration);
}

void UIAnimation::SwapText(Engine::TextLabel& uiText, const std::string& text, float duration) {
  // Taken before the fade so that both halves share the same colour. A duration of 1 gives 0.5 out
  // and 0.5 in.
  const Engine::Color c = uiText.color;
  UIAnimation* fadeOut = Color(uiText, c.WithAlpha(1), c.WithAlpha(0), duration * 0.5f);
  fadeOut->style = Style::EaseOut;
  Engine::Handle<Engine::TextLabel> label(&uiText);
  // The text is captured by value, since the caller's string may be gone by the time the fade
  // ends, and the handle covers a label destroyed meanwhile. The finished fade is already marked
  // destroyed here, so Color() does not pick it up again for the fade-in.
  fadeOut->OnAnimationFinished().Add([label, text, c, duration](SceneObject*) {
    Engine::TextLabel* target = label.Get();
    if (target == nullptr) {
      return;
    }
    target->text = text;
    UIAnimation* fadeIn = Color(*target, c.WithAlpha(0), c.WithAlpha(1), duration * 0.5f);
    fadeIn->style = Style::EaseOut;
    fadeIn->Play();
  });
  fadeOut->Play();
}

}  // namespace Tovrek
