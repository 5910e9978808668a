#include "services/InvokeOnMainThread.h"

#include "engine/SceneObject.h"

namespace Tovrek {

std::recursive_mutex& InvokeOnMainThread::LockObj() {
  static std::recursive_mutex lock;
  return lock;
}

void InvokeOnMainThread::CreateInstance() {
  if (instance.Get() != nullptr) {
    return;
  }
  Engine::SceneObject* object = Engine::SceneObject::Create("InvokeOnMainThread");
  instance = object->AddComponent<InvokeOnMainThread>();
}

void InvokeOnMainThread::Action(Callback callback, std::any argument) {
  std::lock_guard lock(LockObj());
  actions.push_back(std::move(callback));
  args.push_back(std::move(argument));
}

std::size_t InvokeOnMainThread::PendingCount() {
  std::lock_guard lock(LockObj());
  return actions.size();
}

void InvokeOnMainThread::Update() {
  std::lock_guard lock(LockObj());
  while (!actions.empty()) {
    // Taken off the queue before it runs: a callback that throws is not run again next frame,
    // and one that queues more cannot disturb the entry being called.
    Callback callback = std::move(actions.front());
    std::any argument = std::move(args.front());
    actions.pop_front();
    args.pop_front();
    if (callback) {
      callback(std::move(argument));
    }
  }
}

void InvokeOnMainThread::OnDestroy() {
  if (instance.Get() == this) {
    instance = nullptr;
  }
}

}  // namespace Tovrek
