#pragma once

namespace Tovrek::Tessary {

// The few calls that run sideways between layers by the game's own rules (the coin service asks
// for a popup, which lives above it) are wired here, once, by the app that knows every layer.
class ServiceSeams {
public:
  static void Install();
  static void Uninstall();
};

}  // namespace Tovrek::Tessary
