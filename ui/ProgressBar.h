#pragma once

#include "engine/Component.h"
#include "engine/FrameRoutine.h"
#include "engine/Handle.h"

namespace Tovrek::Engine {
class UINode;
}

namespace Tovrek {

// A horizontal bar whose fill grows with a progress fraction (0 empty, 1 the track's width; not
// clamped). The width is applied at the end of the frame, after the layout has sized the track.
class ProgressBar : public Engine::ComponentOf<ProgressBar> {
public:
  Engine::Handle<Engine::UINode> barFillArea;  // the track: its width is the fill at progress 1
  Engine::Handle<Engine::UINode> bar;          // the fill
  float minSize = 60;                          // the fill's width at progress 0

  void SetProgress(float progress);
  // Shows the start width at once, then grows (or shrinks) it linearly after the delay.
  void SetProgressAnimated(float fromProgress, float toProgress, float animDuration, float startDelay);

  void Update() override;

private:
  float GetBarWidth(float progress) const;
  Engine::FrameRoutine ApplyAtEndOfFrame(float progress);

  // A bar that is not active cannot run routines; its last requested value waits here.
  bool setOnUpdate = false;
  float setProgress = 0;
};

}  // namespace Tovrek
