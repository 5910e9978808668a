#pragma once

#include <memory>
#include <string>

#include "engine/Platform.h"

namespace Tovrek::Engine {

class SdlPlatform;

// The game in a browser page: SDL's window is the page's canvas, which fills the viewport at the
// device's pixel ratio and follows rotation and resizing; touches and the mouse arrive as SDL
// events and take the desktop's pointer path. The browser calls each frame (an animation frame),
// so the platform never sleeps.
//
// The page can go away without another frame: a tab is hidden, closed or thrown out of memory in
// the background. Hiding the page (visibilitychange) and leaving it (pagehide) pause the game at
// once, from the page's own event, which writes the save; the browser's back gesture is the
// game's back key.
class WebPlatform : public Platform {
public:
  static std::unique_ptr<WebPlatform> Create(const PlatformOptions& options, std::string& error);
  ~WebPlatform() override;

  bool IsHeadless() const override { return false; }
  bool PumpEvents() override;
  float NextFrameSeconds() override;
  bool DrawFrame(Scene& scene) override;
  bool SaveScreenshot(const std::string& path) override;
  AudioDevice& Audio() override;
  void SetFullscreen(bool on) override;
  bool IsFullscreen() const override;
  // The page's viewport sets the canvas size; the game cannot choose it.
  bool TryResize(int, int) override { return false; }
  UIRenderer& UI() override;

  // From the page's events.
  void OnPageHidden(bool hidden);
  static WebPlatform* Current() { return current; }

private:
  WebPlatform() = default;
  void SetPaused(bool value);

  std::unique_ptr<SdlPlatform> window;
  bool paused = false;
  static inline WebPlatform* current = nullptr;
};

}  // namespace Tovrek::Engine
