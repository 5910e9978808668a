#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/FrameRoutine.h"
#include "engine/Handle.h"

namespace Tovrek::Engine {

class SceneObject;
class UINode;

using RoutineId = std::uint64_t;

// A behaviour attached to a scene object. The scene calls the hooks:
//   Awake       once, when the component exists and its object is first active in the hierarchy
//               (components made while the scene is built all wake after the build);
//   OnEnable    after Awake and whenever the component or its object becomes active again;
//   Start       once, before the component's first Update;
//   Update      every frame while enabled and active;
//   OnDisable   when it stops being enabled and active (also before OnDestroy);
//   OnApplicationPause(true/false) when the application pauses and resumes;
//   OnDestroy   when it is freed: at the end of the frame it was destroyed in, or at quit.
// Every component class must be copyable (cloning a template object copies its components);
// derive through ComponentOf<T> to get the copy hook for free.
class Component : public Object {
public:
  Component() = default;
  Component(const Component&);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  SceneObject* Owner() const { return owner; }
  UINode& Node() const;
  const std::string& Name() const;

  bool Enabled() const { return enabled; }
  void SetEnabled(bool value);
  // Enabled and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyed; }
  bool IsAwake() const { return awoken; }

  // Runs the routine at once until its first wait; it then goes on every frame while this
  // component lives and its object stays active.
  RoutineId StartRoutine(FrameRoutine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  template <class T>
  T* GetComponent() const;

  // A copy of this component for a clone of its object.
  virtual std::unique_ptr<Component> Clone() const = 0;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnDestroy() {}

private:
  friend class SceneObject;
  friend class Scene;

  SceneObject* owner = nullptr;  // the owning object; it outlives its components
  bool enabled = true;
  bool awoken = false;
  bool started = false;
  bool destroyed = false;       // marked for destruction at the end of the frame
  bool enableNotified = false;  // OnEnable was the last of OnEnable/OnDisable sent
};

template <class T, class Base = Component>
class ComponentOf : public Base {
public:
  std::unique_ptr<Component> Clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
};

// The component as a T, or null: dynamic_cast with its answer remembered per concrete type.
// Objects are asked for their components many times a frame (buttons look for fade groups up
// their parents, the layout pass for layouts), and a failing dynamic_cast walks the class tree
// comparing type names; a game has a few dozen component types, so the list stays short. Casts
// to an interface that is not a component (a pointer handler) stay plain dynamic_casts.
template <class T>
T* ComponentCast(Component* component) {
  if (component == nullptr) {
    return nullptr;
  }
  if constexpr (std::is_base_of_v<Component, T> && requires(Component * c) { static_cast<T*>(c); }) {
    struct Known {
      const std::type_info* type = nullptr;
      bool isT = false;
    };
    // A small table by the type's address answers almost every lookup at once; the full list
    // behind it holds every class seen.
    thread_local std::array<Known, 32> recent{};
    thread_local std::vector<Known> known;
    const std::type_info* type = &typeid(*component);
    Known& slot = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) % recent.size()];
    if (slot.type != type) {
      auto found = std::find_if(known.begin(), known.end(), [type](const Known& k) { return k.type == type; });
      if (found == known.end()) {
        known.push_back({type, dynamic_cast<T*>(component) != nullptr});
        found = std::prev(known.end());
      }
      slot = *found;
    }
    return slot.isT ? static_cast<T*>(component) : nullptr;
  } else {
    return dynamic_cast<T*>(component);
  }
}

}  // namespace Tovrek::Engine
