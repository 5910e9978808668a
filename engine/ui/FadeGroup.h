#pragma once

#include "engine/Component.h"

namespace Tovrek::Engine {

// The alpha of a whole subtree, and whether it takes pointer input. Alphas multiply down the tree;
// a group that is not interactable switches off every button below it; a group that does not
// block input lets pointer events pass through everything below it.
class FadeGroup : public ComponentOf<FadeGroup> {
public:
  float alpha = 1;
  bool interactable = true;
  bool blocksInput = true;
  bool ignoreParentGroups = false;

  // The effective values at a node: the product of the alphas of every group on the way up
  // (stopping at a group that ignores its parents), and whether every one of them is
  // interactable / blocks input.
  static float AlphaAt(const class SceneObject& object);
  static bool InteractableAt(const class SceneObject& object);
  static bool BlocksInputAt(const class SceneObject& object);
};

}  // namespace Tovrek::Engine
