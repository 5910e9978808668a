#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

#include "engine/Canvas.h"
#include "engine/Device.h"
#include "engine/Scene.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/FocusSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace Tovrek::Engine {
namespace {

constexpr int MouseId = -1;
constexpr int NoTouch = INT_MIN;

// Pressed pointers only; a hovering mouse needs no record.
std::map<int, PointerEventData> pressed;
int primaryTouchId = NoTouch;
// Bumped by Reset, so that a handler resetting the system mid-event does not get its pointer
// written back afterwards.
unsigned resetCount = 0;

bool IsMouse(const InputEvent& event) { return event.pointerId == MouseId; }

// The first finger down is the primary pointer until it lifts; the mouse always is.
void UpdatePrimary(const InputEvent& event) {
  Input::PointerState& primary = Input::Primary();
  if (IsMouse(event)) {
    primary.isTouch = false;
    primary.position = event.position;
    if (event.type == InputEvent::Type::PointerDown) {
      primary.held = true;
      primary.wentDown = true;
    } else if (event.type == InputEvent::Type::PointerUp) {
      primary.held = false;
      primary.wentUp = true;
    }
    return;
  }
  switch (event.type) {
    case InputEvent::Type::PointerDown:
      if (primaryTouchId == NoTouch) {
        primaryTouchId = event.pointerId;
        primary.isTouch = true;
        primary.held = true;
        primary.wentDown = true;
        primary.position = event.position;
      }
      break;
    case InputEvent::Type::PointerMove:
      if (event.pointerId == primaryTouchId) {
        primary.position = event.position;
      }
      break;
    case InputEvent::Type::PointerUp:
      if (event.pointerId == primaryTouchId) {
        primaryTouchId = NoTouch;
        primary.held = false;
        primary.wentUp = true;
        primary.position = event.position;
      }
      break;
    default:
      break;
  }
}

bool HasRaycastTarget(const SceneObject& object) {
  for (const auto& component : object.Components()) {
    if (const auto* graphic = dynamic_cast<const Graphic*>(component.get());
        graphic != nullptr && graphic->raycastTarget && graphic->IsActiveAndEnabled()) {
      return true;
    }
  }
  return false;
}

bool HasEnabledMask(const SceneObject& object) {
  const auto* mask = object.GetComponent<RectMask>();
  return mask != nullptr && mask->Enabled();
}

// Walks a subtree from the last drawn object to the first; `parentToWorld` is the parent's
// local-to-world transform. Returns the first (topmost) hit.
SceneObject* RaycastSubtree(SceneObject& object, const Affine& parentToWorld, Vec2 world) {
  if (!object.ActiveSelf() || object.IsDestroyed()) {
    return nullptr;
  }
  const UINode& node = object.Node();
  const Affine toWorld = parentToWorld * node.LocalTransform();
  const float det = toWorld.a * toWorld.d - toWorld.b * toWorld.c;
  if (std::fabs(det) < 1e-12f) {
    return nullptr;  // scaled to nothing (a popup before it pops in): neither it nor its children
  }
  const bool inside = node.GetRect().Contains(toWorld.Inverse().Apply(world));
  if (!inside && HasEnabledMask(object)) {
    return nullptr;  // clipped away together with everything below
  }
  for (int i = object.ChildCount() - 1; i >= 0; --i) {
    if (SceneObject* hit = RaycastSubtree(*object.Child(i), toWorld, world)) {
      return hit;
    }
  }
  if (inside && HasRaycastTarget(object) && FadeGroup::BlocksInputAt(object)) {
    return &object;
  }
  return nullptr;
}

void HandleMove(PointerEventData& data, Vec2 position) {
  data.delta = position - data.position;
  data.position = position;
  SceneObject* drag = data.pointerDrag.Get();
  if (!data.dragging && drag != nullptr) {
    const float threshold = EventSystem::DragThreshold() * Canvas::ScaleFactor();
    // A drag handler switched off since the press (a list paused for an animation) takes no
    // drag, and the press stays a possible click.
    if (Vec2::Distance(position, data.pressPosition) > threshold && EventSystem::HasHandler<IDragHandler>(*drag)) {
      EventSystem::Execute(drag, data, &IBeginDragHandler::OnBeginDrag);
      data.dragging = true;
      data.eligibleForClick = false;
      SceneObject* press = data.pointerPress.Get();
      if (press != nullptr && press != drag) {
        // Someone else (a scroll view around a button) has taken the pointer over: the button
        // lets go now rather than looking pressed for the whole scroll.
        EventSystem::Execute(press, data, &IPointerUpHandler::OnPointerUp);
        data.pointerPress = nullptr;
      }
    }
  }
  if (data.dragging) {
    EventSystem::Execute(data.pointerDrag.Get(), data, &IDragHandler::OnDrag);
  }
}

void HandleUp(PointerEventData& data, Vec2 position) {
  if (position != data.position) {
    HandleMove(data, position);  // the finger may lift where no move was reported
  }
  SceneObject* hit = EventSystem::Raycast(position);
  data.pointerCurrentRaycast = hit;
  if (SceneObject* press = data.pointerPress.Get()) {
    EventSystem::Execute(press, data, &IPointerUpHandler::OnPointerUp);
    if (data.eligibleForClick && EventSystem::FindHandler<IPointerClickHandler>(hit) == press) {
      EventSystem::Execute(press, data, &IPointerClickHandler::OnPointerClick);
    }
  }
  if (data.dragging) {
    EventSystem::Execute(data.pointerDrag.Get(), data, &IEndDragHandler::OnEndDrag);
  }
  data.dragging = false;
  data.eligibleForClick = false;
}

PointerEventData StartPress(const InputEvent& event) {
  PointerEventData data;
  data.pointerId = event.pointerId;
  data.isTouch = !IsMouse(event) || event.isTouch;
  data.position = event.position;
  data.pressPosition = event.position;
  data.eligibleForClick = true;
  SceneObject* hit = EventSystem::Raycast(event.position);
  data.pointerCurrentRaycast = hit;
  data.pointerPressRaycast = hit;
  SceneObject* press = EventSystem::FindHandler<IPointerDownHandler>(hit);
  if (press == nullptr) {
    press = EventSystem::FindHandler<IPointerClickHandler>(hit);
  }
  data.pointerPress = press;
  data.pointerDrag = EventSystem::FindHandler<IDragHandler>(hit);
  EventSystem::Execute(press, data, &IPointerDownHandler::OnPointerDown);
  EventSystem::Execute(data.pointerDrag.Get(), data, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
  return data;
}

// Runs `step` on a copy of the pointer's record and stores it back, so that handlers may start
// or end other pointers' presses while it runs.
template <class Step>
void WithPointer(int pointerId, Step step) {
  auto it = pressed.find(pointerId);
  if (it == pressed.end()) {
    return;
  }
  PointerEventData data = it->second;
  const unsigned resetsBefore = resetCount;
  const bool keep = step(data);
  if (resetsBefore != resetCount) {
    return;
  }
  if (keep) {
    pressed[pointerId] = data;
  } else {
    pressed.erase(pointerId);
  }
}

}  // namespace

void EventSystem::ProcessInput() {
  Input::PointerState& primary = Input::Primary();
  primary.wentDown = false;
  primary.wentUp = false;
  Device::BeginFrameKeys();
  if (!Input::HasPending()) {
    return;  // taking an empty queue would still allocate one
  }
  for (const InputEvent& event : Input::TakeAll()) {
    Process(event);
  }
}

void EventSystem::Process(const InputEvent& event) {
  switch (event.type) {
    case InputEvent::Type::KeyDown:
      Device::PressKey(event.key);
      FocusSystem::OnKeyDown(event);
      return;
    case InputEvent::Type::PointerDown: {
      FocusSystem::OnPointerUsed();
      // A press whose up was lost (the window lost focus) ends where it last was.
      WithPointer(event.pointerId, [](PointerEventData& data) {
        HandleUp(data, data.position);
        return false;
      });
      UpdatePrimary(event);
      const unsigned resetsBefore = resetCount;
      PointerEventData data = StartPress(event);
      if (resetsBefore == resetCount) {
        pressed[event.pointerId] = data;
      }
      return;
    }
    case InputEvent::Type::PointerMove:
      UpdatePrimary(event);
      WithPointer(event.pointerId, [&event](PointerEventData& data) {
        HandleMove(data, event.position);
        return true;
      });
      return;
    case InputEvent::Type::PointerUp:
      WithPointer(event.pointerId, [&event](PointerEventData& data) {
        HandleUp(data, event.position);
        return false;
      });
      UpdatePrimary(event);
      return;
    case InputEvent::Type::Wheel: {
      FocusSystem::OnPointerUsed();
      PointerEventData data;
      data.pointerId = event.pointerId;
      data.isTouch = false;
      data.position = event.position;
      data.scrollDelta = event.wheel;
      SceneObject* hit = Raycast(event.position);
      data.pointerCurrentRaycast = hit;
      Execute(FindHandler<IScrollHandler>(hit), data, &IScrollHandler::OnScroll);
      return;
    }
  }
}

void EventSystem::Reset() {
  pressed.clear();
  primaryTouchId = NoTouch;
  Input::Primary() = Input::PointerState{};
  FocusSystem::Reset();
  ++resetCount;
}

SceneObject* EventSystem::Raycast(Vec2 screen) {
  Scene* scene = Scene::Current();
  if (scene == nullptr || !Canvas::ScreenRect().Contains(screen)) {
    return nullptr;  // the bars around a letterboxed game show nothing, so nothing is hit there
  }
  // The same canvases, in the same order, as the renderer draws: a canvas inside another one
  // belongs to its parent's tree.
  std::vector<Canvas*> canvases;
  for (Canvas* canvas : scene->FindAll<Canvas>(false)) {
    const SceneObject* parent = canvas->Owner()->Parent();
    const bool nested = parent != nullptr && parent->GetComponentInParent<Canvas>() != nullptr;
    if (canvas->Enabled() && !nested) {
      canvases.push_back(canvas);
    }
  }
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  const Vec2 world = UINode::ScreenToWorld(screen);
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    SceneObject& object = *(*it)->Owner();
    const SceneObject* parent = object.Parent();
    const Affine parentToWorld = parent != nullptr ? parent->Node().LocalToWorld() : Affine{};
    if (SceneObject* hit = RaycastSubtree(object, parentToWorld, world)) {
      return hit;
    }
  }
  return nullptr;
}

bool EventSystem::IsPointerPressed(int pointerId) { return pressed.count(pointerId) != 0; }

const PointerEventData* EventSystem::PressedPointer(int pointerId) {
  auto it = pressed.find(pointerId);
  return it != pressed.end() ? &it->second : nullptr;
}

}  // namespace Tovrek::Engine
