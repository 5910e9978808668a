// The floor a headless start of the game is measured against: SDL and SDL_ttf start, the game's
// font opens, one frame with one text is drawn into an offscreen 540 × 960 surface, and
// everything shuts down. Nothing of the game is in it.
//   tessary-floor-headless [ASSETS_DIR]
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  const std::string assets = argc > 1 ? argv[1] : TESSARY_SOURCE_ASSETS;
  if (SDL_Init(0) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  TTF_Font* font = TTF_OpenFont((assets + "/fonts/Quicksand-Bold.ttf").c_str(), 48);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (font == nullptr || renderer == nullptr) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetRenderDrawColor(renderer, 30, 34, 48, 255);
  SDL_RenderClear(renderer);
  SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Tessary", SDL_Color{255, 255, 255, 255});
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, text);
  const SDL_Rect where{(540 - text->w) / 2, 200, text->w, text->h};
  SDL_RenderCopy(renderer, texture, nullptr, &where);
  SDL_RenderPresent(renderer);
  SDL_DestroyTexture(texture);
  SDL_FreeSurface(text);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  TTF_CloseFont(font);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
