#include "engine/sdl/Renderer.h"

#include <SDL.h>

#include <bit>
#include <cmath>

#include "engine/Log.h"
#include "engine/sdl/ImageLibrary.h"

namespace Tovrek::Engine {

Texture::~Texture() {
  if (texture != nullptr) {
    SDL_DestroyTexture(texture);
  }
}

namespace {

Uint8 ToByte(float value) { return static_cast<Uint8>(std::lround(Clamp01(value) * 255.0f)); }

std::array<std::uint8_t, 4> ToBytes(const Color& color) {
  return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

SDL_Rect ToSdl(const PixelBox& box) { return {box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0}; }

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer_, Output output_)
    : renderer(renderer_), output(output_), textureFormat(SDL_PIXELFORMAT_RGBA32) {
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  if (renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
    textureFormat = SDL_PIXELFORMAT_ARGB8888;
    lockInPlace = true;
  }
}

Renderer::~Renderer() {
  // Textures must go before the renderer that owns them on the SDL side.
  images.clear();
  if (target != nullptr) {
    SDL_DestroyTexture(target);
  }
  if (renderer != nullptr) {
    SDL_DestroyRenderer(renderer);
  }
}

Vec2 Renderer::OutputSize() const {
  if (recording) {
    return {static_cast<float>(frameWidth), static_cast<float>(frameHeight)};
  }
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  return {static_cast<float>(width), static_cast<float>(height)};
}

bool Renderer::EnsureTarget(int width, int height) {
  if (target != nullptr && targetWidth == width && targetHeight == height) {
    return true;
  }
  if (target != nullptr) {
    SDL_DestroyTexture(target);
    target = nullptr;
  }
  previousValid = false;
  if (targetUnavailable || width <= 0 || height <= 0) {
    return false;
  }
  target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (target == nullptr) {
    Log::Info(std::string("[Renderer] No target texture (") + SDL_GetError() + "); every frame is drawn whole");
    targetUnavailable = true;
    return false;
  }
  // Copied to the window as it is: the frame already holds its final colours.
  SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
  targetWidth = width;
  targetHeight = height;
  return true;
}

void Renderer::BeginFrame() {
  if (output == Output::Window) {
    // The window's own size, not the target's (a software renderer reports the target's).
    SDL_SetRenderTarget(renderer, nullptr);
  }
  SDL_GetRendererOutputSize(renderer, &frameWidth, &frameHeight);
  // The first frame goes straight to the window, drawn whole: making the target and drawing into
  // it for the first time costs a GL driver its shader compiles, which would hold back the first
  // picture the player sees. The target is made for the frames after it.
  if (output == Output::Window && presented > 0 && EnsureTarget(frameWidth, frameHeight)) {
    SDL_SetRenderTarget(renderer, target);
  }
  current.Reset(frameWidth, frameHeight);
  recording = true;
}

void Renderer::EndFrame() {
  if (!recording) {
    return;
  }
  damage.Reset(frameWidth, frameHeight);
  // A window without a target of its own shows undefined pixels after each present.
  const bool kept = output == Output::Persistent || target != nullptr;
  if (alwaysEverything || !previousValid || !kept) {
    damage.AddEverything();
  } else {
    current.DamageSince(previous, damage);
  }
  lastFrame = {};
  lastFrame.commands = current.Commands().size();
  lastFrame.damagedPixels = damage.Area();
  lastFrame.everything = damage.IsEverything();
  const std::vector<DrawCommand>& commands = current.Commands();
  for (const PixelBox& box : damage.Boxes()) {
    for (std::size_t i = FirstVisible(commands, box); i < commands.size(); ++i) {
      if (commands[i].bounds.Overlaps(box)) {
        Issue(current, commands[i], box);
        ++lastFrame.issued;
      }
    }
  }
  recording = false;
  std::swap(previous, current);
  previousValid = true;
  if (output == Output::Window) {
    SDL_SetRenderTarget(renderer, nullptr);
  }
  ApplyClip();
}

std::size_t Renderer::FirstVisible(const std::vector<DrawCommand>& commands, const PixelBox& box) {
  // The last opaque fill that covers the whole box hides everything drawn before it there (the
  // screen's clear under a full-screen background, say). Its edges are rounded onto pixels by
  // SDL, so it must reach a pixel past the box on every side to be sure.
  for (std::size_t i = commands.size(); i-- > 0;) {
    const DrawCommand& command = commands[i];
    if (command.kind == DrawCommand::Kind::Clear) {
      return i;
    }
    if (command.kind != DrawCommand::Kind::Fill || command.rgba[3] != 255 ||
        (command.clip && PixelBox::Intersect(*command.clip, box) != box)) {
      continue;
    }
    const auto& d = command.destination;
    if (d[0] <= static_cast<float>(box.x0 - 1) && d[1] <= static_cast<float>(box.y0 - 1) &&
        d[0] + d[2] >= static_cast<float>(box.x1 + 1) && d[1] + d[3] >= static_cast<float>(box.y1 + 1)) {
      return i;
    }
  }
  return 0;
}

void Renderer::Present() {
  if (output != Output::Window) {
    return;
  }
  SDL_SetRenderTarget(renderer, nullptr);
  if (target != nullptr) {
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderCopy(renderer, target, nullptr, nullptr);
  }
  SDL_RenderPresent(renderer);
  ++presented;
}

void Renderer::Invalidate() {
  previousValid = false;
  if (target != nullptr) {
    // After a lost device the texture is gone on the SDL side too; make it again.
    SDL_DestroyTexture(target);
    target = nullptr;
  }
}

void Renderer::Issue(const DrawList& list, const DrawCommand& command, const PixelBox& within) {
  const PixelBox clip = command.clip ? PixelBox::Intersect(*command.clip, within) : within;
  if (clip.Empty()) {
    return;
  }
  const SDL_Rect clipRect = ToSdl(clip);
  SDL_RenderSetClipRect(renderer, &clipRect);
  const auto& c = command.rgba;
  switch (command.kind) {
    case DrawCommand::Kind::Clear: {
      // Clearing ignores clips; filling without blending writes the same colour inside them.
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer, c[0], c[1], c[2], c[3]);
      SDL_RenderFillRect(renderer, &clipRect);
      break;
    }
    case DrawCommand::Kind::Fill: {
      // An opaque colour blends to itself: without blending, SDL fills the rectangle as fast as it
      // can copy memory instead of blending pixel by pixel.
      if (c[3] != 255 && surface != nullptr) {
        BlendFill(command.destination, c, clip);
        break;
      }
      SDL_SetRenderDrawBlendMode(renderer, c[3] == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer, c[0], c[1], c[2], c[3]);
      const SDL_FRect rect{command.destination[0], command.destination[1], command.destination[2],
                           command.destination[3]};
      SDL_RenderFillRectF(renderer, &rect);
      break;
    }
    case DrawCommand::Kind::Copy: {
      SDL_Texture* texture = command.texture->Native();
      const SDL_Rect source{command.source[0], command.source[1], command.source[2], command.source[3]};
      const SDL_FRect destination{command.destination[0], command.destination[1], command.destination[2],
                                  command.destination[3]};
      SDL_SetTextureColorMod(texture, c[0], c[1], c[2]);
      SDL_SetTextureAlphaMod(texture, c[3]);
      SDL_RenderCopyF(renderer, texture, &source, &destination);
      SDL_SetTextureColorMod(texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(texture, 255);
      break;
    }
    case DrawCommand::Kind::Triangles: {
      const std::span<const DrawVertex> vertices = list.Vertices(command);
      const std::span<const int> indices = list.Indices(command);
      sdlVertices.clear();
      for (const DrawVertex& v : vertices) {
        SDL_Vertex out{};
        out.position = {v.x, v.y};
        out.tex_coord = {v.u, v.v};
        out.color = {v.rgba[0], v.rgba[1], v.rgba[2], v.rgba[3]};
        sdlVertices.push_back(out);
      }
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
      SDL_RenderGeometry(renderer, command.texture != nullptr ? command.texture->Native() : nullptr, sdlVertices.data(),
                         static_cast<int>(sdlVertices.size()), indices.data(), static_cast<int>(indices.size()));
      break;
    }
  }
}

void Renderer::BlendFill(const std::array<float, 4>& rect, const std::array<std::uint8_t, 4>& rgba,
                         const PixelBox& clip) {
  // The pixels SDL's software renderer fills for the rectangle: its corner cut to whole pixels,
  // its size too, at least one; then the clip and the surface.
  const int x = static_cast<int>(rect[0]);
  const int y = static_cast<int>(rect[1]);
  const PixelBox filled{x, y, x + std::max(static_cast<int>(rect[2]), 1), y + std::max(static_cast<int>(rect[3]), 1)};
  const PixelBox box = PixelBox::Intersect(PixelBox::Intersect(filled, clip), {0, 0, surface->w, surface->h});
  if (box.Empty() || rgba[3] == 0) {
    return;
  }
  // SDL's blend of a fill: the colour premultiplied by its alpha, plus each channel of the pixel
  // times the alpha's complement, each product divided by 255 and rounded down.
  const unsigned a = rgba[3];
  const unsigned inverse = 255 - a;
  const unsigned r = rgba[0] * a / 255;
  const unsigned g = rgba[1] * a / 255;
  const unsigned b = rgba[2] * a / 255;
  // What SDL has queued lands first, so that the blend sees the pixels drawn before it.
  SDL_RenderFlush(renderer);
  if (SDL_MUSTLOCK(surface)) {
    SDL_LockSurface(surface);
  }
  // Byte by byte, so that the compiler blends many channels at once; a pixel's bytes are B, G, R,
  // A in memory on a little-endian machine. v / 255, rounded down, is (v + 1 + (v >> 8)) >> 8 for
  // every v up to 255 × 255.
  const std::array<unsigned, 4> add = std::endian::native == std::endian::little ? std::array<unsigned, 4>{b, g, r, a}
                                                                                 : std::array<unsigned, 4>{a, r, g, b};
  for (int row = box.y0; row < box.y1; ++row) {
    std::uint8_t* bytes =
        static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(row) * surface->pitch + box.x0 * 4;
    const int count = (box.x1 - box.x0) * 4;
    for (int i = 0; i < count; i += 4) {
      for (int c = 0; c < 4; ++c) {
        const unsigned v = bytes[i + c] * inverse;
        bytes[i + c] = static_cast<std::uint8_t>(((v + 1 + (v >> 8)) >> 8) + add[static_cast<std::size_t>(c)]);
      }
    }
  }
  if (SDL_MUSTLOCK(surface)) {
    SDL_UnlockSurface(surface);
  }
}

void Renderer::IssueImmediately() {
  if (!current.Commands().empty()) {
    Issue(current, current.Commands().back(), {0, 0, current.OutputWidth(), current.OutputHeight()});
  }
  current.Reset(0, 0);
  // Drawn behind the recorded frames' backs: the next frame cannot build on the last one.
  previousValid = false;
  ApplyClip();
}

std::optional<PixelBox> Renderer::CurrentClip() const {
  const std::optional<Rect> clip = clips.Current();
  if (!clip) {
    return std::nullopt;
  }
  const float outputHeight = OutputSize().y;
  const int x0 = static_cast<int>(std::lround(clip->x));
  const int x1 = static_cast<int>(std::lround(clip->x + clip->width));
  const int top = static_cast<int>(std::lround(outputHeight - (clip->y + clip->height)));
  const int bottom = static_cast<int>(std::lround(outputHeight - clip->y));
  return PixelBox{x0, top, x0 + std::max(1, x1 - x0), top + std::max(1, bottom - top)};
}

void Renderer::Clear(const Color& color) {
  if (!recording) {
    const Vec2 size = OutputSize();
    current.Reset(static_cast<int>(size.x), static_cast<int>(size.y));
  }
  current.AddClear(ToBytes(color));
  if (!recording) {
    IssueImmediately();
  }
}

void Renderer::DrawTriangles(const Texture* texture, std::span<const RenderVertex> vertices,
                             std::span<const int> indices) {
  if (vertices.empty() || indices.size() < 3 || clips.IsEmpty()) {
    return;
  }
  const Vec2 size = OutputSize();
  if (!recording) {
    current.Reset(static_cast<int>(size.x), static_cast<int>(size.y));
  }
  converted.clear();
  for (const RenderVertex& v : vertices) {
    // SDL draws none of the triangles when one texture coordinate lies outside 0..1, even by a
    // rounding step; held to the edge, such a corner shows the texel it was meant to.
    converted.push_back({v.position.x, size.y - v.position.y, Clamp01(v.uv.x), Clamp01(v.uv.y), ToBytes(v.color)});
  }
  current.AddTriangles(texture, converted, indices, CurrentClip());
  if (!recording) {
    IssueImmediately();
  }
}

void Renderer::DrawQuad(const Texture* texture, const std::array<Vec2, 4>& corners, const Rect& uv,
                        const Color& color) {
  // Most of the UI is upright: a plain copy is many times cheaper than triangles in the
  // software renderer (headless runs, old phones), and looks the same.
  const bool upright = corners[0].x == corners[1].x && corners[2].x == corners[3].x && corners[1].y == corners[2].y &&
                       corners[0].y == corners[3].y && corners[3].x > corners[0].x && corners[1].y > corners[0].y;
  if (upright && !clips.IsEmpty()) {
    const Vec2 size = OutputSize();
    const std::array<float, 4> destination{corners[0].x, size.y - corners[1].y, corners[3].x - corners[0].x,
                                           corners[1].y - corners[0].y};
    std::array<int, 4> source{};
    if (texture != nullptr) {
      source = {static_cast<int>(std::lround(uv.x * static_cast<float>(texture->Width()))),
                static_cast<int>(std::lround(uv.y * static_cast<float>(texture->Height()))),
                static_cast<int>(std::lround(uv.width * static_cast<float>(texture->Width()))),
                static_cast<int>(std::lround(uv.height * static_cast<float>(texture->Height())))};
      if (source[2] <= 0 || source[3] <= 0) {
        return;
      }
    }
    if (!recording) {
      current.Reset(static_cast<int>(size.x), static_cast<int>(size.y));
    }
    if (texture == nullptr) {
      current.AddFill(destination, ToBytes(color), CurrentClip());
    } else {
      current.AddCopy(*texture, source, destination, ToBytes(color), CurrentClip());
    }
    if (!recording) {
      IssueImmediately();
    }
    return;
  }
  const float u0 = uv.x;
  const float v0 = uv.y;
  const float u1 = uv.x + uv.width;
  const float v1 = uv.y + uv.height;
  const std::array<RenderVertex, 4> vertices{
      RenderVertex{corners[0], {u0, v1}, color}, RenderVertex{corners[1], {u0, v0}, color},
      RenderVertex{corners[2], {u1, v0}, color}, RenderVertex{corners[3], {u1, v1}, color}};
  static constexpr std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
  DrawTriangles(texture, vertices, indices);
}

bool Renderer::MayShow(const Rect& screenBounds) const {
  constexpr float Margin = 4;
  const Vec2 size = OutputSize();
  Rect visible{0, 0, size.x, size.y};
  if (const std::optional<Rect> clip = clips.Current()) {
    visible = Rect::Intersect(visible, *clip);
  }
  return screenBounds.x - Margin < visible.x + visible.width &&
         visible.x < screenBounds.x + screenBounds.width + Margin &&
         screenBounds.y - Margin < visible.y + visible.height &&
         visible.y < screenBounds.y + screenBounds.height + Margin && visible.width > 0 && visible.height > 0;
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
  if (recording) {
    return;  // recorded commands carry their clip; SDL's is set when they are drawn
  }
  const std::optional<PixelBox> clip = CurrentClip();
  if (!clip || clips.IsEmpty()) {
    // An empty clip is handled by not drawing at all; SDL would treat a zero rectangle as "no clip".
    SDL_RenderSetClipRect(renderer, nullptr);
    return;
  }
  const SDL_Rect rect = ToSdl(*clip);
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
    std::vector<std::uint8_t> native(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba, width * 4, textureFormat, native.data(), width * 4);
    SDL_UpdateTexture(texture, nullptr, native.data(), width * 4);
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return std::make_unique<Texture>(texture, width, height);
}

std::unique_ptr<Texture> Renderer::CreateTexture(int width, int height, std::span<const std::uint8_t> coverage,
                                                 const std::array<std::uint8_t, 4>& rgba) {
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (width <= 0 || height <= 0 || coverage.size() < count) {
    return nullptr;
  }
  SDL_Texture* texture = SDL_CreateTexture(
      renderer, textureFormat, lockInPlace ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width, height);
  if (texture == nullptr) {
    Log::Error(std::string("[Renderer] Cannot create a texture: ") + SDL_GetError());
    return nullptr;
  }
  void* pixels = nullptr;
  int pitch = width * 4;
  if (lockInPlace) {
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
      Log::Error(std::string("[Renderer] Cannot write a texture: ") + SDL_GetError());
      SDL_DestroyTexture(texture);
      return nullptr;
    }
  } else {
    staging.resize(count * 4);
    pixels = staging.data();
  }
  const unsigned alpha = rgba[3];
  const bool argb = textureFormat == SDL_PIXELFORMAT_ARGB8888;
  for (int row = 0; row < height; ++row) {
    std::uint8_t* line = static_cast<std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(row) * pitch;
    const std::uint8_t* cover = coverage.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
    if (argb) {
      // ARGB8888 is a native-endian 32-bit word: alpha in the top byte.
      const std::uint32_t colour = std::uint32_t{rgba[0]} << 16 | std::uint32_t{rgba[1]} << 8 | rgba[2];
      auto* words = reinterpret_cast<std::uint32_t*>(line);
      for (int x = 0; x < width; ++x) {
        // Rounded to the nearest: coverage × alpha / 255.
        const std::uint32_t a = (cover[x] * alpha + 127u) / 255u;
        words[x] = a << 24 | colour;
      }
    } else {
      for (int x = 0; x < width; ++x) {
        line[x * 4 + 0] = rgba[0];
        line[x * 4 + 1] = rgba[1];
        line[x * 4 + 2] = rgba[2];
        line[x * 4 + 3] = static_cast<std::uint8_t>((cover[x] * alpha + 127u) / 255u);
      }
    }
  }
  if (lockInPlace) {
    SDL_UnlockTexture(texture);
  } else {
    SDL_UpdateTexture(texture, nullptr, pixels, pitch);
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return std::make_unique<Texture>(texture, width, height);
}

bool Renderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
  SDL_GetRendererOutputSize(renderer, &width, &height);
  if (width <= 0 || height <= 0) {
    return false;
  }
  rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  // A window's finished frame is in its target until the next frame begins.
  SDL_Texture* drawnOn = SDL_GetRenderTarget(renderer);
  const bool fromTarget = target != nullptr && width == targetWidth && height == targetHeight;
  if (fromTarget) {
    SDL_SetRenderTarget(renderer, target);
  }
  // The whole output, whatever clip is set: RenderReadPixels honours the viewport, not the clip.
  const bool read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
  if (fromTarget) {
    SDL_SetRenderTarget(renderer, drawnOn);
  }
  return read;
}

// The renderer's pictures: loading them and writing screenshots go through SDL_image, which is
// opened on the first call rather than when the game starts.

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
    Log::Warning("[Renderer] Cannot load the image " + path + ": " + (image != nullptr ? SDL_GetError() : error));
    failedImages[path] = true;
    return nullptr;
  }
  int width = 0;
  int height = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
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
  SDL_Surface* picture =
      SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (picture == nullptr) {
    Log::Error("[Renderer] Cannot write the screenshot " + path + ": " + SDL_GetError());
    return false;
  }
  const bool saved = image->SavePng(picture, path.c_str()) == 0;
  SDL_FreeSurface(picture);
  if (!saved) {
    Log::Error("[Renderer] Cannot write the screenshot " + path + ": " + SDL_GetError());
  }
  return saved;
}

}  // namespace Tovrek::Engine
