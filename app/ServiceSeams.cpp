/*
 * Connects the managers through function objects: Install gives the currency manager a callback
 * that opens a popup, and GameManagerServices fills a struct with lambdas that forward to the
 * managers. The lambdas capture nothing and look up their manager at each call, so the struct can
 * be built before the managers are there and holds no pointer to one.
 */
#include "app/ServiceSeams.h"

#include <any>
#include <utility>

#include "engine/Log.h"
#include "services/CurrencyManager.h"
#include "services/SoundManager.h"
#include "services/Utilities.h"
#include "ui/IMobileAdsManager.h"
#include "ui/PopupManager.h"
#include "ui/ScreenManager.h"

namespace Tovrek::Tessary {

void ServiceSeams::Install() {
  CurrencyManager::SetNotEnoughCurrencyPopupRequest(
      [](const std::string& popupId, const CurrencyManager::Settings& settings) {
        if (PopupManager* popups = PopupManager::Instance()) {
          // The settings travel inside a std::any, so the popup that reads them has to ask for
          // exactly the type CurrencyManager::Settings.
          popups->Show(popupId, {std::any(settings)});
        }
      });
}

void ServiceSeams::Uninstall() { CurrencyManager::SetNotEnoughCurrencyPopupRequest(nullptr); }

GameServices ServiceSeams::GameManagerServices() {
  GameServices services;
  services.trySpend = [](const std::string& currencyId, int amount) {
    if (CurrencyManager* currencies = CurrencyManager::Instance()) {
      return currencies->TrySpend(currencyId, amount);
    }
    Engine::Log::Error("[GameManager] TrySpend | There is no currency manager, nothing can be bought");
    // False tells the caller that nothing was spent, so it must not hand out what was to be
    // bought.
    return false;
  };
  services.give = [](const std::string& currencyId, int amount) {
    if (CurrencyManager* currencies = CurrencyManager::Instance()) {
      currencies->Give(currencyId, amount);
      return;
    }
    Engine::Log::Error("[GameManager] Give | There is no currency manager, " + std::to_string(amount) + " " +
                       currencyId + " are lost");
  };
  services.playSound = [](const std::string& soundId) {
    if (SoundManager* sounds = SoundManager::Instance()) {
      sounds->Play(soundId);
    }
  };
  services.showPopup = [](const std::string& popupId, const std::vector<std::any>& data,
                          GameServices::PopupClosed closed) {
    if (PopupManager* popups = PopupManager::Instance()) {
      // Without a popup manager the closed callback is dropped uncalled, so a caller cannot count
      // on it to continue its flow.
      popups->Show(popupId, data, std::move(closed));
    }
  };
  services.showScreen = [](const std::string& screenId) {
    if (ScreenManager* screens = ScreenManager::Instance()) {
      screens->Show(screenId);
    }
  };
  services.backScreen = [] {
    if (ScreenManager* screens = ScreenManager::Instance()) {
      screens->Back();
    }
  };
  services.backToScreen = [](const std::string& screenId) {
    if (ScreenManager* screens = ScreenManager::Instance()) {
      screens->BackTo(screenId);
    }
  };
  services.showInterstitialAd = [] { return IMobileAdsManager::Current().ShowInterstitialAd(); };
  services.now = [] { return Utilities::SystemTimeInMilliseconds(); };
  return services;
}

}  // namespace Tovrek::Tessary
