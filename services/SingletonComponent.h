#pragma once

#include <string>
#include <typeinfo>

#include "engine/Log.h"
#include "engine/Scene.h"

namespace Tovrek {

std::string TypeDisplayName(const std::type_info& type);

// Base of the managers: one instance per class, found in the scene when asked for before the
// instance's own Awake has run (so that managers may be created in any order).
template <class T>
class SingletonComponent : public Engine::Component {
public:
  static T* Instance() {
    if (instance.Get() == nullptr) {
      if (Engine::Scene* scene = Engine::Scene::Current()) {
        instance = scene->FindFirst<T>();
      }
      if (instance.Get() == nullptr) {
        Engine::Log::Warning("[SingletonComponent] Returning null instance for component of type " +
                             TypeDisplayName(typeid(T)) + ".");
        return nullptr;
      }
    }
    return instance.Get();
  }

  // True while the instance is set and its object has not been destroyed.
  static bool Exists() {
    const T* current = instance.Get();
    return current != nullptr && !current->Owner()->IsDestroyed() && !current->IsDestroyed();
  }

  void Awake() override { SetInstance(); }

protected:
  bool SetInstance() {
    T* self = dynamic_cast<T*>(this);
    if (instance.Get() != nullptr && instance.Get() != self) {
      Engine::Log::Warning("[SingletonComponent] Instance already set for type " + TypeDisplayName(typeid(T)));
      return false;
    }
    instance = self;
    return true;
  }

private:
  static inline Engine::Handle<T> instance;
};

}  // namespace Tovrek
