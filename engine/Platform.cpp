/*
 * Picks the offscreen backend when the options ask for headless and the SDL window otherwise,
 * passing its result through unchanged.
 */
#include "engine/Platform.h"

#include "engine/headless/HeadlessPlatform.h"
#include "engine/sdl/SdlPlatform.h"

namespace Tovrek::Engine {

std::unique_ptr<Platform> Platform::Create(const PlatformOptions& options, std::string& error) {
  if (options.headless) {
    return HeadlessPlatform::Create(options, error);
  }
  return SdlPlatform::Create(options, error);
}

}  // namespace Tovrek::Engine
