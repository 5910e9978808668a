#pragma once

#include "engine/Action.h"
#include "engine/Component.h"
#include "engine/EasingCurve.h"
#include "engine/FrameRoutine.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/PointerHandlers.h"
#include "ui/UINodeBehaviour.h"

namespace Tovrek::Tessary {

// The gift of the level complete popup: a box that flies to the middle of the screen and waits
// there, rocking, for the player to tap it open (it opens by itself after AutoOpenDelay); then it
// loses its lid, lets its contents (the coin amount) rise out and fades away. ResetUI puts it
// back exactly as authored, so every celebration starts from the same look.
class GiftBox : public Engine::ComponentOf<GiftBox, UINodeBehaviour> {
public:
  static constexpr float FlightDuration = 1.0f;
  static constexpr float PartDuration = 0.5f;
  static constexpr float AutoOpenDelay = 3.0f;
  static constexpr float RockDegrees = 4;
  static constexpr float RockSpeed = 7;  // radians a second
  static constexpr float BaseFadeDelay = 0.15f;
  static constexpr float LidRise = 100;
  static constexpr float ContentsRise = 300;

  Engine::Handle<Engine::FadeGroup> giftBase;
  Engine::Handle<Engine::FadeGroup> giftTop;
  Engine::Handle<Engine::FadeGroup> giftContainer;
  Engine::EasingCurve animCurve = Engine::EasingCurve::BackOut();

  Engine::Handle<Engine::SceneObject> originalParent;
  Engine::Vec2 originalScale{1, 1};
  Engine::Vec2 originalPosition{};

  // True from the start of PlayOpenAnimation until it ends or the box is reset.
  bool IsOpening() const { return isOpening; }
  // True while the box waits in the middle of the screen to be opened.
  bool IsWaitingForTap() const { return isWaitingForTap; }
  // Opens the waiting box now; a tap before it has arrived, or after it opened, does nothing.
  void RequestOpen();
  // Raised when the contents (the coins) come out of the box.
  Engine::Action<>& OnContentsRevealed() { return onContentsRevealed; }

  void Awake() override;
  Engine::FrameRoutine PlayOpenAnimation();
  void ResetUI();

private:
  bool isOpening = false;
  bool isWaitingForTap = false;
  bool openRequested = false;
  Engine::Action<> onContentsRevealed;
};

// Sits on the celebration's darkened overlay: a press anywhere on it opens the waiting gift, and
// like the overlay itself it keeps the press from the buttons beneath.
class GiftTapCatcher : public Engine::ComponentOf<GiftTapCatcher>, public Engine::IPointerDownHandler {
public:
  Engine::Handle<GiftBox> giftBox;

  void OnPointerDown(Engine::PointerEventData& eventData) override;
};

}  // namespace Tovrek::Tessary
