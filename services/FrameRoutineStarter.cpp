#include "services/FrameRoutineStarter.h"

#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace Tovrek {
namespace {
Engine::FrameRoutine RunThenRemove(Engine::FrameRoutine routine, Engine::Handle<Engine::SceneObject> object) {
  co_await std::move(routine);
  // The object goes on the next frame rather than at once: a routine that ends while it is being
  // started would otherwise end inside Scene::StartRoutine, which reads its entry after freeing it.
  co_await Engine::NextFrame{};
  if (Engine::SceneObject* owner = object.Get()) {
    Engine::SceneObject::Destroy(owner);
  }
}
}  // namespace

void FrameRoutineStarter::Launch(Engine::FrameRoutine routine) {
  Engine::SceneObject* object = Engine::SceneObject::Create("routine");
  auto* starter = object->AddComponent<FrameRoutineStarter>();
  if (starter->StartRoutine(RunThenRemove(std::move(routine), Engine::Handle<Engine::SceneObject>(object))) == 0) {
    Engine::SceneObject::Destroy(object);  // could not run (no scene, or it is shutting down)
  }
}

}  // namespace Tovrek
