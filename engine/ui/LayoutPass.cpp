#include "engine/ui/LayoutPass.h"

#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Scene.h"
#include "engine/ui/LayoutGroup.h"

namespace Tovrek::Engine {
namespace {

bool Visible(const SceneObject& object) { return object.ActiveSelf() && !object.IsDestroyed(); }

// The component as a layout, or null. The pass asks this of every component of every active
// object twice a frame, and a failed dynamic_cast compares type names; whether a concrete type is
// a layout is worked out once per type instead (there are a few dozen component types).
LayoutGroup* AsLayout(Component& component) {
  thread_local std::vector<std::pair<const std::type_info*, bool>> known;
  const std::type_info* type = &typeid(component);
  for (const auto& [knownType, isLayout] : known) {
    if (knownType == type) {
      return isLayout ? static_cast<LayoutGroup*>(&component) : nullptr;
    }
  }
  LayoutGroup* layout = dynamic_cast<LayoutGroup*>(&component);
  known.emplace_back(type, layout != nullptr);
  return layout;
}

// The enabled layouts of the object, in component order.
template <class F>
void ForEachLayout(const SceneObject& object, F&& run) {
  const auto& components = object.Components();
  // By index: a layout's work never adds components, but the size is read each time all the same.
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component& component = *components[i];
    if (component.IsDestroyed()) {
      continue;
    }
    if (LayoutGroup* layout = AsLayout(component); layout != nullptr && layout->Enabled()) {
      run(*layout);
    }
  }
}

}  // namespace

void LayoutPass::FitHeights(SceneObject& object) {
  if (!Visible(object)) {
    return;
  }
  for (int i = 0; i < object.ChildCount(); ++i) {
    FitHeights(*object.Child(i));
  }
  ForEachLayout(object, [](LayoutGroup& layout) { layout.FitHeight(); });
}

void LayoutPass::Apply(SceneObject& object) {
  if (!Visible(object)) {
    return;
  }
  ForEachLayout(object, [](LayoutGroup& layout) { layout.ApplyLayout(); });
  // By index: nothing here adds children, but the count is read each time all the same.
  for (int i = 0; i < object.ChildCount(); ++i) {
    Apply(*object.Child(i));
  }
}

void LayoutPass::Run(Scene& scene) {
  SceneObject& root = scene.Root();
  for (int i = 0; i < root.ChildCount(); ++i) {
    FitHeights(*root.Child(i));
  }
  for (int i = 0; i < root.ChildCount(); ++i) {
    Apply(*root.Child(i));
  }
}

void LayoutPass::RebuildNow(UINode& node) {
  SceneObject* object = node.Owner();
  if (object == nullptr || !object->ActiveInHierarchy()) {
    return;
  }
  FitHeights(*object);
  Apply(*object);
}

}  // namespace Tovrek::Engine
