#include "engine/ui/LayoutPass.h"

#include "engine/Scene.h"
#include "engine/ui/LayoutGroup.h"

namespace Tovrek::Engine {
namespace {

bool Visible(const SceneObject& object) { return object.ActiveSelf() && !object.IsDestroyed(); }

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
    if (LayoutGroup* layout = ComponentCast<LayoutGroup>(&component); layout != nullptr && layout->Enabled()) {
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
