#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

namespace Tovrek::Tessary {

// Everything the game manager asks of the rest of the game while a level is played: coins, the
// completion sound, the level complete popup, screen changes, interstitials and the clock. A hook
// that is set replaces the game's own manager for that one call, which is how tests record what
// the level flow does; a hook that is not set goes to the game's manager (currency, sound, popup,
// screen and ads managers, the system clock), and when that manager is missing the call does what
// the game does without it: nothing is bought, shown or played and no ad starts.
struct GameServices {
  using PopupClosed = std::function<void(bool cancelled, const std::vector<std::any>& outData)>;

  std::function<bool(const std::string& currencyId, int amount)> trySpend;
  std::function<void(const std::string& currencyId, int amount)> give;
  std::function<void(const std::string& soundId)> playSound;
  std::function<void(const std::string& popupId, const std::vector<std::any>& inData, PopupClosed closed)> showPopup;
  std::function<void(const std::string& screenId)> showScreen;
  std::function<void()> backScreen;
  std::function<void(const std::string& screenId)> backToScreen;
  // True exactly when an interstitial starts showing.
  std::function<bool()> showInterstitialAd;
  // Milliseconds since 1970-01-01 00:00 UTC, fraction included.
  std::function<double()> now;
};

}  // namespace Tovrek::Tessary
