#pragma once

#include <cstddef>
#include <functional>
#include <queue>
#include <string>
#include <vector>

#include "board/PoolObject.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

namespace Tovrek {

// Reusable clones of one template object. Screens that show many alike items (board tiles, list
// rows) take clones from a pool and give them back instead of destroying them, so that a new
// level or a scrolled list costs no object churn. Free clones wait, hidden, in a container.
class ObjectPool {
public:
  enum class PoolBehaviour {
    SceneObject = 0,  // free clones are deactivated
    FadeGroup = 1     // free clones stay active but are invisible and let input through
  };

  ObjectPool(const Engine::SceneObject* objectPrefab, int initialSize, Engine::SceneObject* parent,
             PoolBehaviour poolBehaviour);
  ~ObjectPool();
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  // An inactive object to hold free clones, so that they are hidden whatever the behaviour.
  static Engine::SceneObject* CreatePoolContainer(Engine::SceneObject* containerParent, const std::string& name);

  // The earliest-made free clone, or a new one; `instantiated` tells which.
  Engine::SceneObject* GetObject();
  Engine::SceneObject* GetObject(bool& instantiated);
  // The same, placed in `newParent` at its own anchored position (not its world position).
  Engine::SceneObject* GetObject(Engine::SceneObject* newParent);
  Engine::SceneObject* GetObject(Engine::SceneObject* newParent, bool& instantiated);

  template <class T>
  T* GetObject() {
    return Typed<T>(GetObject());
  }
  template <class T>
  T* GetObject(bool& instantiated) {
    return Typed<T>(GetObject(instantiated));
  }
  template <class T>
  T* GetObject(Engine::SceneObject* newParent) {
    return Typed<T>(GetObject(newParent));
  }
  template <class T>
  T* GetObject(Engine::SceneObject* newParent, bool& instantiated) {
    return Typed<T>(GetObject(newParent, instantiated));
  }

  // Takes a clone back into this pool; returning a free clone again is harmless.
  void ReturnObjectToPool(PoolObject& poolObject);
  // Returns the object to whichever pool made it; warns and leaves it alone when none did.
  static void ReturnObjectToPool(Engine::SceneObject* object);
  // Returns every child of `parent` to its pool.
  static void ReturnChildObjectsToPool(Engine::SceneObject* parent);
  // Returns every clone this pool made, free ones included.
  void ReturnAllObjectsToPool();

  PoolBehaviour Behaviour() const { return poolBehaviour; }
  // Every clone made so far that still exists, in creation order.
  std::vector<PoolObject*> PoolObjects() const;

private:
  template <class T>
  static T* Typed(Engine::SceneObject* object) {
    return object != nullptr ? object->GetComponent<T>() : nullptr;
  }
  PoolObject* CreateObject();

  Engine::Handle<Engine::SceneObject> objectPrefab;
  std::vector<Engine::Handle<PoolObject>> poolObjects;
  // The creation indices of the free clones, earliest on top, so that handing one out never
  // walks the whole pool: a board of thousands of cells takes thousands of clones in a row.
  // Entries of clones destroyed while free are dropped when they come up.
  std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> freeIndices;
  Engine::Handle<Engine::SceneObject> parent;
  PoolBehaviour poolBehaviour;
};

}  // namespace Tovrek
