#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Math.h"

struct SDL_Surface;

namespace Tovrek::Engine {

class Renderer;
class UIRenderer;
class Scene;

// A screen that lives in memory: the scene is drawn by the same code as in the window, onto an
// RGBA surface of the given size. Tests and tools read its pixels or save it as a PNG.
class HeadlessCanvas {
public:
  struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
  };

  HeadlessCanvas(int width, int height, const std::string& assetsDir);
  ~HeadlessCanvas();
  HeadlessCanvas(const HeadlessCanvas&) = delete;
  HeadlessCanvas& operator=(const HeadlessCanvas&) = delete;

  // False when the surface or its renderer could not be made; `Error` says why.
  bool IsValid() const { return renderer != nullptr; }
  const std::string& Error() const { return error; }
  int Width() const { return width; }
  int Height() const { return height; }

  // A new surface of the size (the old pixels and textures go), made the device's screen.
  bool TryResize(int newWidth, int newHeight);

  // Makes this the device's screen and draws the scene on it.
  void Render(Scene& scene);
  // The pixel at screen position (x, y): pixels from the left and from the bottom, like every
  // screen position in the game. Transparent black outside the surface.
  Pixel PixelAt(int x, int y) const;
  bool SavePng(const std::string& path) const;

  Renderer& GetRenderer() { return *renderer; }
  UIRenderer& GetUIRenderer() { return *ui; }

private:
  void Make();
  void Free();

  int width = 0;
  int height = 0;
  std::string assetsDir;
  std::string error;
  SDL_Surface* surface = nullptr;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<UIRenderer> ui;
};

}  // namespace Tovrek::Engine
