#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

namespace Tovrek::Tessary {

// Everything the game manager asks of the rest of the game while a level is played: coins, the
// completion sound, the level complete popup, screen changes, interstitials and the clock. The
// game manager only ever calls these; whoever builds the game decides what answers them. The app
// wires in the game's own managers, tests wire in fakes that record what the level flow does.
// The struct is never left with a hole: a game manager nobody wired starts with the game as it is
// without its managers.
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

  // The game with no manager behind it: nothing is bought (each refusal is logged, and so are
  // coins that had nowhere to go), nothing is shown or played, no ad starts; the clock is the
  // system clock, which needs no manager.
  static GameServices WithoutManagers();
};

}  // namespace Tovrek::Tessary
