#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/FrameRoutine.h"
#include "engine/SceneObject.h"

namespace Tovrek::Engine {

// The one running scene. It owns the object tree, wakes and starts components, runs the frame
// phases in their fixed order and frees destroyed objects at the end of each frame:
//   input → updates (Start first for new components) → routines → layout → draw
//   → end-of-frame routines → deferred destruction.
// Input, layout and drawing are hooks that the frame runner installs (engine/Runtime.h).
class Scene {
public:
  Scene();
  ~Scene();  // runs Shutdown when it was not run yet
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene being run; null outside a scene's lifetime.
  static Scene* Current();

  SceneObject& Root() const { return *root; }

  // While a build is open, components wake only when the outermost build closes, so that a
  // builder can set every authored field before any component's Awake runs.
  class Build {
  public:
    Build();
    ~Build();
    Build(const Build&) = delete;
    Build& operator=(const Build&) = delete;
  };

  struct Hooks {
    std::function<void()> input;   // delivers this frame's input events
    std::function<void()> layout;  // the layout pass
    std::function<void()> draw;    // draws the frame
  };
  void SetHooks(Hooks hooks_) { hooks = std::move(hooks_); }

  Hooks& GetHooks() { return hooks; }

  // Runs one frame that lasted `seconds` of real time.
  void RunFrame(float seconds);
  // Tells every active component that the application pauses (true) or resumes (false).
  void SendApplicationPause(bool paused);
  // Destroys every object, calling OnDisable and OnDestroy; the quit path.
  void Shutdown();
  bool IsShutDown() const { return shutDown; }

  // Every live component of type T in the scene, active or not, in tree order.
  template <class T>
  std::vector<T*> FindAll(bool includeInactive = true) const {
    return root->GetComponentsInChildren<T>(includeInactive);
  }
  template <class T>
  T* FindFirst(bool includeInactive = true) const {
    return root->GetComponentInChildren<T>(includeInactive);
  }
  // A top-level object by name, or null.
  SceneObject* FindTopLevel(std::string_view name) const;

  // Frees objects marked for destruction now (the end-of-frame step); tests call it directly.
  void FlushDestroyed();

  // Routines, owned by components.
  RoutineId StartRoutine(Component* owner, FrameRoutine routine);
  void StopRoutine(RoutineId id);
  void StopRoutinesOf(const Component* owner);
  void StopRoutinesBelow(const SceneObject* object);
  std::size_t RunningRoutineCount() const;

private:
  friend class SceneObject;
  friend class Component;

  enum class Phase { Update, EndOfFrame };
  struct RoutineEntry {
    RoutineId id = 0;
    Handle<Component> owner;  // reads as none once the component is freed
    FrameRoutine routine;
    bool stopped = false;
    bool running = false;
  };

  void QueueAwake(Component* component);
  void WakePending();
  void RunUpdates();
  void TickRoutines(Phase phase);
  bool Resume(RoutineEntry& entry, Phase phase);
  void CompactRoutines();

  std::unique_ptr<SceneObject> root;
  std::vector<Component*> runnableScratch;  // RunUpdates' list, kept so that a frame allocates nothing
  Hooks hooks;
  int buildDepth = 0;
  std::vector<Handle<Component>> pendingAwake;
  std::vector<std::unique_ptr<RoutineEntry>> routines;
  RoutineId nextRoutineId = 1;
  bool destroyPending = false;
  bool shutDown = false;
  int routineTickDepth = 0;
};

}  // namespace Tovrek::Engine
