#pragma once

#include <string>

#include "engine/Action.h"

namespace Tovrek {

// What the UI and the game ask of advertising: the banner, interstitials and reward videos. The
// ads manager implements it and registers itself; until it does (and in every build without an
// ad network) callers get a stand-in that behaves exactly like ads that never initialise, so no
// caller needs to know whether ads exist.
class IMobileAdsManager {
public:
  // State of one ad kind. Wait is never entered by the game itself; a kind in Wait refuses to show.
  enum class AdState { None = 0, Loading = 1, Loaded = 2, Showing = 3, Shown = 4, Wait = 5 };
  enum class BannerPosition { Top = 0, TopLeft = 1, TopRight = 2, Bottom = 3, BottomLeft = 4, BottomRight = 5 };
  using AdEvent = Engine::Action<>;
  using RewardAdGrantedEvent = Engine::Action<const std::string& /*rewardId*/, double /*rewardAmount*/>;

  virtual ~IMobileAdsManager() = default;

  // The registered manager, or the never-initialised stand-in.
  static IMobileAdsManager& Current();
  static void Register(IMobileAdsManager* manager);
  // Forgets the manager if it is the registered one (it is going away).
  static void Unregister(IMobileAdsManager* manager);

  virtual bool IsInitialized() const = 0;
  // Raised once, when ads become initialised; callers add handlers and remove them by token.
  virtual AdEvent& OnInitialized() = 0;
  // Switched on in the settings with a network chosen for the kind; does not wait for initialisation.
  virtual bool AreBannerAdsEnabled() const = 0;
  virtual bool AreInterstitialAdsEnabled() const = 0;
  virtual bool AreRewardAdsEnabled() const = 0;
  virtual void ShowBannerAd() = 0;
  virtual void HideBannerAd() = 0;
  // Device pixels.
  virtual float GetBannerHeightInPixels() const = 0;
  virtual BannerPosition GetBannerPosition() const = 0;
  // True exactly when an interstitial was handed to the network to be shown now.
  virtual bool ShowInterstitialAd() = 0;
  virtual AdState RewardAdState() const = 0;
  virtual AdEvent& OnRewardAdLoaded() = 0;
  // True when a loaded reward video was handed to the network; the callbacks (either may be
  // empty) then run when that video closes and when its reward is granted, and never otherwise.
  virtual bool ShowRewardAd(AdEvent onClosedCallback, RewardAdGrantedEvent onRewardGrantedCallback) = 0;
  // The system back key, asked before the game acts on it: a full-screen ad covers the game and
  // takes the key itself, as a phone's ad would (the ad decides whether that closes it). True
  // when the key was taken; the game must then not act on it.
  virtual bool TryHandleBackKey() { return false; }
};

}  // namespace Tovrek
