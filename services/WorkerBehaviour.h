#pragma once

#include <functional>
#include <memory>

#include "engine/Component.h"
#include "services/Worker.h"

namespace Tovrek {

// Watches a worker from the main thread and calls the finished callback there, on the first
// frame after the job has stopped; then it removes its own object.
class WorkerBehaviour : public Engine::ComponentOf<WorkerBehaviour> {
public:
  using FinishedCallback = std::function<void(Worker&)>;

  std::shared_ptr<Worker> worker;
  FinishedCallback finishedCallback;

  // Main thread: makes an object named "worker" that watches the job, and starts the job.
  static WorkerBehaviour* StartWorker(std::shared_ptr<Worker> worker, FinishedCallback finished);
  void Run(std::shared_ptr<Worker> job, FinishedCallback finished);

  void Update() override;
};

}  // namespace Tovrek
