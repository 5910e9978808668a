#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/Platform.h"
#include "engine/audio/SilentAudioDevice.h"

struct SDL_Window;
union SDL_Event;

namespace Tovrek::Engine {

class Renderer;
class MixerAudioDevice;

// The game in a desktop window: a resizable, high-DPI aware window drawn with an accelerated
// renderer (software when there is none), sound through SDL_mixer when a sound card opens.
class SdlPlatform : public Platform {
public:
  static std::unique_ptr<SdlPlatform> Create(const PlatformOptions& options, std::string& error);
  ~SdlPlatform() override;

  bool IsHeadless() const override { return false; }
  bool PumpEvents() override;
  float NextFrameSeconds() override;
  bool DrawFrame(Scene& scene) override;
  bool SaveScreenshot(const std::string& path) override;
  AudioDevice& Audio() override;
  void SetFullscreen(bool on) override;
  bool IsFullscreen() const override { return fullscreen; }
  UIRenderer& UI() override { return *ui; }

private:
  SdlPlatform() = default;
  void UpdateScreen();
  void HandleEvent(const SDL_Event& event, bool& open);
  void SetPaused(bool paused);
  // Window coordinates (points, y down) to screen pixels (y up).
  struct Point {
    float x, y;
  };
  Point ToScreen(float windowX, float windowY) const;
  int FingerIndex(std::int64_t finger, bool release);

  SDL_Window* window = nullptr;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<UIRenderer> ui;
  std::unique_ptr<MixerAudioDevice> mixer;
  SilentAudioDevice silent;
  std::map<std::int64_t, int> fingers;
  std::uint64_t lastCounter = 0;
  float fixedDt = 1.0f / 60.0f;
  bool fullscreen = false;
  bool paused = false;
};

}  // namespace Tovrek::Engine
