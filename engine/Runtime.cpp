/*
 * Chooses the backend for the build and options, and packs each frame's input, layout and drawing
 * into callbacks that the scene calls from RunFrame. A phase switched off leaves its hook empty,
 * and the scene skips it.
 */
#include "engine/Runtime.h"

#include "engine/Scene.h"
#include "engine/headless/HeadlessPlatform.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutPass.h"
#if defined(__EMSCRIPTEN__)
#include "engine/web/WebPlatform.h"
#endif

namespace Tovrek::Engine {

std::unique_ptr<Platform> Runtime::CreatePlatform(const PlatformOptions& options, std::string& error) {
  if (options.headless) {
    return HeadlessPlatform::Create(options, error);
  }
#if defined(__EMSCRIPTEN__)
  // In a browser page the window is the page's canvas and the page runs the frames.
  return WebPlatform::Create(options, error);
#else
  return SdlPlatform::Create(options, error);
#endif
}

void Runtime::Wire(Scene& scene, Phases phases) {
  Scene::Hooks hooks;
  if (phases.input) {
    hooks.input = [] { EventSystem::ProcessInput(); };
  }
  if (phases.layout) {
    hooks.layout = [&scene] { LayoutPass::Run(scene); };
  }
  if (Platform* platform = phases.drawOn) {
    // The raw pointer is kept in the hook, so the platform must outlive the last frame drawn
    // through it.
    hooks.draw = [&scene, platform] { platform->DrawFrame(scene); };
  }
  scene.SetHooks(std::move(hooks));
}

}  // namespace Tovrek::Engine
