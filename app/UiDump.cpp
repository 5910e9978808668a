/*
 * Walks a scene tree depth first and turns it into nested JSON. Build opens the list with the
 * root's children, and DumpObject recurses through their descendants, taking each rectangle from
 * ScriptRect, which other code can also call alone.
 */
#include "app/UiDump.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/SceneObject.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/TextLabel.h"

namespace Tovrek::Tessary {

using namespace Engine;

nlohmann::ordered_json UiDump::ScriptRect(const SceneObject& object) {
  const auto corners = object.Node().WorldCorners();
  // All four corners are compared because a rotated object has no fixed leftmost or lowest one;
  // the result is its upright bounding box.
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vec2& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  // World y grows upwards, so the top edge is measured down from the reference height: with 1920
  // and a maxY of 1800, top is 120.
  const float top = Canvas::ReferenceResolution.y - maxY;
  return {{"x", minX}, {"y", top}, {"w", maxX - minX}, {"h", maxY - minY}};
}

namespace {

nlohmann::ordered_json DumpObject(const SceneObject& object) {
  nlohmann::ordered_json entry;
  entry["name"] = object.Name();
  entry["path"] = object.Path();
  const auto* label = object.GetComponent<TextLabel>();
  entry["text"] = label != nullptr && label->Enabled() ? nlohmann::ordered_json(label->text) : nullptr;
  entry["rect"] = UiDump::ScriptRect(object);
  entry["alpha"] = FadeGroup::AlphaAt(object);
  // Both must hold: an object that is interactable but lets input pass through it reports false.
  entry["interactable"] = FadeGroup::InteractableAt(object) && FadeGroup::BlocksInputAt(object);
  nlohmann::ordered_json children = nlohmann::ordered_json::array();
  for (int i = 0; i < object.ChildCount(); ++i) {
    const SceneObject& child = *object.Child(i);
    // An inactive child is skipped together with everything below it.
    if (child.ActiveSelf() && !child.IsDestroyed()) {
      children.push_back(DumpObject(child));
    }
  }
  entry["children"] = std::move(children);
  return entry;
}

}  // namespace

// The root itself is not listed, and its own active state is not checked.
nlohmann::ordered_json UiDump::Build(const SceneObject& root) {
  nlohmann::ordered_json objects = nlohmann::ordered_json::array();
  for (int i = 0; i < root.ChildCount(); ++i) {
    const SceneObject& child = *root.Child(i);
    if (child.ActiveSelf() && !child.IsDestroyed()) {
      objects.push_back(DumpObject(child));
    }
  }
  return objects;
}

}  // namespace Tovrek::Tessary
