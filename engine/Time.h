#pragma once

#include <cstdint>

namespace Tovrek::Engine {

// The frame clock. The scene advances it once per frame; everything reads it.
class Time {
public:
  static float DeltaTime() { return deltaTime; }  // game seconds of this frame (scaled)
  static float UnscaledDeltaTime() { return unscaledDeltaTime; }
  static double GameTime() { return gameTime; }  // game seconds since start (scaled)
  static double RealTime() { return realTime; }  // unscaled seconds since start
  static std::uint64_t FrameCount() { return frameCount; }
  static float TimeScale() { return timeScale; }
  static void SetTimeScale(float scale) { timeScale = scale < 0 ? 0 : scale; }

  // Starts a new frame that lasted `seconds` of real time.
  static void Advance(float seconds);
  static void Reset();

private:
  static inline float deltaTime = 0;
  static inline float unscaledDeltaTime = 0;
  static inline double gameTime = 0;
  static inline double realTime = 0;
  static inline std::uint64_t frameCount = 0;
  static inline float timeScale = 1;
};

}  // namespace Tovrek::Engine
