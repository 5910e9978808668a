/*
 * Loads each picture once and writes the drawn frame to a PNG. LoadImage looks in the cache, then
 * among the paths that failed before, and only then asks the library, so a missing picture costs
 * one attempt. SavePng gets the frame from ReadPixels and wraps it in a surface for the library to
 * write.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>

#include "engine/Log.h"
#include "engine/render/ImageLibrary.h"

// The renderer's pictures: loading them and writing screenshots go through SDL_image, which is
// opened on the first call rather than when the game starts.

namespace Tovrek::Engine {

Texture* Renderer::LoadImage(const std::string& path) {
  if (auto found = images.find(path); found != images.end()) {
    return found->second.get();
  }
  if (failedImages.count(path) != 0) {
    return nullptr;
  }
  std::string error;
  const ImageLibrary* image = ImageLibrary::Installed(error);
  SDL_Texture* texture = image != nullptr ? image->LoadTexture(renderer, path.c_str()) : nullptr;
  if (texture == nullptr) {
    // SDL has no message of its own when the library could not be opened; the reason is in error
    // then.
    Log::Warning("[Renderer] Cannot load the image " + path + ": " + (image != nullptr ? SDL_GetError() : error));
    failedImages[path] = true;
    return nullptr;
  }
  int width = 0;
  int height = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // The map holds pointers, so adding more images does not move this one; the returned pointer
  // lasts until ReleaseImages or the renderer's end.
  auto& slot = images[path];
  slot = std::make_unique<Texture>(texture, width, height);
  return slot.get();
}

bool Renderer::SavePng(const std::string& path) const {
  std::string error;
  const ImageLibrary* image = ImageLibrary::Installed(error);
  if (image == nullptr) {
    Log::Error("[Renderer] Cannot write the screenshot " + path + ": " + error);
    return false;
  }
  std::vector<std::uint8_t> rgba;
  int width = 0;
  int height = 0;
  if (!ReadPixels(rgba, width, height)) {
    Log::Error("[Renderer] Cannot read the frame for the screenshot " + path + ": " + SDL_GetError());
    return false;
  }
  // The surface uses the pixels in rgba without copying them, so rgba must live until
  // SDL_FreeSurface.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    Log::Error("[Renderer] Cannot write the screenshot " + path + ": " + SDL_GetError());
    return false;
  }
  const bool saved = image->SavePng(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  if (!saved) {
    Log::Error("[Renderer] Cannot write the screenshot " + path + ": " + SDL_GetError());
  }
  return saved;
}

}  // namespace Tovrek::Engine
