/*
 * Carries a job's end from its own thread to the main thread: Run starts the worker, and Update
 * polls Stopped until it can hand the worker to the callback.
 */
#include "services/WorkerBehaviour.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace Tovrek {

WorkerBehaviour* WorkerBehaviour::StartWorker(std::shared_ptr<Worker> job, FinishedCallback finished) {
  auto* behaviour = Engine::SceneObject::Create("worker")->AddComponent<WorkerBehaviour>();
  behaviour->Run(std::move(job), std::move(finished));
  return behaviour;
}

void WorkerBehaviour::Run(std::shared_ptr<Worker> job, FinishedCallback finished) {
  if (!finished) {
    Engine::Log::Error("[WorkerBehaviour] A worker needs a finished callback");
  }
  worker = std::move(job);
  finishedCallback = std::move(finished);
  if (worker) {
    worker->StartWorker();
  }
}

void WorkerBehaviour::Update() {
  if (!worker || !worker->Stopped()) {
    return;
  }
  // Emptying the member first makes later updates return early, while this local reference keeps
  // the worker alive throughout the callback.
  std::shared_ptr<Worker> finished = std::move(worker);
  worker.reset();
  if (finishedCallback) {
    finishedCallback(*finished);
  }
  Engine::SceneObject::Destroy(Owner());
}

}  // namespace Tovrek
