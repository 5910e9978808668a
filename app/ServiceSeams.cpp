#include "app/ServiceSeams.h"

#include <any>

#include "services/CurrencyManager.h"
#include "ui/PopupManager.h"

namespace Tovrek::Tessary {

void ServiceSeams::Install() {
  CurrencyManager::SetNotEnoughCurrencyPopupRequest(
      [](const std::string& popupId, const CurrencyManager::Settings& settings) {
        if (PopupManager::Exists()) {
          PopupManager::Instance()->Show(popupId, Popup::Values{std::any(settings)});
        }
      });
}

void ServiceSeams::Uninstall() { CurrencyManager::SetNotEnoughCurrencyPopupRequest(nullptr); }

}  // namespace Tovrek::Tessary
