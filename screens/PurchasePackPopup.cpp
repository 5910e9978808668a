/*
 * Presents the offered pack with its bundle and price, and reports the player's answer through the
 * way it closes. OnShowing keeps the pack's pointer and Unlock passes the same pointer on as
 * output, so the PackInfo has to stay alive while the popup is open.
 */
#include "screens/PurchasePackPopup.h"

#include <string>

#include "engine/Log.h"
#include "puzzle/BundleInfo.h"
#include "puzzle/PackInfo.h"
#include "screens/CatalogueText.h"

namespace Tovrek::Tessary {

void PurchasePackPopup::OnShowing(const Popup::Values& inData) {
  Popup::OnShowing(inData);
  BundleInfo* const* bundle = inData.size() > 0 ? std::any_cast<BundleInfo*>(&inData[0]) : nullptr;
  PackInfo* const* pack = inData.size() > 1 ? std::any_cast<PackInfo*>(&inData[1]) : nullptr;
  // Assigned on every showing, so Unlock cannot pass on a pack left from an earlier one.
  packInfo = pack != nullptr ? *pack : nullptr;
  if (bundle == nullptr || *bundle == nullptr || packInfo == nullptr) {
    Engine::Log::Error("[PurchasePackPopup] The popup needs the bundle and the pack to offer");
    return;
  }
  if (auto* message = messageText.Get()) {
    LocalizedText::Set(*message, "purchase.message",
                       {{"bundle", CatalogueText::BundleName(**bundle)}, {"pack", CatalogueText::PackName(*packInfo)}});
  }
  if (auto* amount = amountText.Get()) {
    LocalizedText::Set(*amount, "purchase.price", {{"price", std::to_string(packInfo->unlockCoinsAmount)}});
  }
}

void PurchasePackPopup::Unlock() {
  if (packInfo == nullptr) {
    // Nothing was offered; confirming it must not look like a purchase.
    Hide(true);
    return;
  }
  // The output holds a PackInfo*, so whoever reads it has to cast to exactly that type.
  Hide(false, {std::any(packInfo)});
}

}  // namespace Tovrek::Tessary
