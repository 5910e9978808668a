#pragma once

#include "engine/Component.h"
#include "engine/FrameRoutine.h"

namespace Tovrek {

// Runs a routine on an object of its own ("routine"), so that the routine goes on after the
// object that started it is gone; the object removes itself when the routine ends.
class FrameRoutineStarter : public Engine::ComponentOf<FrameRoutineStarter> {
public:
  static void Launch(Engine::FrameRoutine routine);
};

}  // namespace Tovrek
