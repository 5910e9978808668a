#pragma once

#include <memory>

#include "engine/Platform.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/headless/HeadlessCanvas.h"

namespace Tovrek::Engine {

// No window and no sound card: frames of the fixed step drawn onto an offscreen surface of the
// window's size, so screenshots show exactly what a player would see.
class HeadlessPlatform : public Platform {
public:
  static std::unique_ptr<HeadlessPlatform> Create(const PlatformOptions& options, std::string& error);
  ~HeadlessPlatform() override;

  bool IsHeadless() const override { return true; }
  bool PumpEvents() override { return true; }
  float NextFrameSeconds() override { return fixedDt; }
  bool DrawFrame(Scene& scene) override;
  bool SaveScreenshot(const std::string& path) override;
  AudioDevice& Audio() override { return audio; }
  void SetFullscreen(bool on) override { fullscreen = on; }
  bool IsFullscreen() const override { return fullscreen; }
  bool TryResize(int width, int height) override { return canvas.TryResize(width, height); }
  UIRenderer& UI() override { return canvas.GetUIRenderer(); }

  HeadlessCanvas& Canvas() { return canvas; }

private:
  explicit HeadlessPlatform(const PlatformOptions& options);

  HeadlessCanvas canvas;
  SilentAudioDevice audio;
  float fixedDt;
  bool fullscreen = false;
};

}  // namespace Tovrek::Engine
