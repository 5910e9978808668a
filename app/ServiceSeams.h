#pragma once

#include "puzzle/GameServices.h"

namespace Tovrek::Tessary {

// The few calls that run sideways between layers by the game's own rules (the coin service asks
// for a popup, which lives above it; the level flow asks for coins, sounds, popups, screens and
// interstitials) are wired here, once, by the app that knows every layer.
class ServiceSeams {
public:
  static void Install();
  static void Uninstall();
  // The level flow's services answered by the game's own managers. A manager that is missing
  // when it is asked is the game without it: nothing is bought, shown or played, no ad starts.
  static GameServices GameManagerServices();
};

}  // namespace Tovrek::Tessary
