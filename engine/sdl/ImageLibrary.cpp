/*
 * Loads SDL_image at run time and looks up the functions the renderer needs, treating a library
 * that lacks either one as not installed.
 */
#include "engine/sdl/ImageLibrary.h"

namespace Tovrek::Engine {

std::unique_ptr<ImageLibrary> ImageLibrary::Open(std::initializer_list<const char*> files, std::string& error) {
  auto image = std::make_unique<ImageLibrary>();
  image->library = SharedLibrary::Open(files, error);
  const SharedLibrary* lib = image->library.get();
  // The short circuit leaves `error` with the first failure. The object owns the library its
  // pointers lead into, so both go together.
  if (lib == nullptr || !lib->Find("IMG_LoadTexture", image->LoadTexture, error) ||
      !lib->Find("IMG_SavePNG", image->SavePng, error)) {
    return nullptr;
  }
  return image;
}

const ImageLibrary* ImageLibrary::Installed(std::string& error) {
  return OpenOnce<ImageLibrary>(
      {
#if defined(_WIN32)
        "SDL2_image.dll",
#elif defined(__APPLE__)
        "libSDL2_image-2.0.0.dylib", "libSDL2_image.dylib",
#else
        "libSDL2_image-2.0.so.0", "libSDL2_image.so",
#endif
      },
      "[Renderer] No image library, pictures and screenshots fail: ", error);
}

}  // namespace Tovrek::Engine
