/*
 * Steps the static frame clock: at a time scale of 0 game time stands still while real time and
 * the frame count go on.
 */
#include "engine/Time.h"

namespace Tovrek::Engine {

void Time::Advance(float seconds) {
  unscaledDeltaTime = seconds;
  deltaTime = seconds * timeScale;
  gameTime += deltaTime;
  realTime += seconds;
  ++frameCount;
}

void Time::Reset() {
  deltaTime = 0;
  unscaledDeltaTime = 0;
  gameTime = 0;
  realTime = 0;
  frameCount = 0;
  timeScale = 1;
}

}  // namespace Tovrek::Engine
