#include "engine/ui/LayoutPass.h"

#include "engine/Scene.h"
#include "engine/ui/LayoutGroup.h"

namespace Tovrek::Engine {
namespace {

bool Visible(const SceneObject& object) { return object.ActiveSelf() && !object.IsDestroyed(); }

}  // namespace

void LayoutPass::FitHeights(SceneObject& object) {
  if (!Visible(object)) {
    return;
  }
  for (int i = 0; i < object.ChildCount(); ++i) {
    FitHeights(*object.Child(i));
  }
  for (LayoutGroup* layout : object.GetComponents<LayoutGroup>()) {
    if (layout->Enabled()) {
      layout->FitHeight();
    }
  }
}

void LayoutPass::Apply(SceneObject& object) {
  if (!Visible(object)) {
    return;
  }
  for (LayoutGroup* layout : object.GetComponents<LayoutGroup>()) {
    if (layout->Enabled()) {
      layout->ApplyLayout();
    }
  }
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
