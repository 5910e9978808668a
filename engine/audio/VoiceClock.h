#pragma once

#include <algorithm>

namespace Tovrek::Engine {

// When a voice started sounding and how long it has been held paused since, in game seconds. Both
// audio devices keep one per voice, so that a sound card and a silent run agree on where a clip is.
struct VoiceClock {
  double startAt = 0;  // game time the clip starts (or started) sounding
  double pausedAt = 0;
  double pausedFor = 0;
  bool paused = false;

  void Pause(double now) {
    paused = true;
    pausedAt = now;
  }
  // A pause before the clip started pushes its start back (the delay waits with it); a pause while
  // it sounds freezes it where it is.
  void Resume(double now, bool started) {
    const double pause = now - pausedAt;
    if (started) {
      pausedFor += pause;
    } else {
      startAt += pause;
    }
    paused = false;
  }
  // Seconds of the clip that have sounded, not wrapped for loops.
  double Elapsed(double now) const { return std::max(0.0, (paused ? pausedAt : now) - startAt - pausedFor); }
};

}  // namespace Tovrek::Engine
