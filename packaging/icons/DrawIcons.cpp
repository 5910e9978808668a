// Draws the game's desktop icon with the game's own offscreen renderer, so the icon is made of the
// same anti-aliased shapes and colours as the board: a hexagon tiled by six triangles on a rounded
// slate tile. Writes <folder>/<N>x<N>/apps/tessary.png for every size the desktop asks for, and
// with --android the launcher icons of an Android resource folder (mipmap-<density>).
//
//   tessary_draw_icons OUTPUT_FOLDER
//   tessary_draw_icons --android RES_FOLDER
#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Theme.h"
#include "engine/Canvas.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/headless/HeadlessCanvas.h"
#include "engine/sdl/UIRenderer.h"
#include "engine/ui/Image.h"

using namespace Tovrek::Engine;
using Tovrek::Tessary::Theme;

namespace {

struct Target {
  int size;
  std::string folder;  // below the output folder
  std::string name;
};
constexpr std::array<int, 8> DesktopSizes{16, 24, 32, 48, 64, 128, 256, 512};
// Android's launcher icon is 48 dp: pixels per density bucket.
const std::array<Target, 5> AndroidTargets{{{48, "mipmap-mdpi", "ic_launcher.png"},
                                            {72, "mipmap-hdpi", "ic_launcher.png"},
                                            {96, "mipmap-xhdpi", "ic_launcher.png"},
                                            {144, "mipmap-xxhdpi", "ic_launcher.png"},
                                            {192, "mipmap-xxxhdpi", "ic_launcher.png"}}};
// The icon is authored in the top 1080 × 1080 square of the portrait reference area, so that the
// canvas's uniform scale maps it exactly onto an N × N picture.
constexpr float Side = Canvas::ReferenceResolution.x;

// A shape in the icon square: (x, y) of its top-left corner from the square's top-left, y down.
void Shape(SceneObject* parent, float x, float y, float width, float height, Color color, SpriteShape shape,
           float radius = 0) {
  SceneObject* object = SceneObject::Create("shape", parent);
  UINode& node = object->Node();
  node.SetAnchors({0, 1}, {0, 1});
  node.pivot = {0, 1};
  node.anchoredPosition = {x, -y};
  node.sizeDelta = {width, height};
  auto* image = object->AddComponent<Image>();
  image->color = color;
  image->sprite.shape = shape;
  image->sprite.cornerRadius = radius;
}

void BuildIcon() {
  SceneObject* root = SceneObject::Create("icon");
  root->AddComponent<Canvas>();
  root->Node().Stretch();

  const float inset = Side * 0.04f;
  Shape(root, inset, inset, Side - 2 * inset, Side - 2 * inset, Theme::Background, SpriteShape::RoundedRectangle,
        Side * 0.2f);

  // A flat-top hexagon of side s is two rows of three equilateral triangles: up, down, up above
  // down, up, down. Opposite wedges share a colour, so the tiling reads as a pinwheel.
  const float s = Side * 0.36f;
  const float h = s * std::sqrt(3.0f) / 2;
  const float cx = Side / 2;
  const float top = Side / 2 - h;
  const Color colours[3] = {Theme::Accent, Theme::Positive, Theme::Text};
  struct Wedge {
    float centreX;  // of the triangle's box, in units of s from the hexagon's centre
    int row;        // 0 top, 1 bottom
    bool up;
    int colour;
  };
  const Wedge wedges[6] = {{-0.5f, 0, true, 0},  {0.0f, 0, false, 1}, {0.5f, 0, true, 2},
                           {-0.5f, 1, false, 2}, {0.0f, 1, true, 0},  {0.5f, 1, false, 1}};
  // Each triangle shrinks about its centroid, leaving the grout lines of a tiled board.
  const float k = 0.86f;
  for (const Wedge& wedge : wedges) {
    const float boxTop = top + static_cast<float>(wedge.row) * h;
    const float centroidY = boxTop + (wedge.up ? 2 * h / 3 : h / 3);
    const float newTop = centroidY - (wedge.up ? 2 * k * h / 3 : k * h / 3);
    const float centreX = cx + wedge.centreX * s;
    Shape(root, centreX - k * s / 2, newTop, k * s, k * h, colours[wedge.colour],
          wedge.up ? SpriteShape::TriangleUp : SpriteShape::TriangleDown);
  }
}

// The canvas blends onto a transparent screen, which leaves the colour of edge pixels scaled by
// their coverage; undo that so the icon's rim is not darker than its inside.
bool WriteIcon(const HeadlessCanvas& screen, int size, const std::string& path) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  if (out == nullptr) {
    return false;
  }
  auto* pixels = static_cast<std::uint8_t*>(out->pixels);
  for (int row = 0; row < size; ++row) {
    for (int x = 0; x < size; ++x) {
      const HeadlessCanvas::Pixel p = screen.PixelAt(x, screen.Height() - 1 - row);
      std::uint8_t* q = pixels + row * out->pitch + x * 4;
      auto unscale = [&p](std::uint8_t c) {
        return p.a == 0 ? std::uint8_t{0} : static_cast<std::uint8_t>(std::min(255, c * 255 / p.a));
      };
      q[0] = unscale(p.r);
      q[1] = unscale(p.g);
      q[2] = unscale(p.b);
      q[3] = p.a;
    }
  }
  const bool saved = IMG_SavePNG(out, path.c_str()) == 0;
  SDL_FreeSurface(out);
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  const bool android = argc == 3 && std::string(argv[1]) == "--android";
  if (argc != 2 && !android) {
    std::fprintf(stderr, "usage: tessary_draw_icons OUTPUT_FOLDER | --android RES_FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[argc - 1];
  std::vector<Target> targets;
  if (android) {
    targets.assign(AndroidTargets.begin(), AndroidTargets.end());
  } else {
    for (const int size : DesktopSizes) {
      targets.push_back({size, std::to_string(size) + "x" + std::to_string(size) + "/apps", "tessary.png"});
    }
  }
  for (const Target& icon : targets) {
    const int size = icon.size;
    const int height = static_cast<int>(std::lround(static_cast<float>(size) * Canvas::ReferenceResolution.y / Side));

    HeadlessCanvas screen(size, height, TESSARY_SOURCE_ASSETS);
    if (!screen.IsValid()) {
      std::fprintf(stderr, "tessary_draw_icons: %s\n", screen.Error().c_str());
      return 1;
    }
    screen.GetUIRenderer().clearColor = Color{0, 0, 0, 0};
    int status = 0;
    {
      Scene scene;
      {
        Scene::Build build;
        BuildIcon();
      }
      screen.Render(scene);
      const std::filesystem::path target = folder / icon.folder;
      std::error_code ec;
      std::filesystem::create_directories(target, ec);
      const std::string path = (target / icon.name).string();
      if (!WriteIcon(screen, size, path)) {
        std::fprintf(stderr, "tessary_draw_icons: cannot write %s: %s\n", path.c_str(), IMG_GetError());
        status = 1;
      }
      scene.Shutdown();
    }
    if (status != 0) {
      return status;
    }
  }
  return 0;
}
