/*
 * The callback runs before Hide, and without one the popup logs a warning but still closes.
 */
#include "screens/ConsentPopup.h"

#include "engine/Log.h"

namespace Tovrek::Tessary {

void ConsentPopup::Choose(bool personalised) {
  if (onConsentChosen) {
    onConsentChosen(personalised);
  } else {
    Engine::Log::Warning("[ConsentPopup] Nobody takes the consent choice; it is not stored");
  }
  Hide(false, {std::any(personalised)});
}

}  // namespace Tovrek::Tessary
