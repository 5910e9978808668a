/*
 * Each query walks from the object itself towards the root and caches nothing, so changes count
 * from the next call; a disabled group is skipped, its ignoreParentGroups included.
 */
#include "engine/ui/FadeGroup.h"

#include "engine/SceneObject.h"

namespace Tovrek::Engine {

float FadeGroup::AlphaAt(const SceneObject& object) {
  float alpha = 1;
  for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
    if (const auto* group = o->GetComponent<FadeGroup>(); group != nullptr && group->Enabled()) {
      alpha *= group->alpha;
      // Tested after multiplying, so the group's own alpha counts: 0.5 under 0.4 gives 0.2, or 0.5
      // when ignoring parents.
      if (group->ignoreParentGroups) {
        break;
      }
    }
  }
  return alpha;
}

bool FadeGroup::InteractableAt(const SceneObject& object) {
  for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
    if (const auto* group = o->GetComponent<FadeGroup>(); group != nullptr && group->Enabled()) {
      // Comes before the ignoreParentGroups test, so a group cut off from its parents still obeys
      // its own switch.
      if (!group->interactable) {
        return false;
      }
      if (group->ignoreParentGroups) {
        break;
      }
    }
  }
  return true;
}

bool FadeGroup::BlocksInputAt(const SceneObject& object) {
  for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
    if (const auto* group = o->GetComponent<FadeGroup>(); group != nullptr && group->Enabled()) {
      // On false, EventSystem's raycast passes over this object and tries those drawn beneath it.
      if (!group->blocksInput) {
        return false;
      }
      if (group->ignoreParentGroups) {
        break;
      }
    }
  }
  return true;
}

}  // namespace Tovrek::Engine
