#pragma once

#include "engine/Handle.h"
#include "engine/ui/TextLabel.h"
#include "ui/Popup.h"

namespace Tovrek::Tessary {

class PackInfo;

// The popup ("purchase_pack") that asks the player to confirm buying a coin-locked pack. It only
// confirms: the bundle screen spends the coins when it closes with the pack as its output.
// Input: [0] the pack's BundleInfo*, [1] the PackInfo*.
class PurchasePackPopup : public Engine::ComponentOf<PurchasePackPopup, Popup> {
public:
  Engine::Handle<Engine::TextLabel> messageText;
  Engine::Handle<Engine::TextLabel> amountText;
  PackInfo* packInfo = nullptr;

  // Bound to the unlock button.
  void Unlock();

protected:
  void OnShowing(const Popup::Values& inData) override;
};

}  // namespace Tovrek::Tessary
