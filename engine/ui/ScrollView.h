#pragma once

#include "engine/Action.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/UINode.h"
#include "engine/ui/PointerHandlers.h"

namespace Tovrek::Engine {

// A vertical scroll view: the content node moves up and down inside the viewport node (which
// carries a RectMask) when it is dragged, flung or wheeled.
//
// The scroll offset is how far the content's top edge lies above the viewport's top edge: 0 shows
// the top of the list, ContentHeight − ViewportHeight the bottom. With the usual authoring
// (content anchored at the viewport's top with its pivot at its top) the offset is exactly the
// content's anchored y, which the recycling list relies on. Only the content's y is ever changed,
// so its x is free for other animations (a page slide).
class ScrollView : public ComponentOf<ScrollView>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
  enum class MovementType {
    Unrestricted,  // no limits
    Elastic,       // may be pulled past the ends, and springs back
    Clamped,       // never leaves the ends
  };

  Handle<UINode> content;
  Handle<UINode> viewport;  // the scroll view's own node when unset
  bool vertical = true;     // off: the view takes no drags or wheel (the content stays put)
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds the spring takes to bring overscroll back (roughly)
  bool inertia = true;
  // The fraction of the fling speed kept after one second.
  float decelerationRate = 0.135f;
  float scrollSensitivity = 60;  // reference units per wheel step
  // A drag that sets off more sideways than up or down is not the list's: it goes to the nearest
  // drag handler above the view (a swipe between pages), when there is one.
  bool passesSidewaysDrags = true;
  // Adds a ScrollIndicator at start, so that a long list shows where the player is in it.
  bool showIndicator = true;
  // Runs in the frame's update when the offset or the sizes changed, with the vertical
  // normalized position.
  Action<float> onValueChanged;

  UINode& Viewport() const;
  float ContentHeight() const;
  float ViewportHeight() const;
  // The largest offset within the ends (0 when the content fits in the viewport).
  float ScrollRange() const;
  float ScrollOffset() const;
  void SetScrollOffset(float offset);

  // 1 at the top, 0 at the bottom.
  float VerticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);

  float Velocity() const { return velocity; }  // offset units per second, positive scrolls down
  void SetVelocity(float value) { velocity = value; }
  bool IsDragging() const { return dragging; }
  void StopMovement() { velocity = 0; }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;

  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  bool CanScroll() const;
  // How far the offset lies beyond the nearest end (positive past the bottom).
  float Overscroll(float offset) const;
  float PointerY(const PointerEventData& eventData) const;

  bool dragging = false;
  int dragPointerId = 0;
  // The handler above that took a sideways drag, for the rest of that drag.
  Handle<SceneObject> passedTo;
  int passedPointerId = 0;
  float pointerStartY = 0;
  float offsetAtDragStart = 0;
  float velocity = 0;
  float previousOffset = 0;
  float previousContentHeight = -1;
  float previousViewportHeight = -1;
};

}  // namespace Tovrek::Engine
