#pragma once

#include "engine/Component.h"
#include "engine/FrameRoutine.h"
#include "engine/Handle.h"

namespace Tovrek::Engine {
class UINode;
}

namespace Tovrek {

class UIAnimation;

// A horizontal bar whose fill grows with a progress fraction (0 empty, 1 the track's width; not
// clamped). The width is applied at the end of the frame, after the layout has sized the track.
// At 0 (or below) the fill is not drawn at all: its smallest width is a round dot, which would
// read as progress already made.
class ProgressBar : public Engine::ComponentOf<ProgressBar> {
public:
  Engine::Handle<Engine::UINode> barFillArea;  // the track: its width is the fill at progress 1
  Engine::Handle<Engine::UINode> bar;          // the fill
  float minSize = 60;                          // the fill's width at the smallest progress shown

  // Shows the progress, ending an animation still running: the last value set is what the bar
  // shows, so it never contradicts a counter set beside it.
  void SetProgress(float progress);
  // Shows the start width at once, then grows (or shrinks) it linearly after the delay.
  void SetProgressAnimated(float fromProgress, float toProgress, float animDuration, float startDelay);

  void Update() override;

  // Whether the fill is drawn now.
  bool IsFillShown() const;

private:
  float GetBarWidth(float progress) const;
  void CancelPending();
  void ShowFill(bool shown);
  Engine::FrameRoutine ApplyAtEndOfFrame(float progress);

  // A bar that is not active cannot run routines; its last requested value waits here.
  bool setOnUpdate = false;
  float setProgress = 0;
  Engine::RoutineId applyRoutine = 0;
  // The running animation, and where it started and ends, to know when the fill appears.
  Engine::Handle<UIAnimation> animation;
  float animFrom = 0;
  float animTo = 0;
  float animTimeLeft = 0;
};

}  // namespace Tovrek
