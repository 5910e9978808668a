#include "services/Worker.h"

#include <exception>

#include "engine/Log.h"

namespace Tovrek {

Worker::~Worker() {
  if (thread.joinable()) {
    // The last reference can be the thread's own, dropped as it ends; it cannot wait for itself.
    if (thread.get_id() == std::this_thread::get_id()) {
      thread.detach();
    } else {
      thread.join();
    }
  }
}

void Worker::StartWorker() {
  std::shared_ptr<Worker> self = shared_from_this();
  thread = std::thread([self] { self->Run(); });
}

void Worker::Run() {
  try {
    Begin();
    while (!Stopping()) {
      DoWork();
    }
  } catch (const std::exception& exception) {
    // An exception leaving a thread would end the whole game; it ends only this job.
    error = exception.what();
    Engine::Log::Error("[Worker] The job failed: " + error);
  }
  SetStopped();
}

void Worker::Stop() {
  std::lock_guard lock(stopLock);
  stopping = true;
}

bool Worker::Stopping() const {
  std::lock_guard lock(stopLock);
  return stopping;
}

bool Worker::Stopped() const {
  std::lock_guard lock(stopLock);
  return stopped;
}

float Worker::Progress() const {
  std::lock_guard lock(progressLock);
  return progress;
}

void Worker::SetProgress(float value) {
  std::lock_guard lock(progressLock);
  progress = value;
}

void Worker::SetStopped() {
  {
    std::lock_guard lock(stopLock);
    stopped = true;
  }
  if (OnStopped) {
    OnStopped();
  }
}

void Worker::Join() {
  if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) {
    thread.join();
  }
}

}  // namespace Tovrek
