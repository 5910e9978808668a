/*
 * Ties the offscreen canvas and the silent audio device together as a platform. The constructor
 * sets the global screen, language and audio settings; each frame then draws the scene, drops
 * ended voices and saves a screenshot if one was requested. Create returns null when the canvas
 * could not be made.
 */
#include "engine/headless/HeadlessPlatform.h"

#include "engine/Device.h"

namespace Tovrek::Engine {

namespace {

constexpr float DefaultDpi = 160;

}  // namespace

std::unique_ptr<HeadlessPlatform> HeadlessPlatform::Create(const PlatformOptions& options, std::string& error) {
  std::unique_ptr<HeadlessPlatform> platform(new HeadlessPlatform(options));
  if (!platform->canvas.IsValid()) {
    // Copied out before the return destroys the platform and the canvas with it.
    error = platform->canvas.Error();
    return nullptr;
  }
  return platform;
}

HeadlessPlatform::HeadlessPlatform(const PlatformOptions& options)
    : canvas(options.width, options.height, options.assetsDir),
      fixedDt(options.fixedDt > 0 ? options.fixedDt : 1.0f / 60.0f) {
  Device::SetScreen({static_cast<float>(options.width), static_cast<float>(options.height)}, DefaultDpi);
  Device::SetSafeArea({});
  // Headless runs are for tests and automation, which read the game's default language whatever
  // the machine's locale says.
  Device::SetPreferredLanguages({});
  AudioDevice::SetCurrent(&audio);
}

HeadlessPlatform::~HeadlessPlatform() {
  // Uninstalled only if still current: `audio` is about to die, but a device installed since by
  // other code must stay.
  if (&AudioDevice::Current() == &audio) {
    AudioDevice::SetCurrent(nullptr);
  }
}

bool HeadlessPlatform::DrawFrame(Scene& scene) {
  canvas.Render(scene);
  audio.Update();
  const std::string path = Device::TakeScreenshotRequest();
  return path.empty() || canvas.SavePng(path);
}

bool HeadlessPlatform::SaveScreenshot(const std::string& path) { return canvas.SavePng(path); }

}  // namespace Tovrek::Engine
