#pragma once

#include <any>
#include <deque>
#include <functional>
#include <mutex>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace Tovrek {

// Moves callbacks from other threads (the ad network's) onto the main thread: any thread queues
// with Action, and the queue drains on the next frame, oldest first, each callback once.
// The drain holds the lock while callbacks run, so a callback from another thread waits for it
// to end; the lock is re-entrant, so a callback that queues another one on the main thread does
// not deadlock, and the new one runs in the same drain.
class InvokeOnMainThread : public Engine::ComponentOf<InvokeOnMainThread> {
public:
  using Callback = std::function<void(std::any)>;

  // Main thread only. Creates the queue's object once; later calls do nothing.
  static void CreateInstance();
  static InvokeOnMainThread* Instance() { return instance.Get(); }
  // Any thread.
  static void Action(Callback callback, std::any argument = {});
  // Callbacks waiting for the next drain.
  static std::size_t PendingCount();

  void Update() override;
  void OnDestroy() override;

private:
  static inline Engine::Handle<InvokeOnMainThread> instance;
  static std::recursive_mutex& LockObj();
  // Kept with the lock rather than on the component, so another thread never has to look the
  // component up.
  static inline std::deque<Callback> actions;
  static inline std::deque<std::any> args;
};

}  // namespace Tovrek
