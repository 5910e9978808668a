/*
 * Tracks loads by number under a mutex: StartLoad takes the next number and posts a task, and the
 * task's outcome is kept only if its number is still the newest. TakeLoaded then uses up the
 * result, and EndLoads makes pending numbers stale.
 */
#include "ads/local/LocalAd.h"

#include "ads/local/LocalAdNetwork.h"

namespace Tovrek {

void LocalAd::StartLoad(const std::string& kind, const std::string& unitId, const LocalAdRequest& request) {
  // Recorded ahead of the destroyed check, so a refused load is listed too.
  LocalAdNetwork::RecordRequest(kind, unitId, request);
  unsigned generation = 0;
  {
    std::lock_guard lock(mutex);
    if (destroyed) {
      return;
    }
    if (!rules.loadKeepsLoadedAd) {
      loaded = false;
    }
    // If load 2 starts while load 1 is pending, load 1 ends with 1 != 2 and is ignored.
    generation = ++loadGeneration;
  }
  FinishLoadLater(generation);
}

void LocalAd::FinishLoadLater(unsigned generation) {
  const LocalAdNetwork::Config config = LocalAdNetwork::CurrentConfig();
  // A weak reference, so a pending load doesn't keep a dropped ad alive.
  std::weak_ptr<LocalAd> weak = weak_from_this();
  LocalAdNetwork::Post(config.loadDelaySeconds, [weak, generation, message = config.failMessage] {
    const std::shared_ptr<LocalAd> self = weak.lock();
    if (!self) {
      return;
    }
    const bool fails = LocalAdNetwork::NextLoadFails();
    // The lock is free again before the callbacks run, so a handler may call IsLoaded or start
    // another load.
    if (!self->FinishLoad(generation, !fails)) {
      return;
    }
    if (fails) {
      self->OnAdFailedToLoad.Invoke(message);
    } else {
      self->OnAdLoaded.Invoke();
    }
  });
}

bool LocalAd::FinishLoad(unsigned generation, bool succeeded) {
  std::lock_guard lock(mutex);
  if (destroyed || generation != loadGeneration) {
    return false;
  }
  loaded = succeeded;
  return true;
}

bool LocalAd::IsLoaded() const {
  std::lock_guard lock(mutex);
  return loaded;
}

bool LocalAd::TakeLoaded() {
  std::lock_guard lock(mutex);
  if (!loaded || destroyed) {
    return false;
  }
  loaded = false;
  return true;
}

void LocalAd::EndLoads() {
  {
    std::lock_guard lock(mutex);
    loaded = false;
    ++loadGeneration;
    destroyed = rules.destroyIsFinal;
  }
  OnAdLoaded.Clear();
  OnAdFailedToLoad.Clear();
}

}  // namespace Tovrek
