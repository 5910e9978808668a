#pragma once

namespace Tovrek::Engine {

class Scene;
class SceneObject;
class UINode;

// Applies the layouts (GridLayout, VerticalLayout) of active objects. Heights that fit their
// content are settled first, children before parents, so a list is as tall as its rows; then the
// children are placed parents first, so a child layout works inside the size its parent gave it.
class LayoutPass {
public:
  // The scene's layout hook: the whole scene, every frame.
  static void Run(Scene& scene);
  // At once, for one subtree: code that reads positions right after changing children (the
  // recycling list) calls this instead of waiting for the frame's pass.
  static void RebuildNow(UINode& node);

private:
  static void FitHeights(SceneObject& object);
  static void Apply(SceneObject& object);
};

}  // namespace Tovrek::Engine
