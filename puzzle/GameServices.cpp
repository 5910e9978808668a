/*
 * Gives each callback of GameServices an answer that needs no manager, since calling an empty
 * std::function throws. The false from trySpend makes TryUseHint stop before it records a hint.
 */
#include "puzzle/GameServices.h"

#include "engine/Log.h"
#include "services/Utilities.h"

namespace Tovrek::Tessary {

GameServices GameServices::WithoutManagers() {
  GameServices services;
  services.trySpend = [](const std::string&, int) {
    Engine::Log::Error("[GameManager] TrySpend | There is no currency manager, nothing can be bought");
    return false;
  };
  services.give = [](const std::string& currencyId, int amount) {
    Engine::Log::Error("[GameManager] Give | There is no currency manager, " + std::to_string(amount) + " " +
                       currencyId + " are lost");
  };
  services.playSound = [](const std::string&) {};
  // The closed callback is dropped without being called, so whatever the caller left for the
  // popup's closing does not run.
  services.showPopup = [](const std::string&, const std::vector<std::any>&, PopupClosed) {};
  services.showScreen = [](const std::string&) {};
  services.backScreen = [] {};
  services.backToScreen = [](const std::string&) {};
  services.showInterstitialAd = [] { return false; };
  services.now = [] { return Utilities::SystemTimeInMilliseconds(); };
  return services;
}

}  // namespace Tovrek::Tessary
