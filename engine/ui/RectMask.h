#pragma once

#include "engine/Component.h"

namespace Tovrek::Engine {

// Clips everything below its node to the node's rectangle (a scroll view's viewport), for drawing
// and for pointer hits alike.
class RectMask : public ComponentOf<RectMask> {};

}  // namespace Tovrek::Engine
