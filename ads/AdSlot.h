#pragma once

#include <string>

#include "ui/IMobileAdsManager.h"

namespace Tovrek {

enum class AdKind { Banner, Interstitial, Reward };

// Of three things, one for each kind, the one that belongs to `kind`.
template <class T>
constexpr T& ForKind(AdKind kind, T& banner, T& interstitial, T& reward) {
  return kind == AdKind::Banner ? banner : (kind == AdKind::Interstitial ? interstitial : reward);
}

// What happens to an ad of one kind, in the order a network reports it. A banner's Closed is its
// being hidden.
enum class AdStep { Loading, Loaded, FailedToLoad, Showing, Shown, Closed };

// One ad kind's place in a network handler or in the ads manager: its state, its events and the
// words the log uses for it. Banner, interstitial and reward video all go through the same steps;
// they differ only in who moves the state and in what a close may reset.
class AdSlot {
public:
  using AdState = IMobileAdsManager::AdState;
  using AdEvent = IMobileAdsManager::AdEvent;

  explicit AdSlot(AdKind kind_) : kind(kind_) {}

  AdSlot(const AdSlot&) = delete;
  AdSlot& operator=(const AdSlot&) = delete;

  const AdKind kind;
  AdState state = AdState::None;
  AdEvent onLoading;
  AdEvent onLoaded;
  AdEvent onFailedToLoad;
  AdEvent onShowing;
  AdEvent onShown;
  AdEvent onClosed;

  AdEvent& Event(AdStep step);
  // A banner's state is its network's own: the steps leave it, and loads are not judged by it.
  bool OwnsState() const { return kind != AdKind::Banner; }
  // Moves the state as the step says.
  void Enter(AdStep step);
  bool IsUp() const { return state == AdState::Showing || state == AdState::Shown; }

  // "Interstitial", as a log line starts.
  std::string Title() const;
  // "interstitial", as a log line goes on.
  std::string Name() const;
  // "interstitial ad" — but a banner is just "banner".
  std::string Noun() const;
  // "Interstitial Ad loaded", the line each step is logged with (an error is added to a failure).
  std::string StepText(AdStep step, const std::string& error = {}) const;
};

}  // namespace Tovrek
