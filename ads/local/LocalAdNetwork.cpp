/*
 * Keeps one process-wide Network whose mutex guards the settings, the request log and a queue of
 * delayed tasks. Post queues a task and starts the thread if there is none; Run sleeps until the
 * earliest task is due and calls it without the lock. Shutdown stops the thread first and then
 * resets the rest.
 */
#include "ads/local/LocalAdNetwork.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <random>

namespace Tovrek {

namespace {

using Clock = std::chrono::steady_clock;

struct Network {
  std::mutex mutex;
  std::condition_variable wake;
  // Sorted by due time, so begin() is the next task to run. Tasks due at the same instant are all
  // kept, in the order they were posted.
  std::multimap<Clock::time_point, std::function<void()>> tasks;
  std::thread thread;
  std::thread::id threadId;
  bool stopping = false;
  bool initialized = false;
  std::string appId;
  LocalAdNetwork::Config config;
  std::vector<LocalAdNetwork::RecordedRequest> requests;
  std::mt19937 random{std::random_device{}()};

  // Destroying a std::thread that is still joinable ends the program, so it is stopped first.
  ~Network() { Stop(); }

  // After each wait the loop looks at everything again. If it sleeps towards a task due in 5
  // seconds and one due in 1 second is posted, the notification wakes it and begin() is now the
  // nearer task. Spurious wake-ups are harmless for the same reason.
  void Run() {
    std::unique_lock lock(mutex);
    while (!stopping) {
      if (tasks.empty()) {
        wake.wait(lock);
        continue;
      }
      // A copy: the task's entry may be dropped (Shutdown) while this thread waits for it.
      const Clock::time_point due = tasks.begin()->first;
      if (due > Clock::now()) {
        wake.wait_until(lock, due);
        continue;
      }
      // Taken out of the queue while locked, so clearing the queue or posting more can't touch the
      // task that is running.
      std::function<void()> task = std::move(tasks.begin()->second);
      tasks.erase(tasks.begin());
      // The game's callbacks take the main-thread queue's lock; holding ours meanwhile could
      // dead-lock against a main-thread call into the network.
      lock.unlock();
      if (task) {
        task();
      }
      lock.lock();
    }
  }

  void Stop() {
    // The thread is moved out so that it can be joined without the lock. Run needs the mutex to
    // leave its wait and see the stopping flag, so joining with the mutex held would never return.
    std::thread finishing;
    {
      std::lock_guard lock(mutex);
      stopping = true;
      tasks.clear();
      finishing = std::move(thread);
    }
    wake.notify_all();
    if (finishing.joinable() && finishing.get_id() != std::this_thread::get_id()) {
      finishing.join();
    } else if (finishing.joinable()) {
      finishing.detach();
    }
    std::lock_guard lock(mutex);
    // Lowered after the join; otherwise the thread started by the next Post would leave Run at
    // once.
    stopping = false;
    threadId = {};
  }
};

Network& TheNetwork() {
  static Network network;
  return network;
}

}  // namespace

void LocalAdNetwork::Configure(const Config& config) {
  Network& network = TheNetwork();
  std::lock_guard lock(network.mutex);
  network.config = config;
}

LocalAdNetwork::Config LocalAdNetwork::CurrentConfig() {
  Network& network = TheNetwork();
  std::lock_guard lock(network.mutex);
  return network.config;
}

void LocalAdNetwork::Initialize(const std::string& appId) {
  Network& network = TheNetwork();
  std::lock_guard lock(network.mutex);
  network.initialized = true;
  network.appId = appId;
}

bool LocalAdNetwork::IsInitialized() {
  Network& network = TheNetwork();
  std::lock_guard lock(network.mutex);
  return network.initialized;
}

std::string LocalAdNetwork::AppId() {
  Network& network = TheNetwork();
  std::lock_guard lock(network.mutex);
  return network.appId;
}

void LocalAdNetwork::Post(float delaySeconds, std::function<void()> task) {
  Network& network = TheNetwork();
  {
    std::lock_guard lock(network.mutex);
    // The new thread blocks on the mutex until this scope ends, so threadId is set before its
    // first task runs.
    if (!network.thread.joinable()) {
      network.thread = std::thread([&network] { network.Run(); });
      network.threadId = network.thread.get_id();
    }
    // A negative delay counts as zero, which makes the task due at once.
    const auto delay = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(delaySeconds < 0 ? 0.0 : static_cast<double>(delaySeconds)));
    network.tasks.emplace(Clock::now() + delay, std::move(task));
  }
  network.wake.notify_all();
}

bool LocalAdNetwork::NextLoadFails() {
  Network& network = TheNetwork();
  std::lock_guard lock(network.mutex);
  const float share = network.config.failShare;
  // The two ends are settled without a draw, so 0 never fails and 1 always does. In between, a
  // share of 0.25 fails a draw of 0.1 and passes one of 0.6.
  if (share <= 0) {
    return false;
  }
  if (share >= 1) {
    return true;
  }
  return std::uniform_real_distribution<float>(0, 1)(network.random) < share;
}

void LocalAdNetwork::RecordRequest(const std::string& kind, const std::string& unitId, const LocalAdRequest& request) {
  Network& network = TheNetwork();
  std::lock_guard lock(network.mutex);
  network.requests.push_back({kind, unitId, request});
}

std::vector<LocalAdNetwork::RecordedRequest> LocalAdNetwork::Requests() {
  Network& network = TheNetwork();
  std::lock_guard lock(network.mutex);
  return network.requests;
}

std::thread::id LocalAdNetwork::ThreadId() {
  Network& network = TheNetwork();
  std::lock_guard lock(network.mutex);
  return network.threadId;
}

void LocalAdNetwork::Shutdown() {
  Network& network = TheNetwork();
  // Stop locks the same non-recursive mutex, so it has to run before the lock below is taken.
  network.Stop();
  std::lock_guard lock(network.mutex);
  network.initialized = false;
  network.appId.clear();
  network.requests.clear();
  network.config = Config{};
}

}  // namespace Tovrek
