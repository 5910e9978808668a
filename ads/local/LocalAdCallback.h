#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace Tovrek {

// A callback list that the local ad network fires from its own thread while the game attaches
// and detaches on the main thread; handlers run outside the lock so that a handler may attach
// more without dead-locking.
template <class... Args>
class LocalAdCallback {
public:
  using Handler = std::function<void(Args...)>;

  std::uint64_t Add(Handler handler) {
    std::lock_guard lock(mutex);
    handlers.emplace_back(++lastToken, std::move(handler));
    return lastToken;
  }
  void Remove(std::uint64_t token) {
    std::lock_guard lock(mutex);
    std::erase_if(handlers, [token](const auto& entry) { return entry.first == token; });
  }
  void Clear() {
    std::lock_guard lock(mutex);
    handlers.clear();
  }
  void Invoke(Args... args) const {
    std::vector<std::pair<std::uint64_t, Handler>> snapshot;
    {
      std::lock_guard lock(mutex);
      snapshot = handlers;
    }
    for (const auto& entry : snapshot) {
      if (entry.second) {
        entry.second(args...);
      }
    }
  }

private:
  mutable std::mutex mutex;
  std::vector<std::pair<std::uint64_t, Handler>> handlers;
  std::uint64_t lastToken = 0;
};

}  // namespace Tovrek
