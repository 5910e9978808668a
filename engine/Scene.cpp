#include "engine/Scene.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/Time.h"

namespace Tovrek::Engine {
namespace {
Scene* currentScene = nullptr;
}

Scene::Scene() {
  if (currentScene != nullptr) {
    throw std::logic_error("only one scene runs at a time");
  }
  currentScene = this;
  root = std::unique_ptr<SceneObject>(new SceneObject("<scene>", nullptr));
  root->AddComponent<UINode>();
}

Scene::~Scene() {
  Shutdown();
  currentScene = nullptr;
}

Scene* Scene::Current() { return currentScene; }

Scene::Build::Build() {
  if (currentScene != nullptr) {
    ++currentScene->buildDepth;
  }
}

Scene::Build::~Build() {
  if (currentScene != nullptr && --currentScene->buildDepth == 0) {
    currentScene->WakePending();
  }
}

void Scene::QueueAwake(Component* component) { pendingAwake.emplace_back(component); }

void Scene::WakePending() {
  // By index: an Awake may create more objects, which wake at once (no build is open now).
  for (std::size_t i = 0; i < pendingAwake.size(); ++i) {
    Component* component = pendingAwake[i].Get();
    if (component == nullptr || component->awoken || component->destroyed || component->owner->destroyed ||
        !component->owner->ActiveInHierarchy()) {
      continue;  // an inactive object's components wake when it is first activated
    }
    component->awoken = true;
    component->Awake();
    if (component->IsActiveAndEnabled() && !component->enableNotified) {
      component->enableNotified = true;
      component->OnEnable();
    }
  }
  pendingAwake.clear();
}

SceneObject* Scene::FindTopLevel(std::string_view name) const {
  for (int i = 0; i < root->ChildCount(); ++i) {
    SceneObject* child = root->Child(i);
    if (child->Name() == name && !child->IsDestroyed()) {
      return child;
    }
  }
  return nullptr;
}

namespace {
void CollectRunnable(SceneObject& object, std::vector<Component*>& out) {
  if (!object.ActiveSelf() || object.IsDestroyed()) {
    return;
  }
  for (const auto& component : object.Components()) {
    if (component->IsAwake() && component->Enabled() && !component->IsDestroyed()) {
      out.push_back(component.get());
    }
  }
  for (int i = 0; i < object.ChildCount(); ++i) {
    CollectRunnable(*object.Child(i), out);
  }
}
}  // namespace

void Scene::RunUpdates() {
  // Raw pointers are safe for the whole frame: nothing is freed before its end. The list's storage
  // is kept from frame to frame (taken, so that an update running frames of its own gets another).
  std::vector<Component*> runnable;
  runnable.swap(runnableScratch);
  runnable.clear();
  CollectRunnable(*root, runnable);
  for (Component* component : runnable) {
    if (!component->started && component->IsActiveAndEnabled() && !component->owner->IsDestroyed()) {
      component->started = true;
      component->Start();
    }
  }
  for (Component* component : runnable) {
    if (component->started && component->IsActiveAndEnabled() && !component->owner->IsDestroyed()) {
      component->Update();
    }
  }
  runnable.swap(runnableScratch);
}

void Scene::RunFrame(float seconds) {
  Time::Advance(seconds);
  if (hooks.input) {
    hooks.input();
  }
  RunUpdates();
  TickRoutines(Phase::Update);
  if (hooks.layout) {
    hooks.layout();
  }
  if (hooks.draw) {
    hooks.draw();
  }
  TickRoutines(Phase::EndOfFrame);
  FlushDestroyed();
}

void Scene::SendApplicationPause(bool paused) {
  std::vector<Component*> runnable;
  CollectRunnable(*root, runnable);
  for (Component* component : runnable) {
    if (component->IsActiveAndEnabled()) {
      component->OnApplicationPause(paused);
    }
  }
}

namespace {
// OnDisable then OnDestroy for every component of the subtree, parents first.
void SendDestroyHooks(SceneObject& object) {
  const auto& components = object.Components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component* component = components[i].get();
    if (component->IsAwake() && component->Enabled()) {
      component->SetEnabled(false);
    }
  }
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (components[i]->IsAwake()) {
      components[i]->OnDestroy();
    }
  }
  for (int i = 0; i < object.ChildCount(); ++i) {
    SendDestroyHooks(*object.Child(i));
  }
}
}  // namespace

void Scene::FlushDestroyed() {
  // Destroy hooks may destroy more, one round per link of the chain. Every chain that ends is
  // settled here, in the frame it began; one that is still going after this many rounds is a
  // hook that destroys what it makes itself, and leaving it for later frames would hide that.
  constexpr int MaxRounds = 1000;
  for (int round = 0; destroyPending; ++round) {
    if (round == MaxRounds) {
      throw std::logic_error("destroy hooks still destroy more objects after " + std::to_string(MaxRounds) +
                             " rounds: a hook destroys what it creates");
    }
    destroyPending = false;
    std::vector<SceneObject*> objects;
    std::vector<Component*> loose;
    std::vector<SceneObject*> stack{root.get()};
    while (!stack.empty()) {
      SceneObject* object = stack.back();
      stack.pop_back();
      for (int i = 0; i < object->ChildCount(); ++i) {
        SceneObject* child = object->Child(i);
        if (child->IsDestroyed()) {
          objects.push_back(child);
        } else {
          stack.push_back(child);
        }
      }
      for (const auto& component : object->Components()) {
        if (component->IsDestroyed()) {
          loose.push_back(component.get());
        }
      }
    }
    for (Component* component : loose) {
      StopRoutinesOf(component);
      if (component->awoken) {
        if (component->enableNotified) {
          component->enableNotified = false;
          component->OnDisable();
        }
        component->OnDestroy();
      }
      auto& list = component->owner->components;
      std::erase_if(list, [component](const auto& c) { return c.get() == component; });
    }
    for (SceneObject* object : objects) {
      StopRoutinesBelow(object);
      SendDestroyHooks(*object);
      StopRoutinesBelow(object);
      auto& siblings = object->parent->children;
      std::erase_if(siblings, [object](const auto& c) { return c.get() == object; });
    }
  }
}

void Scene::Shutdown() {
  if (shutDown) {
    return;
  }
  shutDown = true;
  for (auto& entry : routines) {
    entry->stopped = true;
  }
  routines.clear();
  FlushDestroyed();
  for (int i = 0; i < root->ChildCount(); ++i) {
    SendDestroyHooks(*root->Child(i));
  }
  routines.clear();  // a destroy hook may have started one
  root->children.clear();
}

RoutineId Scene::StartRoutine(Component* owner, FrameRoutine routine) {
  if (!routine.Valid() || shutDown) {
    return 0;
  }
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = nextRoutineId++;
  entry->owner = owner;
  entry->routine = std::move(routine);
  RoutineEntry* raw = entry.get();
  const RoutineId id = raw->id;
  routines.push_back(std::move(entry));
  // Like any routine, it runs at once until its first wait; it may end there and be freed.
  Resume(*raw, Phase::Update);
  CompactRoutines();
  return id;
}

void Scene::StopRoutine(RoutineId id) {
  for (auto& entry : routines) {
    if (entry->id == id) {
      entry->stopped = true;
    }
  }
  CompactRoutines();
}

void Scene::StopRoutinesOf(const Component* owner) {
  for (auto& entry : routines) {
    if (entry->owner == owner) {
      entry->stopped = true;
    }
  }
  CompactRoutines();
}

void Scene::StopRoutinesBelow(const SceneObject* object) {
  for (auto& entry : routines) {
    const Component* owner = entry->owner.Get();
    if (!entry->stopped && owner != nullptr && (owner->owner == object || owner->owner->IsDescendantOf(object))) {
      entry->stopped = true;
    }
  }
  CompactRoutines();
}

std::size_t Scene::RunningRoutineCount() const {
  return static_cast<std::size_t>(
      std::count_if(routines.begin(), routines.end(), [](const auto& e) { return !e->stopped; }));
}

bool Scene::Resume(RoutineEntry& entry, Phase phase) {
  auto top = entry.routine.Coroutine();
  auto leaf = top;
  while (leaf.promise().child) {
    leaf = leaf.promise().child;
  }
  auto& promise = leaf.promise();
  bool ready = false;
  switch (promise.wait) {
    case FrameRoutine::Wait::Start:
      ready = true;
      break;
    case FrameRoutine::Wait::Seconds:
      ready = phase == Phase::Update && Time::GameTime() >= promise.resumeAt;
      break;
    case FrameRoutine::Wait::Realtime:
      ready = phase == Phase::Update && Time::RealTime() >= promise.resumeAt;
      break;
    case FrameRoutine::Wait::NextFrame:
      ready = phase == Phase::Update && Time::FrameCount() > promise.frame;
      break;
    case FrameRoutine::Wait::EndOfFrame:
      ready = phase == Phase::EndOfFrame;
      break;
    case FrameRoutine::Wait::Child:
      ready = false;
      break;
  }
  if (!ready) {
    return false;
  }
  entry.running = true;
  ++routineTickDepth;
  leaf.resume();  // a routine's exception is kept in its promise, never thrown through here
  --routineTickDepth;
  entry.running = false;
  if (top.done()) {
    entry.stopped = true;
    if (auto exception = top.promise().exception) {
      std::rethrow_exception(exception);  // a routine's failure is the frame's failure
    }
  }
  return true;
}

void Scene::TickRoutines(Phase phase) {
  const std::size_t count = routines.size();  // routines started during the tick ran already
  ++routineTickDepth;
  try {
    for (std::size_t i = 0; i < count && i < routines.size(); ++i) {
      RoutineEntry* entry = routines[i].get();
      if (!entry->stopped) {
        Resume(*entry, phase);
      }
    }
  } catch (...) {
    --routineTickDepth;
    CompactRoutines();
    throw;
  }
  --routineTickDepth;
  CompactRoutines();
}

void Scene::CompactRoutines() {
  if (routineTickDepth > 0) {
    return;  // never destroy a coroutine while one may be running
  }
  std::erase_if(routines, [](const auto& entry) { return entry->stopped && !entry->running; });
}

}  // namespace Tovrek::Engine
