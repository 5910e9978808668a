#include "engine/ui/FocusSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Canvas.h"
#include "engine/Scene.h"
#include "engine/UINode.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyClaim.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"

namespace Tovrek::Engine {
namespace {

// Not a mouse (-1) nor any finger, so a real press on the same button is never mistaken for it.
constexpr int KeyboardPointerId = -1000;
// Buttons whose centres lie closer than this in height read as one row.
constexpr float RowTolerance = 40;
// Below this alpha a button is as good as unseen (a paging button at the end of the bundles).
constexpr float VisibleAlpha = 0.01f;
// How much a button off the line of an arrow counts against it, against its distance along it.
constexpr float OffAxisWeight = 2;

// Draws the ring around the focused button; a canvas of its own over every other one.
class FocusRingMarker : public ComponentOf<FocusRingMarker> {
public:
  void Update() override { FocusSystem::Follow(); }
};

Rect WorldBounds(const SceneObject& object) {
  const auto corners = object.Node().WorldCorners();
  Vec2 low = corners[0];
  Vec2 high = corners[0];
  for (const Vec2& corner : corners) {
    low = {std::min(low.x, corner.x), std::min(low.y, corner.y)};
    high = {std::max(high.x, corner.x), std::max(high.y, corner.y)};
  }
  return Rect::FromMinMax(low, high);
}

Vec2 WorldCentre(const SceneObject& object) { return WorldBounds(object).Center(); }

const SceneObject* EnclosingMask(const SceneObject& object) {
  for (const SceneObject* parent = object.Parent(); parent != nullptr; parent = parent->Parent()) {
    const auto* mask = parent->GetComponent<RectMask>();
    if (mask != nullptr && mask->Enabled()) {
      return parent;
    }
  }
  return nullptr;
}

bool IsKey(const std::string& key, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(), [&key](const char* name) { return key == name; });
}

}  // namespace

bool FocusSystem::IsNavigationKey(const std::string& key) {
  return IsKey(key, {"tab", "left", "right", "up", "down", "return", "keypad enter", "space"});
}

bool FocusSystem::IsReachable(const SceneObject& object) {
  if (!object.ActiveInHierarchy() || !FadeGroup::InteractableAt(object) || FadeGroup::AlphaAt(object) < VisibleAlpha) {
    return false;
  }
  // An item of a list counts while its list's view is uncovered, wherever the list has scrolled
  // it: focusing it scrolls it into view.
  const SceneObject* mask = EnclosingMask(object);
  const SceneObject& probe = mask != nullptr ? *mask : object;
  SceneObject* hit = EventSystem::Raycast(UINode::WorldToScreen(WorldCentre(probe)));
  return hit != nullptr && (hit == &probe || hit->IsDescendantOf(&probe));
}

bool FocusSystem::IsClaimed(const std::string& key) {
  Scene* scene = Scene::Current();
  if (scene == nullptr) {
    return false;
  }
  for (const KeyClaim* claim : scene->FindAll<KeyClaim>(false)) {
    const SceneObject& owner = *claim->Owner();
    if (!claim->IsActiveAndEnabled() || !claim->Claims(key) || !FadeGroup::InteractableAt(owner)) {
      continue;
    }
    // Whatever lies over the claiming part (a dialog) takes the keys back for its buttons.
    SceneObject* hit = EventSystem::Raycast(UINode::WorldToScreen(WorldCentre(owner)));
    if (hit == nullptr || hit == &owner || hit->IsDescendantOf(&owner)) {
      return true;
    }
  }
  return false;
}

std::vector<SceneObject*> FocusSystem::Candidates() {
  std::vector<SceneObject*> found;
  Scene* scene = Scene::Current();
  if (scene == nullptr) {
    return found;
  }
  for (Button* button : scene->FindAll<Button>(false)) {
    SceneObject* owner = button->Owner();
    if (button->IsActiveAndEnabled() && button->IsInteractable() && !owner->IsDestroyed() && IsReachable(*owner)) {
      found.push_back(owner);
    }
  }
  // Reading order: rows from the top, each row from the left.
  std::vector<std::pair<Vec2, SceneObject*>> placed;
  placed.reserve(found.size());
  for (SceneObject* object : found) {
    placed.emplace_back(WorldCentre(*object), object);
  }
  std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first.y > b.first.y; });
  for (std::size_t rowStart = 0; rowStart < placed.size();) {
    std::size_t rowEnd = rowStart + 1;
    while (rowEnd < placed.size() && placed[rowStart].first.y - placed[rowEnd].first.y <= RowTolerance) {
      ++rowEnd;
    }
    std::stable_sort(placed.begin() + static_cast<std::ptrdiff_t>(rowStart),
                     placed.begin() + static_cast<std::ptrdiff_t>(rowEnd),
                     [](const auto& a, const auto& b) { return a.first.x < b.first.x; });
    rowStart = rowEnd;
  }
  for (std::size_t i = 0; i < placed.size(); ++i) {
    found[i] = placed[i].second;
  }
  return found;
}

SceneObject* FocusSystem::Focused() { return focused.Get(); }

void FocusSystem::Reset() {
  focused = nullptr;
  ringShown = false;
}

SceneObject* FocusSystem::Next(const std::vector<SceneObject*>& candidates, SceneObject* from, int step) {
  const auto at = std::find(candidates.begin(), candidates.end(), from);
  const auto count = static_cast<std::ptrdiff_t>(candidates.size());
  const std::ptrdiff_t index = at - candidates.begin();
  return candidates[static_cast<std::size_t>(((index + step) % count + count) % count)];
}

SceneObject* FocusSystem::Nearest(const std::vector<SceneObject*>& candidates, SceneObject* from, Vec2 direction) {
  const Rect bounds = WorldBounds(*from);
  const Vec2 origin = bounds.Center();
  // Only what lies past the focused button's own edge that way: a neighbour of the same row a
  // little lower is not "down".
  const float edge = std::fabs(direction.x) * bounds.width * 0.5f + std::fabs(direction.y) * bounds.height * 0.5f;
  SceneObject* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (SceneObject* candidate : candidates) {
    if (candidate == from) {
      continue;
    }
    const Vec2 offset = WorldCentre(*candidate) - origin;
    const float along = offset.x * direction.x + offset.y * direction.y;
    if (along <= edge) {
      continue;  // level with it or behind it
    }
    const float across = std::fabs(offset.x * direction.y - offset.y * direction.x);
    const float score = along + OffAxisWeight * across;
    if (score < bestScore) {
      bestScore = score;
      best = candidate;
    }
  }
  return best;
}

void FocusSystem::OnKeyDown(const InputEvent& event) {
  const std::string& key = event.key;
  if (!IsNavigationKey(key) || IsClaimed(key)) {
    return;
  }
  const std::vector<SceneObject*> candidates = Candidates();
  SceneObject* current = focused.Get();
  const bool known = current != nullptr && std::find(candidates.begin(), candidates.end(), current) != candidates.end();
  const bool wasShown = ringShown;
  ringShown = true;
  EnsureRing();
  if (candidates.empty()) {
    focused = nullptr;
    return;
  }
  // The first key after the pointer was used (or with nothing focused) shows where the focus
  // is, so that no key acts on a button the player has not seen marked.
  if (!known) {
    Focus(event.shift && key == "tab" ? candidates.back() : candidates.front());
    return;
  }
  if (!wasShown) {
    return;
  }
  if (key == "tab") {
    Focus(Next(candidates, current, event.shift ? -1 : 1));
    return;
  }
  if (IsKey(key, {"return", "keypad enter", "space"})) {
    Activate(*current);
    return;
  }
  const Vec2 direction = key == "left"    ? Vec2{-1, 0}
                         : key == "right" ? Vec2{1, 0}
                         : key == "up"    ? Vec2{0, 1}
                                          : Vec2{0, -1};
  if (SceneObject* next = Nearest(candidates, current, direction)) {
    focused = next;
    ScrollIntoView(*next, direction);
  }
}

void FocusSystem::Focus(SceneObject* object) {
  focused = object;
  if (object != nullptr) {
    ScrollIntoView(*object, {});
  }
}

void FocusSystem::Activate(SceneObject& object) {
  // The press, the release and the click a tap at its centre would bring, to the same handlers.
  PointerEventData data;
  data.pointerId = KeyboardPointerId;
  data.position = data.pressPosition = UINode::WorldToScreen(WorldCentre(object));
  data.eligibleForClick = true;
  data.pointerCurrentRaycast = data.pointerPressRaycast = data.pointerPress = &object;
  Handle<SceneObject> target(&object);
  EventSystem::Execute(&object, data, &IPointerDownHandler::OnPointerDown);
  if (SceneObject* still = target.Get()) {
    EventSystem::Execute(still, data, &IPointerUpHandler::OnPointerUp);
  }
  if (SceneObject* still = target.Get()) {
    EventSystem::Execute(still, data, &IPointerClickHandler::OnPointerClick);
  }
}

void FocusSystem::ScrollIntoView(SceneObject& object, Vec2 direction) {
  ScrollView* scroll = object.GetComponentInParent<ScrollView>();
  if (scroll == nullptr || !scroll->IsActiveAndEnabled() || !scroll->content) {
    return;
  }
  const UINode& viewport = scroll->Viewport();
  float low = std::numeric_limits<float>::max();
  float high = std::numeric_limits<float>::lowest();
  for (const Vec2& corner : object.Node().WorldCorners()) {
    const float y = viewport.InverseTransformPoint(corner).y;
    low = std::min(low, y);
    high = std::max(high, y);
  }
  // Going down a list, half of the next row comes into view too, so the next arrow has a row to
  // go to even where the list only keeps the rows in view.
  const float lookAhead = (high - low) * 0.5f;
  const float below = direction.y < 0 ? lookAhead : 0;
  const float above = direction.y > 0 ? lookAhead : 0;
  const Rect view = viewport.GetRect();
  float offset = scroll->ScrollOffset();
  if (high + above > view.y + view.height) {
    offset -= high + above - (view.y + view.height);
  } else if (low - below < view.y) {
    offset += view.y - (low - below);
  }
  offset = std::clamp(offset, 0.0f, std::max(0.0f, scroll->ScrollRange()));
  scroll->StopMovement();
  scroll->SetScrollOffset(offset);
}

void FocusSystem::EnsureRing() {
  if (ring.Get() != nullptr || Scene::Current() == nullptr) {
    return;
  }
  SceneObject* holder = SceneObject::Create("FocusRing");
  holder->AddComponent<Canvas>()->sortingOrder = RingSortingOrder;
  holder->Node().Stretch();
  SceneObject* outline = SceneObject::Create("Ring", holder);
  outline->Node().anchorMin = outline->Node().anchorMax = {0, 0};
  auto* image = outline->AddComponent<Image>();
  image->color = ringColor;
  image->raycastTarget = false;
  image->sprite.shape = SpriteShape::RoundedRectangle;
  image->sprite.cornerRadius = RingCornerRadius;
  image->sprite.outlineWidth = RingWidth;
  outline->SetActive(false);
  holder->AddComponent<FocusRingMarker>();
  ring = holder;
}

void FocusSystem::Follow() {
  SceneObject* holder = ring.Get();
  SceneObject* outline = holder != nullptr ? holder->Find("Ring") : nullptr;
  if (outline == nullptr) {
    return;
  }
  SceneObject* current = ringShown ? focused.Get() : nullptr;
  if (ringShown) {
    const std::vector<SceneObject*> candidates = Candidates();
    if (current == nullptr || std::find(candidates.begin(), candidates.end(), current) == candidates.end()) {
      // Its screen went (the button was pressed): the focus starts again on what came.
      current = candidates.empty() ? nullptr : candidates.front();
      focused = current;
    }
  }
  outline->SetActive(current != nullptr);
  if (current != nullptr) {
    const Rect bounds = WorldBounds(*current);
    UINode& node = outline->Node();
    node.anchoredPosition = bounds.Center();
    node.sizeDelta = bounds.Size() + Vec2{RingPadding * 2, RingPadding * 2};
  }
}

}  // namespace Tovrek::Engine
