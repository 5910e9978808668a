#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/local/LocalAdRequest.h"

namespace Tovrek {

// The game's own ad network, standing in for a real one on machines without an ad SDK. It
// behaves like one where the game can tell: loads finish after a delay on the network's own
// thread, some share of them fail, and every callback arrives on that thread. Its ads are test
// ads drawn by the game itself; nothing leaves the machine.
class LocalAdNetwork {
public:
  struct Config {
    float loadDelaySeconds = 1;
    float failShare = 0;  // 0 … 1 of the loads fail
    std::string failMessage = "No fill from the local test network";
    float interstitialCloseDelaySeconds = 3;
    float rewardVideoSeconds = 5;
    std::string rewardType = "coins";
    double rewardAmount = 1;
  };

  // Every request the network was sent, for the developer (and the tests) to look at.
  struct RecordedRequest {
    std::string kind;  // "banner", "interstitial" or "reward"
    std::string unitId;
    LocalAdRequest request;
  };

  static void Configure(const Config& config);
  static Config CurrentConfig();

  static void Initialize(const std::string& appId);
  static bool IsInitialized();
  static std::string AppId();

  // Runs the task on the network's thread after the delay (real seconds).
  static void Post(float delaySeconds, std::function<void()> task);
  // Decided on the network's thread for each load, by the configured share.
  static bool NextLoadFails();
  static void RecordRequest(const std::string& kind, const std::string& unitId, const LocalAdRequest& request);
  static std::vector<RecordedRequest> Requests();

  // The thread callbacks arrive on (empty while it is not running).
  static std::thread::id ThreadId();

  // Stops the thread and drops every pending task, forgets the initialisation, the requests and
  // the configuration; the next Post starts a fresh thread.
  static void Shutdown();
};

}  // namespace Tovrek
