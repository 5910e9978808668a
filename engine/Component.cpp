#include "engine/Component.h"

#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace Tovrek::Engine {

// A copy belongs to no object yet and has not woken; only the enabled switch is authored.
Component::Component(const Component& other) : Object(other), enabled(other.enabled) {}

Component::~Component() = default;

UINode& Component::Node() const { return owner->Node(); }

const std::string& Component::Name() const { return owner->Name(); }

bool Component::IsActiveAndEnabled() const {
  return enabled && !destroyed && owner != nullptr && owner->ActiveInHierarchy();
}

void Component::SetEnabled(bool value) {
  if (enabled == value) {
    return;
  }
  enabled = value;
  if (!awoken) {
    return;
  }
  if (IsActiveAndEnabled() && !enableNotified) {
    enableNotified = true;
    OnEnable();
  } else if (!IsActiveAndEnabled() && enableNotified) {
    enableNotified = false;
    OnDisable();
  }
}

RoutineId Component::StartRoutine(FrameRoutine routine) {
  Scene* scene = Scene::Current();
  if (scene == nullptr || !IsActiveAndEnabled()) {
    return 0;  // like an inactive object, a routine started here would never run
  }
  return scene->StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
  if (Scene* scene = Scene::Current()) {
    scene->StopRoutine(id);
  }
}

void Component::StopAllRoutines() {
  if (Scene* scene = Scene::Current()) {
    scene->StopRoutinesOf(this);
  }
}

}  // namespace Tovrek::Engine
