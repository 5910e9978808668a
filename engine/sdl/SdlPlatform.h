#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/Platform.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/sdl/DeferredAudioDevice.h"
#include "engine/sdl/WindowPlacement.h"

struct SDL_Window;
union SDL_Event;

namespace Tovrek::Engine {

class Renderer;
class MixerAudioDevice;

// The game in a desktop window: a resizable, high-DPI aware window drawn with an accelerated
// renderer (software when there is none), sound through SDL_mixer when a sound card opens.
//
// It behaves as a desktop player expects: F11 toggles full screen; minimising (or hiding) the
// window pauses the game (the application pause, and game time stands still, nothing is drawn)
// until it comes back; losing focus sends the application pause too, so the save is written
// whenever the player turns away. When the frame is done early, the loop sleeps (vsync, or
// waiting for events until the next frame is due) instead of spinning.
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
  bool IsFullscreen() const override;
  bool TryResize(int width, int height) override;
  UIRenderer& UI() override { return *ui; }
  Renderer& GetRenderer() { return *renderer; }

  bool IsPaused() const { return paused; }
  bool IsMinimised() const { return minimised; }
  // The host calls each frame when the display is ready for it (a browser's animation frame):
  // the platform then never sleeps to pace frames itself.
  void LetHostPaceFrames() { hostPaced = true; }
  // For tests that need to act on the window itself (minimise, close).
  SDL_Window* Window() const { return window; }

private:
  SdlPlatform() = default;
  // The window's size and place at its opening: the asked or remembered size, fitted to the
  // display; `placed` says whether the place was remembered.
  static WindowBox OpeningPlace(const PlatformOptions& options, bool& placed);
  // Refits once the window manager's frame is known, so the title bar stays on the screen.
  void FitInsideFrame(bool placed);
  void SetIcon(const std::string& assetsDir);
  // Writes the window's place into the data folder for the next run.
  void RememberPlace();
  void UpdateScreen();
  void HandleEvent(const SDL_Event& event, bool& open);
  void SetPaused(bool paused);
  void SetMinimised(bool value);
  // A button or finger held when the window went away never sends its release; the game gets one
  // now, so that no drag stays stuck to a pointer that has left.
  void ReleaseHeldPointers();
  // Sleeps until the next frame is due, handling the events that arrive meanwhile.
  void WaitForNextFrame(bool& open);
  // Window coordinates (points, y down) to screen pixels (y up).
  struct Point {
    float x, y;
  };
  Point ToScreen(float windowX, float windowY) const;
  int FingerIndex(std::int64_t finger, bool release);

  SDL_Window* window = nullptr;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<UIRenderer> ui;
  // The sound card, opened once the first frame is shown.
  std::unique_ptr<DeferredAudioDevice> audio;
  std::uint64_t framesShown = 0;
  std::map<std::int64_t, int> fingers;
  std::uint64_t lastCounter = 0;
  std::uint64_t lastPump = 0;
  float fixedDt = 1.0f / 60.0f;
  bool fullscreen = false;
  bool paused = false;
  bool minimised = false;
  bool toggleFullscreen = false;
  int windowedWidth = 0, windowedHeight = 0;  // before full screen, to go back to
  bool mouseHeld = false;
  float lastMouseX = 0, lastMouseY = 0;
  // Vsync as the renderer reports it, until frames show it does not hold them back (some
  // virtual displays accept it and present at once).
  bool vsync = false;
  int quickFrames = 0;
  bool hostPaced = false;
};

}  // namespace Tovrek::Engine
