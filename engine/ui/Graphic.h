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
};

}  // namespace Tovrek::Engine
