/*
 * Owns an SDL surface in memory with a software renderer on it, and a UI renderer on top of that.
 * Make builds the three in this order and Free takes them down in reverse; a resize does both. A
 * failed build leaves `renderer` null and the reason in `error`, so validity is tested through
 * that pointer. Drawing is flushed before pixels are read, because SDL may queue commands.
 */
#include "engine/headless/HeadlessCanvas.h"

#include <SDL.h>

#include <cstring>

#include "engine/Device.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/UIRenderer.h"

namespace Tovrek::Engine {

HeadlessCanvas::HeadlessCanvas(int width_, int height_, const std::string& assetsDir_)
    : width(width_), height(height_), assetsDir(assetsDir_) {
  // Before any texture exists, so that scaled pictures are filtered.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  Make();
}

void HeadlessCanvas::Make() {
  if (width <= 0 || height <= 0) {
    error = "the offscreen size must be positive";
    return;
  }
  // ARGB8888: the format for which SDL's software renderer has its fast fill and blend paths.
  surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) {
    error = std::string("cannot make the offscreen surface: ") + SDL_GetError();
    return;
  }
  SDL_Renderer* sdlRenderer = SDL_CreateSoftwareRenderer(surface);
  if (sdlRenderer == nullptr) {
    error = std::string("cannot make the offscreen renderer: ") + SDL_GetError();
    return;
  }
  renderer = std::make_unique<Renderer>(sdlRenderer);
  renderer->SetSurface(surface);
  ui = std::make_unique<UIRenderer>(*renderer, assetsDir);
}

HeadlessCanvas::~HeadlessCanvas() { Free(); }

void HeadlessCanvas::Free() {
  // The UI renderer was given the renderer, and the renderer draws on the surface, so each goes
  // before what it uses.
  ui.reset();
  renderer.reset();
  if (surface != nullptr) {
    SDL_FreeSurface(surface);
    surface = nullptr;
  }
}

bool HeadlessCanvas::TryResize(int newWidth, int newHeight) {
  if (newWidth <= 0 || newHeight <= 0) {
    return false;
  }
  // The caches belong to the old renderer; only the clear colour is the game's own choice.
  const Color clear = ui != nullptr ? ui->clearColor : Color::Black();
  Free();
  width = newWidth;
  height = newHeight;
  error.clear();
  Make();
  // Still null if Make failed; the caller learns that from the result.
  if (ui != nullptr) {
    ui->clearColor = clear;
  }
  Device::SetScreen({static_cast<float>(width), static_cast<float>(height)}, Device::Dpi());
  return IsValid();
}

void HeadlessCanvas::Render(Scene& scene) {
  if (!IsValid()) {
    return;
  }
  Device::SetScreen({static_cast<float>(width), static_cast<float>(height)}, Device::Dpi());
  ui->Draw(scene);
  SDL_RenderFlush(renderer->Native());
}

HeadlessCanvas::Pixel HeadlessCanvas::PixelAt(int x, int y) const {
  if (surface == nullptr || x < 0 || y < 0 || x >= width || y >= height) {
    return {};
  }
  SDL_RenderFlush(renderer->Native());
  // Surface rows run from the top, while y counts from the bottom: with height 100, y 0 is row 99.
  const int row = height - 1 - y;
  // Rows are pitch bytes apart, which may exceed width * 4; each pixel takes 4 bytes.
  const auto* bytes = static_cast<const std::uint8_t*>(surface->pixels) + row * surface->pitch + x * 4;
  Uint32 value = 0;
  std::memcpy(&value, bytes, sizeof value);
  Pixel pixel;
  SDL_GetRGBA(value, surface->format, &pixel.r, &pixel.g, &pixel.b, &pixel.a);
  return pixel;
}

bool HeadlessCanvas::SavePng(const std::string& path) const { return IsValid() && renderer->SavePng(path); }

}  // namespace Tovrek::Engine
