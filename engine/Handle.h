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
  // A handle that ends while the clone is made (a copy's short-lived local) is not remapped.
  void Forget(const HandleBase* handle) { std::erase(handles, handle); }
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
  // Copies and assignments alike are recorded while a clone is made: a component's hand-written
  // copy may fill its handles in its body rather than its member list.
  HandleBase(const HandleBase& other) : slot(other.slot), generation(other.generation) { RecordForClone(); }
  HandleBase& operator=(const HandleBase& other) {
    slot = other.slot;
    generation = other.generation;
    RecordForClone();
    return *this;
  }
  ~HandleBase() {
    if (CloneRecorder* recorder = CloneRecorder::Active()) {
      recorder->Forget(this);
    }
  }

  std::uint32_t slot = 0;
  std::uint32_t generation = 0;

private:
  void RecordForClone() {
    if (CloneRecorder* recorder = CloneRecorder::Active(); recorder != nullptr && slot != 0) {
      recorder->Record(this);
    }
  }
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
