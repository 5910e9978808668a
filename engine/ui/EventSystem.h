#pragma once

#include <utility>
#include <vector>

#include "engine/Input.h"
#include "engine/SceneObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"

namespace Tovrek::Engine {

// Turns the raw input of a frame into pointer notifications for the UI, and keeps the pointer and
// key queries (Input::Primary, Device::KeyWentDown) up to date. The scene's input hook calls
// ProcessInput once per frame.
//
// Routing, per pointer (the mouse is -1, each finger has its own id and its own press):
//   down   → the hit object's nearest down handler, or else its nearest click handler, takes the
//            press; the nearest drag handler is told a drag may follow;
//   move   → once the pointer is more than DragThreshold reference units from where it went
//            down, the drag handler gets BeginDrag, then Drag on every move; if the drag handler
//            is not the pressed object, the pressed object gets its up at once and no click;
//   up     → the pressed object gets the up wherever the pointer is; it also gets the click when
//            no drag began and the release hit's nearest click handler is the pressed object;
//            the drag handler gets EndDrag;
//   wheel  → the nearest scroll handler above the object under the pointer.
// The hit object is the topmost raycast target under the point (see Raycast).
class EventSystem {
public:
  // Drains Input::TakeAll() and handles every event in order.
  static void ProcessInput();
  // Handles one event as ProcessInput would; the key and primary-pointer "this frame" flags are
  // only cleared by ProcessInput.
  static void Process(const InputEvent& event);
  // Forgets every pointer and the primary pointer state (a new scene, a test).
  static void Reset();

  // The topmost object under the screen point that takes pointer input, or null: of the objects
  // the renderer draws (the trees of the enabled outermost canvases, by sortingOrder, then in tree
  // order), the last drawn one with an active and enabled Graphic with raycastTarget whose node
  // rectangle holds the point, that no ancestor RectMask clips away and whose fade groups block
  // input. Points in the letterbox bars hit nothing.
  static SceneObject* Raycast(Vec2 screen);

  // How far a pointer must move before a drag begins, in reference units (scaled to pixels by
  // the canvas, so it feels the same on every screen).
  static float DragThreshold() { return dragThreshold; }
  static void SetDragThreshold(float units) { dragThreshold = units; }

  static bool IsPointerPressed(int pointerId);
  // The state of a pressed pointer, or null; valid until the next event is handled.
  static const PointerEventData* PressedPointer(int pointerId);

  // The nearest object from `from` upwards with an active and enabled component implementing
  // Interface, or null.
  template <class Interface>
  static SceneObject* FindHandler(SceneObject* from) {
    for (SceneObject* object = from; object != nullptr; object = object->Parent()) {
      if (HasHandler<Interface>(*object)) {
        return object;
      }
    }
    return nullptr;
  }
  template <class Interface>
  static bool HasHandler(const SceneObject& object) {
    if (object.IsDestroyed() || !object.ActiveInHierarchy()) {
      return false;
    }
    for (const auto& component : object.Components()) {
      if (component->IsActiveAndEnabled() && dynamic_cast<Interface*>(component.get()) != nullptr) {
        return true;
      }
    }
    return false;
  }
  // Calls the method on every active and enabled component of the target implementing Interface;
  // returns whether there was one.
  template <class Interface>
  static bool Execute(SceneObject* target, PointerEventData& data, void (Interface::*method)(PointerEventData&)) {
    if (target == nullptr || !HasHandler<Interface>(*target)) {
      return false;
    }
    // Collected first: a handler may add components to the object it runs on.
    std::vector<std::pair<Component*, Interface*>> handlers;
    for (const auto& component : target->Components()) {
      if (component->IsActiveAndEnabled()) {
        if (auto* handler = dynamic_cast<Interface*>(component.get())) {
          handlers.emplace_back(component.get(), handler);
        }
      }
    }
    for (auto& [component, handler] : handlers) {
      if (component->IsActiveAndEnabled()) {
        (handler->*method)(data);
      }
    }
    return true;
  }

private:
  static inline float dragThreshold = 10;
};

}  // namespace Tovrek::Engine
