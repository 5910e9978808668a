#pragma once

#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "engine/Object.h"

namespace Tovrek::Engine {

class HandleBase;

// While a template object is being cloned, every handle copied into the clone is recorded here,
// so that handles pointing inside the template can be redirected into the clone afterwards.
class CloneRecorder {
public:
  static CloneRecorder* Active();
  static void SetActive(CloneRecorder* recorder);

  void Record(HandleBase* handle) { handles.push_back(handle); }
  const std::vector<HandleBase*>& Recorded() const { return handles; }

private:
  std::vector<HandleBase*> handles;
};

class HandleBase {
public:
  Object* Resolve() const { return Object::Resolve(slot, generation); }
  void Retarget(const Object* object) {
    slot = object ? object->ObjectSlot() : 0;
    generation = object ? object->ObjectGeneration() : 0;
  }

protected:
  HandleBase() = default;
  explicit HandleBase(const Object* object) { Retarget(object); }
  HandleBase(const HandleBase& other) : slot(other.slot), generation(other.generation) {
    if (CloneRecorder* recorder = CloneRecorder::Active(); recorder != nullptr && slot != 0) {
      recorder->Record(this);
    }
  }
  HandleBase& operator=(const HandleBase& other) = default;
  ~HandleBase() = default;

  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
};

// A reference to a scene object or component that reads as none once its target is destroyed.
// Fields that point at other objects are always handles, never raw pointers.
template <class T>
class Handle : public HandleBase {
public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) : HandleBase(object) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : HandleBase(other.Get()) {}
  Handle(const Handle&) = default;
  Handle& operator=(const Handle&) = default;

  T* Get() const {
    Object* object = Resolve();
    return object ? static_cast<T*>(object) : nullptr;
  }
  T* operator->() const {
    T* object = Get();
    if (object == nullptr) {
      throw std::logic_error("used a handle whose object is gone");
    }
    return object;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
};

}  // namespace Tovrek::Engine
