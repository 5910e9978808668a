/*
 * Builds, moves, activates, clones and marks for destruction the objects of the scene tree. Each
 * parent owns its children, and a hidden root sits above the top-level objects. A component wakes
 * when it is attached to an active object, or through the scene's queue while a build is open;
 * later changes of activity pass down the tree as OnEnable and OnDisable. Destroying only sets
 * marks here: Scene::FlushDestroyed runs the hooks and frees the memory.
 */
#include "engine/SceneObject.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <unordered_map>

#include "engine/Scene.h"

namespace Tovrek::Engine {

SceneObject::SceneObject(std::string name_, SceneObject* parent_) : name(std::move(name_)), parent(parent_) {}

SceneObject::~SceneObject() {
  // Children go while this object's components still exist. Components then go newest first, so
  // the UI node that Create attached goes last.
  children.clear();
  while (!components.empty()) {
    components.pop_back();
  }
}

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
  Scene* scene = Scene::Current();
  if (scene == nullptr) {
    throw std::logic_error("SceneObject::Create needs a running scene");
  }
  SceneObject* owner = parent != nullptr ? parent : &scene->Root();
  auto object = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), owner));
  SceneObject* raw = object.get();
  // Linked into the tree before the UI node is attached, because attaching may run Awake at once.
  owner->children.push_back(std::move(object));
  raw->AddComponent<UINode>();
  return raw;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->owner = this;
  // The first UI node attached is cached. SetParent uses it without a check, which is why
  // DestroyComponent refuses to remove it.
  if (node == nullptr) {
    node = dynamic_cast<UINode*>(raw);
  }
  components.push_back(std::move(component));
  Scene* scene = Scene::Current();
  if (scene != nullptr && scene->buildDepth > 0) {
    scene->QueueAwake(raw);
    return;
  }
  // On an inactive object nothing runs now; RefreshActivation wakes the component once the object
  // becomes active.
  if (ActiveInHierarchy()) {
    // Set before the call, so an Awake that toggles activity cannot wake the same component again.
    raw->awoken = true;
    raw->Awake();
    // Awake may have changed the activity or already caused OnEnable, so both are read afresh. The
    // enableNotified flag keeps OnEnable and OnDisable in pairs.
    if (raw->IsActiveAndEnabled() && !raw->enableNotified) {
      raw->enableNotified = true;
      raw->OnEnable();
    }
  }
}

SceneObject* SceneObject::Parent() const {
  Scene* scene = Scene::Current();
  // Top-level objects report no parent, which also keeps the root's name out of Path.
  if (scene != nullptr && parent == &scene->Root()) {
    return nullptr;
  }
  return parent;
}

std::string SceneObject::Path() const {
  std::string path = name;
  for (const SceneObject* p = Parent(); p != nullptr; p = p->Parent()) {
    path = p->name + "/" + path;
  }
  return path;
}

bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* object = this; object != nullptr; object = object->parent) {
    if (!object->activeSelf) {
      return false;
    }
  }
  return true;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf == active) {
    return;
  }
  activeSelf = active;
  RefreshActivation();
}

void SceneObject::RefreshActivation() {
  Scene* scene = Scene::Current();
  const bool building = scene != nullptr && scene->buildDepth > 0;
  const bool active = ActiveInHierarchy();
  if (!active && scene != nullptr) {
    // Routines of the subtree stop before its OnDisable hooks run, and nothing here restarts them
    // on reactivation.
    scene->StopRoutinesBelow(this);
  }
  // By index: a hook may add components or children while we walk.
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component* component = components[i].get();
    if (component->destroyed) {
      continue;
    }
    if (active && !component->awoken && !building) {
      component->awoken = true;
      component->Awake();
    }
    if (!component->awoken) {
      continue;
    }
    const bool shouldBeEnabled = component->IsActiveAndEnabled();
    if (shouldBeEnabled && !component->enableNotified) {
      component->enableNotified = true;
      component->OnEnable();
    } else if (!shouldBeEnabled && component->enableNotified) {
      component->enableNotified = false;
      component->OnDisable();
    }
  }
  for (std::size_t i = 0; i < children.size(); ++i) {
    // A child that is itself switched off was inactive before and stays so, whatever its parent
    // does; its subtree needs no visit.
    if (children[i]->activeSelf) {
      children[i]->RefreshActivation();
    }
  }
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorldPosition) {
  Scene* scene = Scene::Current();
  SceneObject* target = newParent != nullptr ? newParent : &scene->Root();
  if (target == parent) {
    return;
  }
  // Under its own descendant the object would be cut off from the root, and the walks up the
  // parent chain would never end.
  if (target == this || target->IsDescendantOf(this)) {
    throw std::logic_error("SceneObject::SetParent would make a loop: " + Path());
  }
  // Measured under the old parent; after the relinking below, the same calls would answer for the
  // new one.
  const Vec2 worldPosition = node->WorldPosition();
  const Vec2 worldScale = node->LossyScale();
  const bool wasActive = ActiveInHierarchy();

  // Searched from the end: what moves is mostly the newest child (a pooled tile, a dragged piece),
  // and taking the last child out shifts nothing, so moving thousands of tiles stays linear.
  auto& siblings = parent->children;
  const auto found =
      std::find_if(siblings.rbegin(), siblings.rend(), [this](const auto& c) { return c.get() == this; });
  // A reverse iterator's base lies one past its element. If this is the last of three children,
  // base is the end and stepping back gives index 2.
  const auto it = std::prev(found.base());
  // Ownership is taken out before the erase, which would otherwise delete this object in the
  // middle of its own method.
  std::unique_ptr<SceneObject> self = std::move(*it);
  siblings.erase(it);
  parent = target;
  target->children.push_back(std::move(self));

  if (keepWorldPosition) {
    const Vec2 parentScale = target == &scene->Root() ? Vec2{1, 1} : target->node->LossyScale();
    if (parentScale.x != 0 && parentScale.y != 0) {
      // The local scale is what remains after the new parent's: world 3 under parent 2 gives 1.5.
      // With a zero parent scale on either axis there is nothing to divide by, so the local scale
      // stays.
      node->localScale = {worldScale.x / parentScale.x, worldScale.y / parentScale.y};
    }
    node->SetWorldPosition(worldPosition);
  }
  if (wasActive != ActiveInHierarchy()) {
    RefreshActivation();
  }
}

// Siblings marked destroyed still count, since they stay in the list until the flush. The object
// must have a parent, so the root cannot be asked.
int SceneObject::SiblingIndex() const {
  const auto& siblings = parent->children;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void SceneObject::SetSiblingIndex(int index) {
  auto& siblings = parent->children;
  const int current = SiblingIndex();
  index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  if (current == index) {
    return;
  }
  std::unique_ptr<SceneObject> self = std::move(siblings[static_cast<std::size_t>(current)]);
  siblings.erase(siblings.begin() + current);
  // The index is the place in the final order, so it needs no correction for the erase: moving A
  // in A, B, C to 2 leaves B, C and then gives B, C, A.
  siblings.insert(siblings.begin() + index, std::move(self));
}

void SceneObject::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(parent->children.size()) - 1); }

void SceneObject::SetAsFirstSibling() { SetSiblingIndex(0); }

bool SceneObject::IsDescendantOf(const SceneObject* ancestor) const {
  for (const SceneObject* p = parent; p != nullptr; p = p->parent) {
    if (p == ancestor) {
      return true;
    }
  }
  return false;
}

// Takes one path segment per round and looks only among direct children. The first live child with
// the name wins, with no return to a later namesake; an empty path gives this object, and a
// missing segment gives null.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty() && current != nullptr) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const auto& child : current->children) {
      if (child->name == part && !child->destroyed) {
        next = child.get();
        break;
      }
    }
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(current);
}

void SceneObject::MarkDestroyed() {
  destroyed = true;
  for (auto& child : children) {
    child->MarkDestroyed();
  }
}

void SceneObject::Destroy(SceneObject* object) {
  if (object == nullptr || object->destroyed) {
    return;
  }
  object->MarkDestroyed();
  if (Scene* scene = Scene::Current()) {
    // FlushDestroyed does nothing unless this flag is set, so a mark without it would wait for
    // some later destruction.
    scene->destroyPending = true;
  }
}

void SceneObject::DestroyComponent(Component* component) {
  if (component == nullptr || component->destroyed) {
    return;
  }
  if (component == node) {
    throw std::logic_error("the UI node of an object cannot be destroyed alone: " + Path());
  }
  component->destroyed = true;
  if (Scene* scene = Scene::Current()) {
    scene->destroyPending = true;
  }
}

SceneObject* SceneObject::CloneTree(const SceneObject& original, SceneObject* parent,
                                    std::vector<std::pair<const Object*, Object*>>& mapping) {
  auto object = std::unique_ptr<SceneObject>(new SceneObject(original.name, parent));
  SceneObject* clone = object.get();
  clone->activeSelf = original.activeSelf;
  clone->layer = original.layer;
  parent->children.push_back(std::move(object));
  mapping.emplace_back(&original, clone);
  for (const auto& component : original.components) {
    if (component->destroyed) {
      continue;
    }
    std::unique_ptr<Component> copy = component->Clone();
    // Set directly rather than through Attach, which could wake the copy before the rest of the
    // tree exists.
    copy->owner = clone;
    mapping.emplace_back(component.get(), copy.get());
    if (clone->node == nullptr) {
      clone->node = dynamic_cast<UINode*>(copy.get());
    }
    clone->components.push_back(std::move(copy));
  }
  for (const auto& child : original.children) {
    if (!child->destroyed) {
      CloneTree(*child, clone, mapping);
    }
  }
  return clone;
}

SceneObject* SceneObject::Instantiate(const SceneObject& original, SceneObject* parent) {
  Scene* scene = Scene::Current();
  if (scene == nullptr) {
    throw std::logic_error("SceneObject::Instantiate needs a running scene");
  }
  SceneObject* owner = parent != nullptr ? parent : &scene->Root();
  std::vector<std::pair<const Object*, Object*>> mapping;
  CloneRecorder recorder;
  // The previous recorder is put back on both ways out, so a clone made during another clone does
  // not end the outer recording.
  CloneRecorder* previous = CloneRecorder::Active();
  CloneRecorder::SetActive(&recorder);
  SceneObject* clone = nullptr;
  try {
    clone = CloneTree(original, owner, mapping);
  } catch (...) {
    CloneRecorder::SetActive(previous);
    throw;
  }
  CloneRecorder::SetActive(previous);

  // Handles copied into the clone that point inside the original now point inside the clone.
  std::unordered_map<const Object*, Object*> remap(mapping.begin(), mapping.end());
  for (HandleBase* handle : recorder.Recorded()) {
    // If A's component points at its child B, the copy's handle moves to the new B. Targets
    // outside the original are not in the map and stay as they are.
    if (auto it = remap.find(handle->Resolve()); it != remap.end()) {
      handle->Retarget(it->second);
    }
  }

  // Wake the clone's components once the whole clone exists, in tree order.
  Scene::Build build;
  for (const auto& [from, to] : mapping) {
    (void)from;
    if (auto* component = dynamic_cast<Component*>(to)) {
      scene->QueueAwake(component);
    }
  }
  // Returning closes the build, which wakes the queued components now, or later if an outer build
  // is still open.
  return clone;
}

}  // namespace Tovrek::Engine
