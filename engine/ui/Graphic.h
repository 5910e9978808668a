#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace Tovrek::Engine {

// Something drawn in a node's rectangle with a tint colour. Graphics with raycastTarget set are
// what pointer events hit.
class Graphic : public Component {
public:
  Color color = Color::White();
  bool raycastTarget = true;
  // A multiplier that widgets own (a button's pressed or disabled tint), kept apart from `color`
  // so that game code can recolour a graphic without fighting the widget that tints it.
  Color stateTint = Color::White();

  // The colour to draw with, before the fade groups' alpha.
  Color DrawColor() const { return color * stateTint; }
};

}  // namespace Tovrek::Engine
