#pragma once

#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"

namespace Tovrek::Engine {

// Play without a pointer: Tab and Shift+Tab step through the buttons (list items included) of
// whatever is on top — the current screen, or the dialog over it — in reading order, the arrows
// go to the nearest one that way, and Enter or Space presses the focused one exactly as a tap
// would (the same handlers, so the same sounds). A list scrolls to keep the focused item, and a
// little of the next one, in view. A ring drawn around the focused button shows once a key has
// been used and goes at the next press of a pointer, so mouse and touch players never see it.
//
// The event system hands it every key and pointer event. Keys claimed by a KeyClaim that is on
// top are left alone.
class FocusSystem {
public:
  static constexpr float RingPadding = 14;  // reference units around the focused button
  static constexpr float RingWidth = 8;     // reference units
  static constexpr float RingCornerRadius = 40;
  static constexpr int RingSortingOrder = 10000;  // over every canvas of the game
  static inline Color ringColor = Color::White();

  static void OnKeyDown(const InputEvent& event);
  // A pointer was used: the ring hides until the next key.
  static void OnPointerUsed() { ringShown = false; }
  // Forgets the focus (a new scene, a test).
  static void Reset();

  // The focused button's object, or null.
  static SceneObject* Focused();
  static bool RingShown() { return ringShown; }
  // What can take the focus now: active, interactable, visible buttons that nothing covers (a
  // list item scrolled out of its view counts, its view being uncovered), in reading order
  // (top to bottom, then left to right).
  static std::vector<SceneObject*> Candidates();
  // Whether something above `object` would take a tap meant for it, or its fade groups make it
  // deaf or unseen.
  static bool IsReachable(const SceneObject& object);
  // Moves the focus to `object` (null clears it) and scrolls its list to show it.
  static void Focus(SceneObject* object);
  // Keeps the ring on the focused button; when that is gone (its screen left), the focus moves
  // to the first candidate. The ring's own component calls it every frame.
  static void Follow();

private:
  static bool IsNavigationKey(const std::string& key);
  static bool IsClaimed(const std::string& key);
  static SceneObject* Next(const std::vector<SceneObject*>& candidates, SceneObject* from, int step);
  static SceneObject* Nearest(const std::vector<SceneObject*>& candidates, SceneObject* from, Vec2 direction);
  static void Activate(SceneObject& object);
  static void ScrollIntoView(SceneObject& object, Vec2 direction);
  static void EnsureRing();

  static inline Handle<SceneObject> focused;
  static inline Handle<SceneObject> ring;
  static inline bool ringShown = false;
};

}  // namespace Tovrek::Engine
