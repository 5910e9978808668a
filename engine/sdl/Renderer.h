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
#include "engine/render/DamageRegion.h"
#include "engine/sdl/DrawList.h"
#include "engine/sdl/Texture.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Surface;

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
//
// Between BeginFrame and EndFrame nothing is drawn at once: the frame's commands are recorded,
// and EndFrame compares them with the frame before and draws again only the boxes of the output
// where something appeared, went or changed, each command clipped to those boxes. A frame like
// the one before draws nothing. That needs an output that keeps its pixels from one frame to the
// next: an offscreen surface does; a window does not (its back buffers are undefined after
// presenting), so a window's frames are drawn into a target texture of the window's size, which
// Present copies to the window. Outside a frame, commands are drawn at once.
class Renderer {
public:
  enum class Output {
    Persistent,  // an offscreen surface, which keeps what was drawn on it
    Window,      // a window, presented every frame
  };
  // What the last frame drew.
  struct FrameStats {
    std::size_t commands = 0;        // recorded
    std::size_t issued = 0;          // sent to SDL, counting a command once per damaged box it touched
    std::int64_t damagedPixels = 0;  // the area drawn again
    bool everything = false;         // the whole output was drawn again
  };

  // Takes ownership of the SDL renderer.
  explicit Renderer(SDL_Renderer* renderer, Output output = Output::Persistent);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  SDL_Renderer* Native() const { return renderer; }
  // The ARGB8888 surface a software renderer of a Persistent output draws on: translucent fills
  // are then blended straight into its pixels, by SDL's own formula, several times faster than
  // SDL's per-pixel loop (a popup's dim covers the whole screen).
  void SetSurface(SDL_Surface* surface_) { surface = surface_; }
  // The size of what is drawn on, in pixels.
  Vec2 OutputSize() const;

  void BeginFrame();
  // Draws what changed since the last frame; screenshots taken after it show the finished frame.
  void EndFrame();
  // A window's frame: shows what EndFrame drew. Offscreen outputs need nothing.
  void Present();
  // The output's pixels can no longer be trusted (the window's target was lost, textures were
  // dropped): the next frame is drawn whole.
  void Invalidate();
  // Draws every frame whole, as if nothing was kept from the one before (a reference for tests).
  void SetAlwaysRedrawEverything(bool on) { alwaysEverything = on; }
  const FrameStats& LastFrame() const { return lastFrame; }
  // Whether a window's frames are kept in a target texture between presents (from the second on).
  bool KeepsFrames() const { return target != nullptr; }
  const DamageRegion& LastDamage() const { return damage; }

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
  // False when nothing drawn within the rectangle (screen pixels, y up) could reach the output
  // through the clip in force; anti-aliased edges and padding a few pixels beyond it count.
  bool MayShow(const Rect& screenBounds) const;

  // A texture from tightly packed RGBA bytes (straight alpha), width × height, top row first.
  std::unique_ptr<Texture> CreateTexture(int width, int height, const std::uint8_t* rgba);
  // A texture of one colour whose alpha is `coverage` (one byte a pixel, width × height, top row
  // first) times the colour's alpha, written straight into the texture: no copy of its pixels
  // outlives the call.
  std::unique_ptr<Texture> CreateTexture(int width, int height, std::span<const std::uint8_t> coverage,
                                         const std::array<std::uint8_t, 4>& rgba);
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
  // The clip in force as output pixels; none when nothing clips.
  std::optional<PixelBox> CurrentClip() const;
  // The first command that can show in the box: the ones before it are painted over.
  static std::size_t FirstVisible(const std::vector<DrawCommand>& commands, const PixelBox& box);
  // Draws the command now, clipped to `within` as well as to its own clip.
  void Issue(const DrawList& list, const DrawCommand& command, const PixelBox& within);
  // Draws the command just recorded outside a frame.
  void IssueImmediately();
  bool EnsureTarget(int width, int height);
  // A translucent fill of the rectangle (output pixels) within the clip, blended on `surface`.
  void BlendFill(const std::array<float, 4>& rect, const std::array<std::uint8_t, 4>& rgba, const PixelBox& clip);

  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;
  Output output = Output::Persistent;
  bool recording = false;
  int frameWidth = 0;
  int frameHeight = 0;
  DrawList current;
  DrawList previous;
  bool previousValid = false;
  bool alwaysEverything = false;
  DamageRegion damage;
  FrameStats lastFrame;
  // A window's frames live here between presents; null until the first frame, or when the
  // renderer cannot draw into textures (then every frame is drawn whole into the window).
  SDL_Texture* target = nullptr;
  int targetWidth = 0;
  int targetHeight = 0;
  bool targetUnavailable = false;
  std::uint64_t presented = 0;  // frames shown in the window
  // The pixel format of the textures made from RGBA pixels: the software renderer blends a
  // texture onto its ARGB8888 target on a fast path only when the texture is ARGB8888 as well.
  std::uint32_t textureFormat = 0;
  // The software renderer's streaming textures are its own surfaces, so a lock writes the pixels in
  // place; elsewhere a streaming texture keeps a copy of its pixels, and a static one is updated
  // from `staging`, which is reused by every texture made.
  bool lockInPlace = false;
  std::vector<std::uint8_t> staging;
  // The triangles being recorded and issued, kept between frames so that a frame allocates nothing.
  std::vector<DrawVertex> converted;
  std::vector<SDL_Vertex> sdlVertices;
  ClipStack clips;
  std::unordered_map<std::string, std::unique_ptr<Texture>> images;
  std::unordered_map<std::string, bool> failedImages;
};

}  // namespace Tovrek::Engine
