#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollIndicator.h"

namespace Tovrek::Engine {
namespace {

// How far content pulled `overscroll` past an end actually moves: less and less the further it
// is pulled, never more than a viewport.
float RubberDelta(float overscroll, float viewSize) {
  if (viewSize <= 0) {
    return 0;
  }
  const float magnitude = (1 - 1 / (std::fabs(overscroll) * 0.55f / viewSize + 1)) * viewSize;
  return overscroll < 0 ? -magnitude : magnitude;
}

// A critically damped spring towards `target` (the game-programming classic); `velocity` is
// carried between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float result = target + (change + temp) * decay;
  if ((target - current > 0) == (result > target)) {
    result = target;  // never overshoot the end
    velocity = 0;
  }
  return result;
}

// Below this the spring or fling is considered at rest.
constexpr float RestSpeed = 1;
constexpr float RestDistance = 0.01f;

}  // namespace

UINode& ScrollView::Viewport() const {
  UINode* node = viewport.Get();
  return node != nullptr ? *node : Node();
}

float ScrollView::ContentHeight() const {
  const UINode* node = content.Get();
  return node != nullptr ? node->GetRect().height * node->localScale.y : 0;
}

float ScrollView::ViewportHeight() const { return Viewport().GetRect().height; }

float ScrollView::ScrollRange() const { return std::max(0.0f, ContentHeight() - ViewportHeight()); }

float ScrollView::ScrollOffset() const {
  const UINode* node = content.Get();
  if (node == nullptr) {
    return 0;
  }
  const UINode& view = Viewport();
  const Rect rect = node->GetRect();
  const SceneObject* parent = node->Owner()->Parent();
  if (parent != nullptr && &parent->Node() == &view) {
    return node->LocalPosition().y + rect.Max().y * node->localScale.y - view.GetRect().Max().y;
  }
  const Vec2 top = view.InverseTransformPoint(node->TransformPoint({0, rect.Max().y}));
  return top.y - view.GetRect().Max().y;
}

void ScrollView::SetScrollOffset(float offset) {
  if (UINode* node = content.Get()) {
    node->anchoredPosition.y += offset - ScrollOffset();
  }
}

float ScrollView::VerticalNormalizedPosition() const {
  const float range = ScrollRange();
  if (range <= 0) {
    return ScrollOffset() > 0 ? 0.0f : 1.0f;
  }
  return 1 - ScrollOffset() / range;
}

void ScrollView::SetVerticalNormalizedPosition(float value) { SetScrollOffset((1 - Clamp01(value)) * ScrollRange()); }

bool ScrollView::CanScroll() const { return vertical && content && IsActiveAndEnabled(); }

float ScrollView::Overscroll(float offset) const {
  if (movementType == MovementType::Unrestricted) {
    return 0;
  }
  if (offset < 0) {
    return offset;
  }
  const float range = ScrollRange();
  return offset > range ? offset - range : 0;
}

float ScrollView::PointerY(const PointerEventData& eventData) const {
  return Viewport().ScreenToLocal(eventData.position).y;
}

void ScrollView::OnInitializePotentialDrag(PointerEventData& eventData) {
  velocity = 0;  // a finger on a flinging list stops it
  if (eventData.pointerId == passedPointerId) {
    passedTo = nullptr;  // a new press of that pointer: its passed drag has long ended
  }
}

void ScrollView::OnBeginDrag(PointerEventData& eventData) {
  if (dragging || !CanScroll()) {
    return;  // a second finger does not take over the list
  }
  const Vec2 moved = eventData.position - eventData.pressPosition;
  if (passesSidewaysDrags && !passedTo && std::fabs(moved.x) > std::fabs(moved.y) && Owner()->Parent() != nullptr) {
    if (SceneObject* above = EventSystem::FindHandler<IDragHandler>(Owner()->Parent())) {
      passedTo = above;
      passedPointerId = eventData.pointerId;
      EventSystem::Execute(above, eventData, &IBeginDragHandler::OnBeginDrag);
      return;
    }
  }
  dragging = true;
  dragPointerId = eventData.pointerId;
  // From where the drag was recognised, so the content does not jump by the drag threshold.
  pointerStartY = PointerY(eventData);
  offsetAtDragStart = ScrollOffset();
}

void ScrollView::OnDrag(PointerEventData& eventData) {
  if (SceneObject* above = passedTo.Get(); above != nullptr && eventData.pointerId == passedPointerId) {
    EventSystem::Execute(above, eventData, &IDragHandler::OnDrag);
    return;
  }
  if (!dragging || eventData.pointerId != dragPointerId) {
    return;
  }
  if (!CanScroll()) {
    dragging = false;
    return;
  }
  // Moving the finger up moves the content up, which scrolls further down the list.
  float offset = offsetAtDragStart + (PointerY(eventData) - pointerStartY);
  const float over = Overscroll(offset);
  if (over != 0) {
    offset -= over;
    if (movementType == MovementType::Elastic) {
      offset += RubberDelta(over, ViewportHeight());
    }
  }
  SetScrollOffset(offset);
}

void ScrollView::OnEndDrag(PointerEventData& eventData) {
  if (passedTo && eventData.pointerId == passedPointerId) {
    SceneObject* above = passedTo.Get();
    passedTo = nullptr;
    EventSystem::Execute(above, eventData, &IEndDragHandler::OnEndDrag);
    return;
  }
  if (dragging && eventData.pointerId == dragPointerId) {
    dragging = false;
  }
}

void ScrollView::OnScroll(PointerEventData& eventData) {
  if (!CanScroll() || dragging) {
    return;
  }
  velocity = 0;
  // A wheel step away from the user scrolls back up the list. The wheel never overscrolls: with
  // no finger to let go there is nothing to spring back from.
  float offset = ScrollOffset() - eventData.scrollDelta.y * scrollSensitivity;
  offset -= Overscroll(offset);
  SetScrollOffset(offset);
}

void ScrollView::Start() {
  if (showIndicator && GetComponent<ScrollIndicator>() == nullptr) {
    Owner()->AddComponent<ScrollIndicator>();
  }
}

void ScrollView::Update() {
  if (!content) {
    return;
  }
  const float dt = Time::UnscaledDeltaTime();
  float offset = ScrollOffset();
  if (dt > 0) {
    if (dragging) {
      if (inertia) {
        // The fling speed follows the recent drag speed, smoothed over a few frames.
        const float dragVelocity = (offset - previousOffset) / dt;
        velocity = Lerp(velocity, dragVelocity, std::min(1.0f, dt * 10));
      }
    } else {
      const float over = Overscroll(offset);
      if (over != 0 && movementType == MovementType::Elastic) {
        const float end = offset - over;
        offset = SmoothDamp(offset, end, velocity, elasticity, dt);
        if (std::fabs(offset - end) < RestDistance) {
          offset = end;
          velocity = 0;
        }
        SetScrollOffset(offset);
      } else if (over != 0) {
        offset -= over;  // clamped, or content that shrank under a clamped view
        velocity = 0;
        SetScrollOffset(offset);
      } else if (velocity != 0) {
        if (inertia) {
          velocity *= std::pow(decelerationRate, dt);
          if (std::fabs(velocity) < RestSpeed) {
            velocity = 0;
          }
          offset += velocity * dt;
          if (movementType == MovementType::Clamped) {
            const float past = Overscroll(offset);
            if (past != 0) {
              offset -= past;
              velocity = 0;
            }
          }
          SetScrollOffset(offset);
        } else {
          velocity = 0;
        }
      }
    }
  }
  offset = ScrollOffset();
  const float contentHeight = ContentHeight();
  const float viewportHeight = ViewportHeight();
  if (offset != previousOffset || contentHeight != previousContentHeight || viewportHeight != previousViewportHeight) {
    previousOffset = offset;
    previousContentHeight = contentHeight;
    previousViewportHeight = viewportHeight;
    onValueChanged.Invoke(VerticalNormalizedPosition());
  }
}

void ScrollView::OnEnable() {
  previousOffset = ScrollOffset();
  previousContentHeight = -1;  // report the position once when shown
  previousViewportHeight = -1;
}

void ScrollView::OnDisable() {
  dragging = false;
  passedTo = nullptr;
  velocity = 0;
}

}  // namespace Tovrek::Engine
