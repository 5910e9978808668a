#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "ads/local/LocalAdCallback.h"
#include "ads/local/LocalAdRequest.h"

namespace Tovrek {

// What every ad of the local network shares: the loads it has started, which one of them still
// counts, and how a load ends. A load ends on the network's thread after the configured delay:
// the outcome is recorded, then OnAdLoaded or OnAdFailedToLoad is called, but only for the newest
// load of an ad that is still there.
class LocalAd : public std::enable_shared_from_this<LocalAd> {
public:
  // The last reference may go on the network's thread, so the destructor never touches the
  // scene: the owner takes the ad off the screen on the main thread first (Destroy).
  virtual ~LocalAd() = default;
  LocalAd(const LocalAd&) = delete;
  LocalAd& operator=(const LocalAd&) = delete;

  LocalAdCallback<> OnAdLoaded;
  LocalAdCallback<const std::string&> OnAdFailedToLoad;

  // Network thread: records the outcome of load `generation`; false when it no longer counts.
  bool FinishLoad(unsigned generation, bool succeeded);
  bool IsLoaded() const;

protected:
  struct Rules {
    // A banner on screen stays drawn while its next load runs; a full-screen ad is gone at once.
    bool loadKeepsLoadedAd = false;
    // Only an ad that is thrown away for good refuses loads after Destroy; the shared reward
    // video may be loaded again.
    bool destroyIsFinal = true;
  };
  explicit LocalAd(Rules rules_) : rules(rules_) {}

  // Records the request of `kind` ("banner", …) and starts a load; none once destroyed for good.
  void StartLoad(const std::string& kind, const std::string& unitId, const LocalAdRequest& request);
  // Takes the loaded ad for showing; false when there is none. An ad is shown once.
  bool TakeLoaded();
  // Every pending load stops counting and the loaded ad is forgotten; the load callbacks go.
  void EndLoads();

private:
  // Ends load `generation` after the configured delay, on the network's thread.
  void FinishLoadLater(unsigned generation);

  const Rules rules;
  mutable std::mutex mutex;  // the load's outcome is written on the network's thread
  bool loaded = false;
  bool destroyed = false;
  unsigned loadGeneration = 0;
};

}  // namespace Tovrek
