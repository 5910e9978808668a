#pragma once

#include <SDL_image.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "engine/SharedLibrary.h"

namespace Tovrek::Engine {

// The SDL_image functions the renderer calls (loading pictures, writing screenshots), from the
// library opened when the first picture is loaded or saved: SDL_image brings a dozen image codec
// libraries, and the game's own screens draw none of them.
struct ImageLibrary {
  decltype(&IMG_LoadTexture) LoadTexture = nullptr;
  decltype(&IMG_SavePNG) SavePng = nullptr;

  // The first of `files` that opens, with every function found; null with the reason otherwise.
  static std::unique_ptr<ImageLibrary> Open(std::initializer_list<const char*> files, std::string& error);
  // The installed SDL_image, opened on the first call and kept for the game's life. Null when it
  // is missing, with the reason in `error` (logged once, on the first call).
  static const ImageLibrary* Installed(std::string& error);

  std::unique_ptr<SharedLibrary> library;
};

}  // namespace Tovrek::Engine
