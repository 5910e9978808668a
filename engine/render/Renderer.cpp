/*
 * Draws fills, pictures and triangles through SDL, turning the engine's y-up pixels into SDL's
 * y-down ones. DrawQuad uses a plain rectangle fill or copy where the corners allow it and
 * otherwise hands two triangles to DrawTriangles. PushClip, PopClip and ResetClip change the clip
 * stack and then run ApplyClip, which keeps SDL's single clip rectangle in step with the top of
 * the stack. A clip without area is never given to SDL; both draw methods check for it and draw
 * nothing.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <cmath>

#include "engine/Log.h"

namespace Tovrek::Engine {

Texture::~Texture() {
  if (texture != nullptr) {
    SDL_DestroyTexture(texture);
  }
}

namespace {

// Rounds to the nearest step instead of cutting off: 0.5 becomes 127.5 and then 128. The clamp
// keeps values outside 0..1 from wrapping round in the byte.
Uint8 ToByte(float value) { return static_cast<Uint8>(std::lround(Clamp01(value) * 255.0f)); }

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer) : renderer(renderer), textureFormat(SDL_PIXELFORMAT_RGBA32) {
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  if (renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
    textureFormat = SDL_PIXELFORMAT_ARGB8888;
  }
}

// Members are destroyed only after this body has run, when the SDL renderer is already gone, so
// the image cache is emptied by hand. Textures from CreateTexture belong to their callers and are
// not reached here.
Renderer::~Renderer() {
  // Textures must go before the renderer that owns them on the SDL side.
  images.clear();
  if (renderer != nullptr) {
    SDL_DestroyRenderer(renderer);
  }
}

Vec2 Renderer::OutputSize() const {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  return {static_cast<float>(width), static_cast<float>(height)};
}

void Renderer::Clear(const Color& color) {
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_SetRenderDrawColor(renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
  SDL_RenderClear(renderer);
  ApplyClip();
}

void Renderer::DrawTriangles(const Texture* texture, std::span<const RenderVertex> vertices,
                             std::span<const int> indices) {
  if (vertices.empty() || indices.size() < 3 || clips.IsEmpty()) {
    return;
  }
  const float outputHeight = OutputSize().y;
  std::vector<SDL_Vertex> sdlVertices;
  sdlVertices.reserve(vertices.size());
  for (const RenderVertex& v : vertices) {
    SDL_Vertex out{};
    out.position = {v.position.x, outputHeight - v.position.y};
    out.tex_coord = {v.uv.x, v.uv.y};
    out.color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
    sdlVertices.push_back(out);
  }
  SDL_RenderGeometry(renderer, texture != nullptr ? texture->Native() : nullptr, sdlVertices.data(),
                     static_cast<int>(sdlVertices.size()), indices.data(), static_cast<int>(indices.size()));
}

// The shortcut needs exactly equal coordinates along each edge and a positive width and height, so
// a rotated or mirrored quad is drawn as triangles. An upright quad under an empty clip falls
// through as well, and DrawTriangles drops it.
void Renderer::DrawQuad(const Texture* texture, const std::array<Vec2, 4>& corners, const Rect& uv,
                        const Color& color) {
  // Most of the UI is upright: a plain copy is many times cheaper than triangles in the
  // software renderer (headless runs, old phones), and looks the same.
  const bool upright = corners[0].x == corners[1].x && corners[2].x == corners[3].x && corners[1].y == corners[2].y &&
                       corners[0].y == corners[3].y && corners[3].x > corners[0].x && corners[1].y > corners[0].y;
  if (upright && !clips.IsEmpty()) {
    const float outputHeight = OutputSize().y;
    // SDL wants the top-left corner: on an output 600 high, a quad from (10, 20) to (110, 50)
    // becomes x 10, y 550, width 100, height 30.
    const SDL_FRect destination{corners[0].x, outputHeight - corners[1].y, corners[3].x - corners[0].x,
                                corners[1].y - corners[0].y};
    if (texture == nullptr) {
      // An opaque colour blends to itself: without blending, SDL fills the rectangle as fast as it
      // can copy memory instead of blending pixel by pixel.
      const Uint8 alpha = ToByte(color.a);
      SDL_SetRenderDrawBlendMode(renderer, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b), alpha);
      SDL_RenderFillRectF(renderer, &destination);
      return;
    }
    // The part is rounded to whole texels: on a texture 64 wide, uv.x 0.25 and uv.width 0.5 give
    // 16 and 32. A part that rounds to no width or height draws nothing.
    const SDL_Rect source{static_cast<int>(std::lround(uv.x * static_cast<float>(texture->Width()))),
                          static_cast<int>(std::lround(uv.y * static_cast<float>(texture->Height()))),
                          static_cast<int>(std::lround(uv.width * static_cast<float>(texture->Width()))),
                          static_cast<int>(std::lround(uv.height * static_cast<float>(texture->Height())))};
    if (source.w > 0 && source.h > 0) {
      SDL_SetTextureColorMod(texture->Native(), ToByte(color.r), ToByte(color.g), ToByte(color.b));
      SDL_SetTextureAlphaMod(texture->Native(), ToByte(color.a));
      SDL_RenderCopyF(renderer, texture->Native(), &source, &destination);
      // The tint is state of the texture, which other quads may share, so it goes back to opaque
      // white after the copy.
      SDL_SetTextureColorMod(texture->Native(), 255, 255, 255);
      SDL_SetTextureAlphaMod(texture->Native(), 255);
    }
    return;
  }
  const float u0 = uv.x;
  const float v0 = uv.y;
  const float u1 = uv.x + uv.width;
  const float v1 = uv.y + uv.height;
  // The lower corners take v1 because v grows downwards. The two triangles share the diagonal from
  // lower-left to upper-right.
  const std::array<RenderVertex, 4> vertices{
      RenderVertex{corners[0], {u0, v1}, color}, RenderVertex{corners[1], {u0, v0}, color},
      RenderVertex{corners[2], {u1, v0}, color}, RenderVertex{corners[3], {u1, v1}, color}};
  static constexpr std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
  DrawTriangles(texture, vertices, indices);
}

void Renderer::PushClip(const Rect& screenRect) {
  clips.Push(screenRect);
  ApplyClip();
}

void Renderer::PopClip() {
  clips.Pop();
  ApplyClip();
}

void Renderer::ResetClip() {
  clips.Clear();
  ApplyClip();
}

void Renderer::ApplyClip() {
  const std::optional<Rect> clip = clips.Current();
  if (!clip || clips.IsEmpty()) {
    // An empty clip is handled by not drawing at all; SDL would treat a zero rectangle as "no clip".
    SDL_RenderSetClipRect(renderer, nullptr);
    return;
  }
  const float outputHeight = OutputSize().y;
  // Both edges are rounded, not the width, so clips that share an edge meet on the same pixel: x
  // 10.4 with width 20.3 gives edges 10 and 31, 21 pixels wide.
  const int x0 = static_cast<int>(std::lround(clip->x));
  const int x1 = static_cast<int>(std::lround(clip->x + clip->width));
  const int top = static_cast<int>(std::lround(outputHeight - (clip->y + clip->height)));
  const int bottom = static_cast<int>(std::lround(outputHeight - clip->y));
  // A clip thinner than a pixel can round to nothing, so each side is held to at least one.
  const SDL_Rect rect{x0, top, std::max(1, x1 - x0), std::max(1, bottom - top)};
  SDL_RenderSetClipRect(renderer, &rect);
}

std::unique_ptr<Texture> Renderer::CreateTexture(int width, int height, const std::uint8_t* rgba) {
  if (width <= 0 || height <= 0) {
    return nullptr;
  }
  SDL_Texture* texture = SDL_CreateTexture(renderer, textureFormat, SDL_TEXTUREACCESS_STATIC, width, height);
  if (texture == nullptr) {
    Log::Error(std::string("[Renderer] Cannot create a texture: ") + SDL_GetError());
    return nullptr;
  }
  if (textureFormat == SDL_PIXELFORMAT_RGBA32) {
    SDL_UpdateTexture(texture, nullptr, rgba, width * 4);
  } else {
    // The caller's pixels are const, so the conversion needs a buffer of its own. Both formats
    // take four bytes a pixel, which keeps the pitch at width * 4.
    std::vector<std::uint8_t> converted(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba, width * 4, textureFormat, converted.data(),
                      width * 4);
    SDL_UpdateTexture(texture, nullptr, converted.data(), width * 4);
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return std::make_unique<Texture>(texture, width, height);
}

// Width and height are overwritten even when the result is false; rgba is left alone only if the
// output has no size.
bool Renderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
  SDL_GetRendererOutputSize(renderer, &width, &height);
  if (width <= 0 || height <= 0) {
    return false;
  }
  rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  // The whole output, whatever clip is set: RenderReadPixels honours the viewport, not the clip.
  return SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
}

}  // namespace Tovrek::Engine
