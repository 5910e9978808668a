#pragma once

#include "ui/Screen.h"

namespace Tovrek::Tessary {

// The home screen ("main"). Everything on it (title, play and settings buttons) is authored;
// starting it only applies the safe-area and banner insets every screen gets.
class MainScreen : public Engine::ComponentOf<MainScreen, Screen> {};

}  // namespace Tovrek::Tessary
