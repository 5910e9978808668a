#include "board/ObjectPool.h"

#include "engine/Log.h"

namespace Tovrek {
namespace {

bool IsLive(const Engine::Handle<PoolObject>& handle) {
  PoolObject* object = handle.Get();
  return object != nullptr && !object->IsDestroyed() && !object->Owner()->IsDestroyed();
}

}  // namespace

ObjectPool::ObjectPool(const Engine::SceneObject* objectPrefab_, int initialSize, Engine::SceneObject* parent_,
                       PoolBehaviour poolBehaviour_)
    : objectPrefab(const_cast<Engine::SceneObject*>(objectPrefab_)), parent(parent_), poolBehaviour(poolBehaviour_) {
  for (int i = 0; i < initialSize; ++i) {
    CreateObject();
  }
}

ObjectPool::~ObjectPool() {
  // Clones outlive their pool (they belong to the scene); make sure none of them points back here.
  for (const auto& handle : poolObjects) {
    if (PoolObject* object = handle.Get()) {
      if (object->pool == this) {
        object->pool = nullptr;
      }
    }
  }
}

Engine::SceneObject* ObjectPool::CreatePoolContainer(Engine::SceneObject* containerParent, const std::string& name) {
  Engine::SceneObject* container = Engine::SceneObject::Create(name);
  container->SetActive(false);
  container->SetParent(containerParent, true);
  return container;
}

PoolObject* ObjectPool::CreateObject() {
  const Engine::SceneObject* prefab = objectPrefab.Get();
  if (prefab == nullptr) {
    Engine::Log::Error("[ObjectPool] CreateObject: The template object is gone.");
    return nullptr;
  }
  // Cloned straight into the container, which is inactive, so that the clone's components wake
  // only when it is first handed out rather than for one moment at the top of the scene.
  Engine::SceneObject* clone = Engine::SceneObject::Instantiate(*prefab, parent.Get());
  // Templates are kept inactive so that they never run; the clone itself is switched on, and
  // hiding is left to the pool's behaviour.
  clone->SetActive(true);
  PoolObject* marker = clone->AddComponent<PoolObject>();
  marker->pool = this;
  marker->poolIndex = poolObjects.size();
  if (poolBehaviour == PoolBehaviour::FadeGroup) {
    Engine::FadeGroup* group = clone->GetComponent<Engine::FadeGroup>();
    if (group == nullptr) {
      group = clone->AddComponent<Engine::FadeGroup>();
    }
    marker->fadeGroup = group;
  }
  poolObjects.emplace_back(marker);
  ReturnObjectToPool(*marker);
  return marker;
}

Engine::SceneObject* ObjectPool::GetObject() {
  bool instantiated = false;
  return GetObject(instantiated);
}

Engine::SceneObject* ObjectPool::GetObject(bool& instantiated) {
  instantiated = false;
  PoolObject* found = nullptr;
  while (found == nullptr && !freeIndices.empty()) {
    const Engine::Handle<PoolObject>& handle = poolObjects[freeIndices.top()];
    freeIndices.pop();
    // A clone destroyed while free, or with a parent it was handed out into, is gone for good.
    if (IsLive(handle) && handle->isInPool) {
      found = handle.Get();
    }
  }
  if (found == nullptr) {
    found = CreateObject();
    if (found == nullptr) {
      return nullptr;
    }
    instantiated = true;
  }
  switch (poolBehaviour) {
    case PoolBehaviour::SceneObject:
      found->Owner()->SetActive(true);
      break;
    case PoolBehaviour::FadeGroup:
      if (Engine::FadeGroup* group = found->fadeGroup.Get()) {
        group->alpha = 1;
        group->interactable = true;
        group->blocksInput = true;
      }
      break;
  }
  found->isInPool = false;
  return found->Owner();
}

Engine::SceneObject* ObjectPool::GetObject(Engine::SceneObject* newParent) {
  bool instantiated = false;
  return GetObject(newParent, instantiated);
}

Engine::SceneObject* ObjectPool::GetObject(Engine::SceneObject* newParent, bool& instantiated) {
  Engine::SceneObject* object = GetObject(instantiated);
  if (object != nullptr) {
    object->SetParent(newParent, false);
  }
  return object;
}

void ObjectPool::ReturnObjectToPool(PoolObject& poolObject) {
  Engine::SceneObject* object = poolObject.Owner();
  // Only a clone that was out joins the free list, so a second return adds no second entry.
  if (!poolObject.isInPool && poolObject.pool == this) {
    freeIndices.push(poolObject.poolIndex);
  }
  object->SetParent(parent.Get(), false);
  switch (poolBehaviour) {
    case PoolBehaviour::SceneObject:
      object->SetActive(false);
      break;
    case PoolBehaviour::FadeGroup:
      if (Engine::FadeGroup* group = poolObject.fadeGroup.Get()) {
        group->alpha = 0;
        group->interactable = false;
        group->blocksInput = false;
      }
      break;
  }
  poolObject.isInPool = true;
}

void ObjectPool::ReturnObjectToPool(Engine::SceneObject* object) {
  if (object == nullptr) {
    return;
  }
  PoolObject* marker = object->GetComponent<PoolObject>();
  if (marker == nullptr || marker->pool == nullptr) {
    Engine::Log::Warning("[ObjectPool] ReturnToPool: The scene object " + object->Name() +
                         " does not belong to any pool.");
    return;
  }
  marker->pool->ReturnObjectToPool(*marker);
}

void ObjectPool::ReturnChildObjectsToPool(Engine::SceneObject* parent) {
  if (parent == nullptr) {
    return;
  }
  // Backwards: each return takes the child out of this parent.
  for (int i = parent->ChildCount() - 1; i >= 0; --i) {
    ReturnObjectToPool(parent->Child(i));
  }
}

void ObjectPool::ReturnAllObjectsToPool() {
  // Newest first: clones handed out in creation order sit in their parent in that order, so each
  // one returned is its parent's last child, and the earliest-made ends last in the container,
  // where the next hand-out finds it first. Every move then costs the same, whatever the board's
  // size.
  for (std::size_t i = poolObjects.size(); i-- > 0;) {
    if (IsLive(poolObjects[i])) {
      ReturnObjectToPool(*poolObjects[i].Get());
    }
  }
}

std::vector<PoolObject*> ObjectPool::PoolObjects() const {
  std::vector<PoolObject*> objects;
  for (const auto& handle : poolObjects) {
    if (IsLive(handle)) {
      objects.push_back(handle.Get());
    }
  }
  return objects;
}

}  // namespace Tovrek
