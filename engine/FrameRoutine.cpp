/*
 * Notes in the promise what a routine waits for, then suspends it; even a wait of zero seconds
 * gives up control.
 */
#include "engine/FrameRoutine.h"

#include "engine/Time.h"

namespace Tovrek::Engine {

std::suspend_always FrameRoutine::promise_type::await_transform(WaitForSeconds w) {
  wait = Wait::Seconds;
  // An absolute time, fixed when the wait begins; the realtime overload takes its own from the
  // unscaled clock.
  resumeAt = Time::GameTime() + w.seconds;
  return {};
}

std::suspend_always FrameRoutine::promise_type::await_transform(WaitForSecondsRealtime w) {
  wait = Wait::Realtime;
  resumeAt = Time::RealTime() + w.seconds;
  return {};
}

std::suspend_always FrameRoutine::promise_type::await_transform(NextFrame) {
  wait = Wait::NextFrame;
  frame = Time::FrameCount();
  return {};
}

std::suspend_always FrameRoutine::promise_type::await_transform(EndOfFrame) {
  wait = Wait::EndOfFrame;
  frame = Time::FrameCount();
  return {};
}

}  // namespace Tovrek::Engine
