#pragma once

#include <atomic>
#include <cstdint>

struct SDL_Texture;

namespace Tovrek::Engine {

// A picture living on the renderer. It frees itself; the renderer that made it must outlive it.
//
// Every texture gets a serial number no other texture of the process ever gets: the renderer
// compares frames by it, so a texture made where a freed one lived (a label drawn again with
// new text, a shape made again after the cache dropped it) never passes for the old picture.
class Texture {
public:
  Texture(SDL_Texture* texture_, int width_, int height_)
      : texture(texture_), width(width_), height(height_), serial(nextSerial.fetch_add(1, std::memory_order_relaxed)) {}

  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int Width() const { return width; }
  int Height() const { return height; }
  SDL_Texture* Native() const { return texture; }
  std::uint64_t Serial() const { return serial; }

private:
  static inline std::atomic<std::uint64_t> nextSerial{1};

  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
  std::uint64_t serial = 0;
};

}  // namespace Tovrek::Engine
