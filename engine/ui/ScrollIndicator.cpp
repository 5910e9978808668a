/*
 * Builds a bar under the scroll view's viewport once, then each frame derives its opacity from how
 * long the list has rested and its length and place from the scroll range. The bar's object is
 * inactive whenever there is nothing to show.
 */
#include "engine/ui/ScrollIndicator.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/UINode.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"

namespace Tovrek::Engine {

// Made as soon as the scroll view is there; a scroll view adds its indicator at its own start.
void ScrollIndicator::Awake() { MakeBar(); }

// A second chance if Awake found no scroll view; MakeBar does nothing once the bar exists.
void ScrollIndicator::Start() { MakeBar(); }

void ScrollIndicator::MakeBar() {
  const auto* view = GetComponent<ScrollView>();
  if (view == nullptr || bar) {
    return;
  }
  SceneObject* object = SceneObject::Create("ScrollIndicator", view->Viewport().Owner());
  UINode& node = object->Node();
  // Anchor and pivot share the viewport's top-right corner, so insets are negative offsets and the
  // bar grows downwards.
  node.anchorMin = node.anchorMax = {1, 1};
  node.pivot = {1, 1};
  node.sizeDelta = {width, minLength};
  node.anchoredPosition = {-inset, -inset};
  auto* image = object->AddComponent<Image>();
  image->sprite.shape = SpriteShape::RoundedRectangle;
  image->sprite.cornerRadius = width * 0.5f;
  image->color = color;
  image->raycastTarget = false;
  auto* group = object->AddComponent<FadeGroup>();
  group->alpha = 0;
  group->interactable = false;
  group->blocksInput = false;
  object->SetActive(false);
  bar = object;
}

void ScrollIndicator::Update() {
  const auto* view = GetComponent<ScrollView>();
  SceneObject* object = bar.Get();
  if (view == nullptr || object == nullptr) {
    return;
  }
  const float range = view->ScrollRange();
  const float contentHeight = view->ContentHeight();
  const float viewportHeight = view->ViewportHeight();
  const float offset = view->ScrollOffset();
  if (offset != lastOffset || view->IsDragging()) {
    restTime = 0;
  } else if (contentHeight != lastContentHeight) {
    restTime = std::max(restTime, RestDelay);  // a list refilled without a move: no flash
  } else {
    restTime += Time::UnscaledDeltaTime();
  }
  lastOffset = offset;
  lastContentHeight = contentHeight;
  // Full until RestDelay, then linear: at 0.75 s of rest it is 1 - 0.15 / 0.3 = 0.5.
  opacity = restTime <= RestDelay ? 1.0f : std::max(0.0f, 1 - (restTime - RestDelay) / FadeDuration);

  if (range <= 0 || viewportHeight <= 0 || opacity <= 0) {
    object->SetActive(false);
    return;
  }
  object->SetActive(true);
  if (object->SiblingIndex() != object->Parent()->ChildCount() - 1) {
    object->SetAsLastSibling();  // over the rows, whatever was added to the viewport since
  }
  const float track = std::max(0.0f, viewportHeight - 2 * inset);
  // The track limit is applied last, so a viewport too short for minLength still holds the bar.
  // contentHeight can't be 0 here, since a positive range makes it exceed the viewport.
  const float length = std::min(track, std::max(minLength, track * viewportHeight / contentHeight));
  // Clamped because an overscrolled list has an offset outside 0 to range; the bar then stops at
  // its end.
  const float along = std::clamp(offset / range, 0.0f, 1.0f);
  UINode& node = object->Node();
  node.sizeDelta = {width, length};
  // Viewport 800, content 3200 and inset 8 give track 784 and length 196; at offset 1200 of 2400
  // the top sits at -(8 + 588 * 0.5) = -302.
  node.anchoredPosition = {-inset, -(inset + (track - length) * along)};
  if (auto* group = object->GetComponent<FadeGroup>()) {
    group->alpha = opacity;
  }
}

}  // namespace Tovrek::Engine
