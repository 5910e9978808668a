#pragma once

#include <functional>

#include "engine/Handle.h"
#include "engine/ui/TextLabel.h"
#include "ui/Popup.h"

namespace Tovrek::Tessary {

// Asks the player whether ads may be personalised. The choice goes to whoever owns the consent
// (the ads manager), through onConsentChosen; the popup closes with it as its only output value.
class ConsentPopup : public Engine::ComponentOf<ConsentPopup, Popup> {
public:
  std::function<void(bool personalised)> onConsentChosen;

  // Bound to the two buttons.
  void OnPersonalisedClicked() { Choose(true); }
  void OnNonPersonalisedClicked() { Choose(false); }

private:
  void Choose(bool personalised);
};

}  // namespace Tovrek::Tessary
