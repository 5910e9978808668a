#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Tovrek::Engine {

class Scene;
class UIRenderer;

struct PlatformOptions {
  bool headless = false;
  int width = 540;
  int height = 960;
  bool sizeGiven = false;  // the player asked for this size: a remembered window size does not replace it
  float fixedDt = 1.0f / 60.0f;
  std::string assetsDir;
  std::string title = "Tessary";
};

class AudioDevice;  // engine/audio

// What the launcher runs the game on: a window with sound, or a headless twin that draws the same
// pixels offscreen, plays silently in step with game time and takes no input but the script's.
// The backends live in their own folders (engine/sdl, engine/headless); engine/Runtime.h makes one.
class Platform {
public:
  virtual ~Platform() = default;
  virtual bool IsHeadless() const = 0;
  // Turns this frame's window events into input events, key presses, screen size changes and
  // application pauses. False once the window was closed. Headless: true, and nothing happens.
  virtual bool PumpEvents() = 0;
  // Seconds the next frame lasts: the fixed step headless; measured real time (at most 0.1 s) in
  // the window.
  virtual float NextFrameSeconds() = 0;
  // Draws the scene and shows it, writing the screenshot the game asked for
  // (Device::RequestScreenshot) first. False only when that screenshot could not be written (the
  // error is logged with the path).
  virtual bool DrawFrame(Scene& scene) = 0;
  // A PNG of the last drawn frame.
  virtual bool SaveScreenshot(const std::string& path) = 0;
  virtual AudioDevice& Audio() = 0;
  virtual void SetFullscreen(bool on) = 0;
  virtual bool IsFullscreen() const = 0;
  // Asks for a window (or offscreen surface) of the size in pixels; the screen follows once the
  // system has granted it. False when the size cannot be had.
  virtual bool TryResize(int width, int height) = 0;
  // The drawing of the UI, for its clear colour and caches.
  virtual UIRenderer& UI() = 0;

  std::function<void(bool paused)> onApplicationPause;
};

}  // namespace Tovrek::Engine
