#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/UINode.h"

namespace Tovrek::Engine {

class Scene;

// An object of the running scene: a name, an active switch, a parent, children and components.
// Every object has a UINode as its first component. The scene owns the tree; an object owns its
// components and children. Destroy is deferred to the end of the frame.
class SceneObject : public Object {
public:
  // Creates an object under the parent, or at the top of the scene when the parent is null.
  static SceneObject* Create(std::string name, SceneObject* parent = nullptr);
  // Clones a template object with all its children and components under the parent; handles in
  // the clone that pointed inside the template point at the clone's own objects.
  static SceneObject* Instantiate(const SceneObject& original, SceneObject* parent);
  // Marks the object and everything below it; it is freed at the end of the frame.
  static void Destroy(SceneObject* object);

  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject() override;

  const std::string& Name() const { return name; }
  void SetName(std::string value) { name = std::move(value); }
  // Slash-separated names from the top of the scene, for logs and dumps.
  std::string Path() const;

  bool ActiveSelf() const { return activeSelf; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);
  bool IsDestroyed() const { return destroyed; }

  int Layer() const { return layer; }
  void SetLayer(int value) { layer = value; }

  // Null for an object at the top of the scene.
  SceneObject* Parent() const;
  void SetParent(SceneObject* newParent, bool keepWorldPosition = true);
  int ChildCount() const { return static_cast<int>(children.size()); }
  SceneObject* Child(int index) const { return children[static_cast<std::size_t>(index)].get(); }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsDescendantOf(const SceneObject* ancestor) const;
  // A descendant by a slash-separated path of child names ("Top/Title").
  SceneObject* Find(std::string_view path) const;

  UINode& Node() const { return *node; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& component : components) {
      if (component->destroyed) {
        continue;
      }
      if (auto* found = ComponentCast<T>(component.get())) {
        return found;
      }
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components) {
      if (auto* match = ComponentCast<T>(component.get()); match != nullptr && !component->destroyed) {
        found.push_back(match);
      }
    }
    return found;
  }
  // This object's or the first descendant's component, depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) {
      return nullptr;
    }
    if (T* own = GetComponent<T>()) {
      return own;
    }
    for (const auto& child : children) {
      if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
        return found;
      }
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* object = this; object != nullptr; object = object->Parent()) {
      if (T* found = object->GetComponent<T>()) {
        return found;
      }
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
  void DestroyComponent(Component* component);

private:
  friend class Scene;
  friend class Component;

  SceneObject(std::string name, SceneObject* parent);
  void Attach(std::unique_ptr<Component> component);
  void MarkDestroyed();
  // Sends OnEnable/OnDisable (and the first Awake) to every component whose state changed.
  void RefreshActivation();
  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) {
      return;
    }
    for (const auto& component : components) {
      if (auto* match = ComponentCast<T>(component.get()); match != nullptr && !component->destroyed) {
        found.push_back(match);
      }
    }
    for (const auto& child : children) {
      child->CollectInChildren(found, includeInactive);
    }
  }
  static SceneObject* CloneTree(const SceneObject& original, SceneObject* parent,
                                std::vector<std::pair<const Object*, Object*>>& mapping);

  std::string name;
  bool activeSelf = true;
  bool destroyed = false;
  int layer = 0;
  SceneObject* parent = nullptr;  // the scene's hidden root for objects at the top
  UINode* node = nullptr;
  std::vector<std::unique_ptr<Component>> components;
  std::vector<std::unique_ptr<SceneObject>> children;
};

template <class T>
T* Component::GetComponent() const {
  return owner->GetComponent<T>();
}

}  // namespace Tovrek::Engine
