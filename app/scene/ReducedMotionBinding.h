#pragma once

#include <vector>

#include "puzzle/PlayerSettings.h"
#include "ui/Popup.h"
#include "ui/Screen.h"

namespace Tovrek::Tessary {

// Makes the screens and popups follow the player's reduced motion choice: screens switch at once
// instead of sliding or fading, popups fade in briefly instead of zooming. Their authored
// transitions are kept and put back when the choice is turned off.
void BindReducedMotion(PlayerSettings& settings, const std::vector<Screen*>& screens,
                       const std::vector<Popup*>& popups);

}  // namespace Tovrek::Tessary
