#pragma once

struct SDL_Texture;

namespace Tovrek::Engine {

// A picture living on the renderer. It frees itself; the renderer that made it must outlive it.
class Texture {
public:
  Texture(SDL_Texture* texture, int width, int height) : texture(texture), width(width), height(height) {}
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int Width() const { return width; }
  int Height() const { return height; }
  SDL_Texture* Native() const { return texture; }

private:
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
};

}  // namespace Tovrek::Engine
