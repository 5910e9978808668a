// The game's drawn icons, as the scene builders make them, drawn at the window sizes players use
// and at many places on the screen (the fraction of a pixel an icon starts at changes how its
// rotated strokes are worked out), each compared with the same icon painted here pixel by pixel
// from its shapes' geometry, with no texture and no cache in between.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Theme.h"
#include "app/scene/SceneKit.h"
#include "engine/Canvas.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessCanvas.h"
#include "engine/sdl/ShapeRasterizer.h"
#include "engine/ui/Image.h"

using namespace Tovrek;
using namespace Tovrek::Engine;
using namespace Tovrek::Tessary;

namespace {

struct Icon {
  std::string name;
  std::function<void(SceneObject* holder)> build;
};

// Every icon the builders put on a screen or popup, at the sizes and colours they use.
std::vector<Icon> GameIcons() {
  using namespace SceneKit;
  return {
      {"back arrow", [](SceneObject* h) { Chevron(h, true, 70, Theme::Text); }},
      {"previous bundle arrow", [](SceneObject* h) { Chevron(h, true, 66, Theme::Text); }},
      {"next bundle arrow", [](SceneObject* h) { Chevron(h, false, 64, Theme::Text); }},
      {"level list check",
       [](SceneObject* h) {
         CheckIcon(h, {0, 0}, 64);
       }},
      {"level complete check",
       [](SceneObject* h) {
         CheckIcon(h, {0, 0}, 150);
       }},
      {"pack lock",
       [](SceneObject* h) {
         LockIcon(h, {0, 0}, 84, Theme::TextMuted);
       }},
      {"level lock",
       [](SceneObject* h) {
         LockIcon(h, {0, 0}, 80, Theme::Locked);
       }},
      {"purchase lock",
       [](SceneObject* h) {
         LockIcon(h, {0, 0}, 150, Theme::Accent);
       }},
      {"price coin",
       [](SceneObject* h) {
         CoinIcon(h, {0, 0}, 48);
       }},
      {"hint coin",
       [](SceneObject* h) {
         CoinIcon(h, {0, 0}, 54);
       }},
      {"purse coin",
       [](SceneObject* h) {
         CoinIcon(h, {0, 0}, 70);
       }},
      {"popup coin",
       [](SceneObject* h) {
         CoinIcon(h, {0, 0}, 150);
       }},
      {"gift coin",
       [](SceneObject* h) {
         CoinIcon(h, {0, 0}, 190);
       }},
  };
}

struct WindowSize {
  int width;
  int height;
};

constexpr std::array<WindowSize, 6> Sizes{
    {{540, 960}, {600, 800}, {720, 1280}, {1080, 1920}, {1440, 2560}, {1920, 1080}}};

// SDL puts the corners of a rotated quad on half pixels and picks whole texels, and a shape's
// texture is made at its size rounded to whole pixels: an edge, soft pixels included, may land
// up to two pixels and a half from where the geometry puts it. So the comparison asks two things
// of the pixels away from the edges: inside a shape, a pixel is nearer that shape's colour than
// the colour under it (a stroke that is missing, or half missing, fails here); clear of every
// shape, it is exactly the background (a stroke drawn where it does not belong fails there).
constexpr float InsideDepth = 1.25f;
constexpr float Clearance = 2.5f;
constexpr int Tolerance = 4;  // blending rounds each channel

using Rgb = std::array<int, 3>;

Rgb ToRgb(const Color& c) {
  auto byte = [](float v) { return static_cast<int>(std::lround(Clamp01(v) * 255.0f)); };
  return {byte(c.r), byte(c.g), byte(c.b)};
}

// One shape of an icon as it lies on the screen: its rectangle's corners in pixels (lower-left,
// upper-left, lower-right) and the shape in whole pixels, as it is meant to be seen.
struct PlacedShape {
  Vec2 origin;
  Vec2 across;
  Vec2 up;
  ShapeKey key;
  Rgb colour;
  Rect bounds;
};

void CollectShapes(const SceneObject& object, std::vector<PlacedShape>& shapes) {
  if (!object.ActiveSelf()) {
    return;
  }
  for (const Image* image : object.GetComponents<Image>()) {
    if (!image->Enabled() || image->DrawColor().a <= 0) {
      continue;
    }
    const UINode& node = object.Node();
    const Rect r = node.GetRect();
    const Affine toWorld = node.LocalToWorld();
    const Vec2 c0 = UINode::WorldToScreen(toWorld.Apply({r.x, r.y}));
    const Vec2 c1 = UINode::WorldToScreen(toWorld.Apply({r.x, r.y + r.height}));
    const Vec2 c3 = UINode::WorldToScreen(toWorld.Apply({r.x + r.width, r.y}));
    const float widthPx = Vec2::Distance(c0, c3);
    const float heightPx = Vec2::Distance(c0, c1);
    const float pixelsPerUnit = std::min(widthPx / r.width, heightPx / r.height);
    PlacedShape shape;
    shape.origin = c0;
    shape.across = c3 - c0;
    shape.up = c1 - c0;
    shape.key.shape = image->sprite.shape;
    shape.key.width = std::max(1, static_cast<int>(std::lround(widthPx)));
    shape.key.height = std::max(1, static_cast<int>(std::lround(heightPx)));
    if (shape.key.shape == SpriteShape::RoundedRectangle) {
      shape.key.cornerRadius = std::min(static_cast<int>(std::lround(image->sprite.cornerRadius * pixelsPerUnit)),
                                        std::min(shape.key.width, shape.key.height) / 2);
    }
    shape.key.outlineWidth =
        image->sprite.outlineWidth > 0
            ? std::max(1, static_cast<int>(std::lround(image->sprite.outlineWidth * pixelsPerUnit)))
            : 0;
    shape.colour = ToRgb(image->DrawColor());
    const Vec2 c2 = c1 + shape.across;
    const Vec2 min{std::min({c0.x, c1.x, c2.x, c3.x}), std::min({c0.y, c1.y, c2.y, c3.y})};
    const Vec2 max{std::max({c0.x, c1.x, c2.x, c3.x}), std::max({c0.y, c1.y, c2.y, c3.y})};
    shape.bounds = Rect::FromMinMax(min, max);
    shapes.push_back(shape);
  }
  for (int i = 0; i < object.ChildCount(); ++i) {
    CollectShapes(*object.Child(i), shapes);
  }
}

// The distance in the shape's pixels from a screen point to the edge of what the shape draws.
float EdgeDistanceAt(const PlacedShape& shape, Vec2 point) {
  const Vec2 d = point - shape.origin;
  const float s = (d.x * shape.across.x + d.y * shape.across.y) / shape.across.SqrLength();
  const float t = (d.x * shape.up.x + d.y * shape.up.y) / shape.up.SqrLength();
  return ShapeRasterizer::EdgeDistance(shape.key, s * static_cast<float>(shape.key.width),
                                       t * static_cast<float>(shape.key.height));
}

int Difference(const Rgb& a, const Rgb& b) {
  return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

Rgb Over(const Rgb& under, const Rgb& colour, float coverage) {
  Rgb out{};
  for (std::size_t c = 0; c < out.size(); ++c) {
    out[c] = static_cast<int>(

        std::lround(static_cast<float>(under[c]) * (1 - coverage) + static_cast<float>(colour[c]) * coverage));
  }
  return out;
}

struct Comparison {
  std::vector<int> inside;   // per shape: pixels deep inside it and clear of the shapes above it
  std::vector<int> missing;  // of them, the ones nearer the colour under the shape than its own
  int outside = 0;           // pixels clear of every shape
  int stray = 0;             // of them, the ones that are not the background
  std::string firstFault;
};

Comparison CompareWithPainted(const HeadlessCanvas& screen, const std::vector<PlacedShape>& shapes,
                              const Rgb& background) {
  Comparison result;
  result.inside.assign(shapes.size(), 0);
  result.missing.assign(shapes.size(), 0);
  if (shapes.empty()) {
    return result;
  }
  Rect area = shapes.front().bounds;
  for (const PlacedShape& shape : shapes) {
    area = Rect::FromMinMax({std::min(area.x, shape.bounds.x), std::min(area.y, shape.bounds.y)},
                            {std::max(area.x + area.width, shape.bounds.x + shape.bounds.width),
                             std::max(area.y + area.height, shape.bounds.y + shape.bounds.height)});
  }
  const int x0 = std::max(0, static_cast<int>(std::floor(area.x)) - 4);
  const int y0 = std::max(0, static_cast<int>(std::floor(area.y)) - 4);
  const int x1 = std::min(screen.Width(), static_cast<int>(std::ceil(area.x + area.width)) + 4);
  const int y1 = std::min(screen.Height(), static_cast<int>(std::ceil(area.y + area.height)) + 4);
  std::vector<float> distance(shapes.size());
  auto fault = [&](int x, int y, const Rgb& drawn, const std::string& what) {
    if (result.firstFault.empty()) {
      std::ostringstream text;
      text << "pixel (" << x << ", " << y << ") is (" << drawn[0] << ", " << drawn[1] << ", " << drawn[2]
           << "): " << what;
      result.firstFault = text.str();
    }
  };
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Vec2 centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      bool clear = true;
      for (std::size_t i = 0; i < shapes.size(); ++i) {
        distance[i] = EdgeDistanceAt(shapes[i], centre);
        clear = clear && distance[i] >= Clearance;
      }
      const HeadlessCanvas::Pixel p = screen.PixelAt(x, y);
      const Rgb drawn{p.r, p.g, p.b};
      if (clear) {
        ++result.outside;
        if (Difference(drawn, background) > Tolerance) {
          ++result.stray;
          fault(x, y, drawn, "away from every shape, yet not the background");
        }
        continue;
      }
      for (std::size_t i = 0; i < shapes.size(); ++i) {
        bool visible = distance[i] <= -InsideDepth;
        for (std::size_t j = i + 1; j < shapes.size() && visible; ++j) {
          visible = distance[j] >= Clearance;
        }
        if (!visible) {
          continue;
        }
        Rgb under = background;
        for (std::size_t j = 0; j < i; ++j) {
          under = Over(under, shapes[j].colour, Clamp01(0.5f - distance[j]));
        }
        if (Difference(under, shapes[i].colour) <= Tolerance) {
          continue;  // the shape cannot be told from what it lies on
        }
        ++result.inside[i];
        if (Difference(drawn, shapes[i].colour) >= Difference(drawn, under)) {
          ++result.missing[i];
          fault(x, y, drawn, "inside shape " + std::to_string(i) + ", yet nearer the colour under it");
        }
      }
    }
  }
  return result;
}

}  // namespace

TEST(IconDrawing, EveryIconAtEveryWindowSizeMatchesItsShapesPaintedPixelByPixel) {
  const std::vector<Icon> icons = GameIcons();
  const Rgb background = ToRgb(Theme::Background);
  // A grid of places over the whole reference area, each a little off the one before, so that
  // every icon starts at several fractions of a pixel on every screen.
  constexpr int Columns = 5;
  constexpr int Rows = 8;
  constexpr int Rounds = 2;
  for (const WindowSize& size : Sizes) {
    for (int round = 0; round < Rounds; ++round) {
      Scene scene;
      SceneObject* root = SceneObject::Create("canvas");
      root->AddComponent<Canvas>();
      root->Node().Stretch();
      SceneKit::Paint(SceneKit::Fill("Background", root), Theme::Background);
      struct Placed {
        const Icon* icon;
        SceneObject* holder;
      };
      std::vector<Placed> placed;
      for (int cell = 0; cell < Columns * Rows; ++cell) {
        const int column = cell % Columns;
        const int row = cell / Columns;
        const float jitter = 0.173f * static_cast<float>(cell) + 0.41f * static_cast<float>(round);
        const Vec2 position{(static_cast<float>(column) + 0.5f) * Canvas::ReferenceResolution.x / Columns + jitter,
                            (static_cast<float>(row) + 0.5f) * Canvas::ReferenceResolution.y / Rows + jitter * 1.7f};
        const Icon& icon = icons[static_cast<std::size_t>(cell + round * 7) % icons.size()];
        SceneObject* holder = SceneKit::Box(icon.name, root, {0, 0}, position, {200, 200});
        icon.build(holder);
        placed.push_back({&icon, holder});
      }
      HeadlessCanvas screen(size.width, size.height, TESSARY_SOURCE_ASSETS);
      ASSERT_TRUE(screen.IsValid()) << screen.Error();
      screen.Render(scene);
      for (const Placed& p : placed) {
        std::vector<PlacedShape> shapes;
        CollectShapes(*p.holder, shapes);
        const Comparison c = CompareWithPainted(screen, shapes, background);
        const Vec2 at = p.holder->Node().anchoredPosition;
        SCOPED_TRACE(p.icon->name + " at " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                     ", reference point (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")");
        EXPECT_EQ(c.stray, 0) << c.stray << " of " << c.outside << " pixels clear of the icon are drawn on; first "
                              << c.firstFault;
        for (std::size_t i = 0; i < shapes.size(); ++i) {
          EXPECT_EQ(c.missing[i], 0) << "shape " << i << " is missing at " << c.missing[i] << " of its " << c.inside[i]
                                     << " inner pixels; first " << c.firstFault;
        }
      }
    }
  }
}
