#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/render/ClipStack.h"
#include "engine/render/Texture.h"

struct SDL_Renderer;

namespace Tovrek::Engine {

// A corner of a triangle: a screen position in pixels (origin bottom-left, y up), a texture
// coordinate (0..1, v = 0 at the top of the picture) and a colour that multiplies the texture.
struct RenderVertex {
  Vec2 position;
  Vec2 uv;
  Color color = Color::White();
};

// Drawing on one SDL renderer: a window's or an offscreen surface's. Everything here speaks in
// screen pixels with y upwards like the rest of the game; the flip to SDL's y-down happens here
// and nowhere else.
class Renderer {
public:
  // Takes ownership of the SDL renderer.
  explicit Renderer(SDL_Renderer* renderer);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  SDL_Renderer* Native() const { return renderer; }
  // The size of what is drawn on, in pixels.
  Vec2 OutputSize() const;

  // Fills the whole output (clips do not apply) with the colour.
  void Clear(const Color& color);

  // Triangles with an optional texture (none draws plain colour); three indices per triangle.
  void DrawTriangles(const Texture* texture, std::span<const RenderVertex> vertices, std::span<const int> indices);
  // A quad given by its lower-left, upper-left, upper-right and lower-right corners, showing the
  // part `uv` (x, y = top-left, width, height in 0..1) of the texture, tinted.
  void DrawQuad(const Texture* texture, const std::array<Vec2, 4>& corners, const Rect& uv, const Color& color);

  // Clipping: each pushed rectangle (screen pixels, y up) narrows the one around it.
  void PushClip(const Rect& screenRect);
  void PopClip();
  void ResetClip();
  bool ClipIsEmpty() const { return clips.IsEmpty(); }

  // A texture from tightly packed RGBA bytes (straight alpha), width × height, top row first.
  std::unique_ptr<Texture> CreateTexture(int width, int height, const std::uint8_t* rgba);
  // A PNG (or any picture SDL_image reads), loaded once and kept for the renderer's life. Null when
  // it cannot be read; the failure is logged once per path.
  Texture* LoadImage(const std::string& path);
  void ReleaseImages() { images.clear(); }

  // The pixels drawn so far, RGBA, top row first.
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
  // Writes what has been drawn so far as a PNG; logs the error with the path on failure.
  bool SavePng(const std::string& path) const;

private:
  void ApplyClip();

  SDL_Renderer* renderer = nullptr;
  // The pixel format of the textures made from RGBA pixels: the software renderer blends a
  // texture onto its ARGB8888 target on a fast path only when the texture is ARGB8888 as well.
  std::uint32_t textureFormat = 0;
  ClipStack clips;
  std::unordered_map<std::string, std::unique_ptr<Texture>> images;
  std::unordered_map<std::string, bool> failedImages;
};

}  // namespace Tovrek::Engine
