#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Tovrek {

// A background job: Begin once, then DoWork again and again until Stop is asked for, all on a
// thread of its own. Workers are shared objects (std::make_shared): the thread keeps its worker
// alive until it ends, so dropping every other reference never pulls the job out from under it.
class Worker : public std::enable_shared_from_this<Worker> {
public:
  std::string error;                // the job's own report; read it once Stopped is true
  std::function<void()> OnStopped;  // called on the worker thread when the job has finished

  Worker() = default;
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;
  virtual ~Worker();

  virtual void StartWorker();
  // Asks the job to end; the DoWork call under way finishes first.
  void Stop();
  bool Stopping() const;
  bool Stopped() const;
  float Progress() const;
  // Waits for the thread to end (not from the worker thread itself).
  void Join();

protected:
  virtual void DoWork() = 0;
  virtual void Begin() = 0;
  virtual void SetStopped();
  void SetProgress(float value);

private:
  void Run();

  mutable std::mutex stopLock;
  mutable std::mutex progressLock;
  bool stopping = false;
  bool stopped = false;
  float progress = 0;
  std::thread thread;
};

}  // namespace Tovrek
