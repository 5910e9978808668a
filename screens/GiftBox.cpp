/*
 * Runs the gift's opening as one frame routine and puts back what it changed. PlayOpenAnimation
 * goes through flight, wait, lid, contents and base in that order. A tap travels from
 * GiftTapCatcher through RequestOpen into a flag that the waiting stage polls. ResetUI clears the
 * flags and tweens but does not stop the routine, so the caller stops it first, as
 * LevelCompletePopup does.
 */
#include "screens/GiftBox.h"

#include <cmath>

#include "engine/Time.h"
#include "engine/UINode.h"
#include "ui/UIAnimation.h"

namespace Tovrek::Tessary {

using Engine::Handle;
using Engine::NextFrame;
using Engine::WaitForSeconds;

namespace {
// A tween that no longer exists counts as finished, so a wait on it ends instead of looping for
// ever.
bool Playing(const Handle<UIAnimation>& tween) { return tween.Get() != nullptr && tween->IsPlaying(); }

// Deactivates the part once its fade has ended, so it cannot be seen or hit while invisible.
void DeactivateWhenFinished(UIAnimation& tween) {
  tween.OnAnimationFinished().Add([](Engine::SceneObject* object) {
    if (object != nullptr) {
      object->SetActive(false);
    }
  });
}
}  // namespace

void GiftBox::Awake() {
  UINodeBehaviour::Awake();
  originalParent = Owner()->Parent();
  originalScale = Node().localScale;
  originalPosition = Node().anchoredPosition;
}

Engine::FrameRoutine GiftBox::PlayOpenAnimation() {
  isOpening = true;
  if (Engine::FadeGroup* contents = giftContainer.Get()) {
    contents->Owner()->SetActive(false);
  }
  Engine::UINode& node = Node();
  // All four run for FlightDuration, so waiting for the last one below covers the others. Position
  // 0, 0 is relative to the parent, which the popup has by then switched to its overlay.
  UIAnimation* tweens[] = {UIAnimation::PositionX(node, 0, FlightDuration),
                           UIAnimation::PositionY(node, 0, FlightDuration),
                           UIAnimation::ScaleX(node, 1, FlightDuration), UIAnimation::ScaleY(node, 1, FlightDuration)};
  for (UIAnimation* tween : tweens) {
    tween->style = UIAnimation::Style::Custom;
    tween->animationCurve = animCurve;
    tween->Play();
  }
  const Handle<UIAnimation> flight(tweens[3]);
  while (Playing(flight)) {
    co_await NextFrame{};
  }
  // It waits to be opened: the player's own tap is the moment the coins come out.
  isWaitingForTap = true;
  // An accepted request stays set after the box has opened; left standing, it would end the next
  // wait at once.
  openRequested = false;
  float waited = 0;
  while (!openRequested && waited < AutoOpenDelay) {
    // The sine starts at 0, so the rocking begins from upright without a jump. At 7 radians a
    // second a full swing takes about 0.9 seconds.
    Node().rotationZ = RockDegrees * std::sin(waited * RockSpeed);
    co_await NextFrame{};
    waited += Engine::Time::DeltaTime();
  }
  isWaitingForTap = false;
  Node().rotationZ = 0;

  if (Engine::FadeGroup* lid = giftTop.Get()) {
    UIAnimation* rise = UIAnimation::PositionY(lid->Owner()->Node(), LidRise, PartDuration);
    rise->style = UIAnimation::Style::EaseOut;
    UIAnimation* fade = UIAnimation::Alpha(*lid, 0, PartDuration);
    fade->style = UIAnimation::Style::EaseOut;
    DeactivateWhenFinished(*fade);
    rise->Play();
    fade->Play();
    const Handle<UIAnimation> lidFade(fade);
    while (Playing(lidFade)) {
      co_await NextFrame{};
    }
  }

  if (Engine::FadeGroup* contents = giftContainer.Get()) {
    contents->Owner()->SetActive(true);
    UIAnimation* rise = UIAnimation::PositionY(contents->Owner()->Node(), ContentsRise, PartDuration);
    rise->style = UIAnimation::Style::EaseOut;
    UIAnimation* fade = UIAnimation::Alpha(*contents, 0, 1, PartDuration);
    fade->style = UIAnimation::Style::EaseOut;
    fade->startOnFirstFrame = true;
    rise->Play();
    fade->Play();
  }
  // Raised even without a contents part, because the popup relies on it to release the held-back
  // coins.
  onContentsRevealed.Invoke();
  // The base starts to fade 0.15 seconds after the contents start to rise and ends at about 0.65,
  // so isOpening outlasts the rise of 0.5.
  co_await WaitForSeconds{BaseFadeDelay};

  if (Engine::FadeGroup* base = giftBase.Get()) {
    UIAnimation* fade = UIAnimation::Alpha(*base, 0, PartDuration);
    fade->style = UIAnimation::Style::EaseOut;
    DeactivateWhenFinished(*fade);
    fade->Play();
    const Handle<UIAnimation> baseFade(fade);
    while (Playing(baseFade)) {
      co_await NextFrame{};
    }
  }
  isOpening = false;
}

void GiftBox::RequestOpen() {
  if (isWaitingForTap) {
    openRequested = true;
  }
}

void GiftTapCatcher::OnPointerDown(Engine::PointerEventData& /*eventData*/) {
  if (GiftBox* box = giftBox.Get()) {
    box->RequestOpen();
  }
}

void GiftBox::ResetUI() {
  isOpening = false;
  isWaitingForTap = false;
  openRequested = false;
  Node().rotationZ = 0;
  // Tweens go first: one still running would write over the values restored below.
  for (const auto* part : {&giftBase, &giftContainer, &giftTop}) {
    if (Engine::FadeGroup* group = part->Get()) {
      UIAnimation::DestroyAllAnimations(group->Owner());
    }
  }
  UIAnimation::DestroyAllAnimations(Owner());
  // The recorded scale and position belong to the original parent, so the box returns there before
  // they are set.
  if (Engine::SceneObject* parent = originalParent.Get(); parent != nullptr && Owner()->Parent() != parent) {
    Owner()->SetParent(parent, true);
  }
  Node().localScale = originalScale;
  Node().anchoredPosition = originalPosition;
  if (auto* group = Owner()->GetComponent<Engine::FadeGroup>()) {
    group->alpha = 1;  // a fade back in that was cut short
  }
  if (Engine::FadeGroup* contents = giftContainer.Get()) {
    contents->Owner()->SetActive(false);
    contents->alpha = 1;
    contents->Owner()->Node().anchoredPosition = {0, 0};
  }
  if (Engine::FadeGroup* base = giftBase.Get()) {
    base->Owner()->SetActive(true);
    base->alpha = 1;
  }
  if (Engine::FadeGroup* lid = giftTop.Get()) {
    lid->Owner()->SetActive(true);
    lid->alpha = 1;
    lid->Owner()->Node().anchoredPosition = {0, 0};
  }
}

}  // namespace Tovrek::Tessary
