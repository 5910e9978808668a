#pragma once

#include <functional>
#include <string>

#include "ads/local/LocalAdSize.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

namespace Tovrek {

// How the local ad network's test ads look: each one is a canvas of its own drawn over the whole
// game. A banner is a strip of the banner's size at its position; a full-screen ad covers
// everything and swallows the touches meant for the game below. An interstitial can be closed
// once its countdown has run; a reward video ends by itself when its countdown has run.
// Main thread only.
class LocalAdOverlay : public Engine::ComponentOf<LocalAdOverlay> {
public:
  enum class Kind { Banner, Interstitial, RewardVideo };

  // Over the game's own canvases and popups.
  static constexpr int BannerSortingOrder = 30000;
  static constexpr int FullScreenSortingOrder = 30001;

  static LocalAdOverlay* CreateBanner(const LocalAdSize& size, LocalAdPosition position);
  // onFinished runs once: when the player closes the interstitial, or when the reward video ends,
  // with whether the countdown ran out (the video was watched to its end) or the ad was stopped.
  static LocalAdOverlay* CreateFullScreen(Kind kind, float seconds, std::function<void(bool ranOut)> onFinished);
  // Removes the overlay's object (a null or destroyed overlay is fine).
  static void Remove(const Engine::Handle<LocalAdOverlay>& overlay);

  Kind GetKind() const { return kind; }
  float RemainingSeconds() const { return remaining; }
  bool CanClose() const { return kind == Kind::Interstitial && remaining <= 0; }
  // The interstitial's close button; does nothing before the countdown has run.
  void Close();
  // The system back key: closes the interstitial as Close does; stops a reward video at once.
  void OnBackKey();
  Engine::Button* CloseButton() const { return closeButton.Get(); }
  std::string CountdownText() const;

  void Update() override;

private:
  void Finish(bool ranOut);
  void RefreshCountdown();

  Kind kind = Kind::Banner;
  float remaining = 0;
  bool finished = false;
  std::function<void(bool)> onFinished;
  Engine::Handle<Engine::TextLabel> countdownLabel;
  Engine::Handle<Engine::Button> closeButton;
};

}  // namespace Tovrek
