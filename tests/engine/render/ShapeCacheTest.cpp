// The shape textures the renderer keeps from frame to frame must never show a stale picture: a
// shape drawn in another colour, size or alpha after the first one, a shape caught in motion
// and then at rest, a rectangle cut into corners and fills, a texture reused in a new scene.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawFixture.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/ShapeRasterizer.h"

using namespace Tovrek::Engine;
using namespace Tovrek::Engine::Testing;

namespace {

// Small enough that whole screens compare quickly; reference units map 1:2 onto its pixels.
class ShapeCacheTest : public DrawFixture {
protected:
  ShapeCacheTest() : DrawFixture(540, 960) {}

  std::vector<std::uint8_t> Pixels() {
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
    EXPECT_TRUE(screen.GetRenderer().ReadPixels(rgba, width, height));
    return rgba;
  }
  // Every pixel of this screen drawn again, from nothing, by a renderer that has never cached anything.
  std::vector<std::uint8_t> FreshPixels() {
    HeadlessCanvas fresh(540, 960, TESSARY_SOURCE_ASSETS);
    fresh.Render(scene);
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
    EXPECT_TRUE(fresh.GetRenderer().ReadPixels(rgba, width, height));
    return rgba;
  }
  // The screen with nothing but the shape in a box of the canvas (reference units), as its own
  // texture rasterised for its size in whole pixels and copied one texel per pixel, centred on the
  // box, onto black: what a shape at rest must look like, whatever the renderer kept from before.
  std::vector<std::uint8_t> ExactPixels(SpriteShape shape, Color colour, const Rect& box) {
    HeadlessCanvas exact(540, 960, TESSARY_SOURCE_ASSETS);
    Renderer& renderer = exact.GetRenderer();
    const Vec2 low = UINode::WorldToScreen({box.x, box.y});
    const Vec2 high = UINode::WorldToScreen({box.x + box.width, box.y + box.height});
    ShapeKey key;
    key.shape = shape;
    key.width = static_cast<int>(std::lround(high.x - low.x));
    key.height = static_cast<int>(std::lround(high.y - low.y));
    key.rgba = {
        static_cast<std::uint8_t>(std::lround(colour.r * 255)), static_cast<std::uint8_t>(std::lround(colour.g * 255)),
        static_cast<std::uint8_t>(std::lround(colour.b * 255)), static_cast<std::uint8_t>(std::lround(colour.a * 255))};
    const std::vector<std::uint8_t> pixels = ShapeRasterizer::Rasterize(key);
    const int w = key.width + 2 * ShapeRasterizer::Padding;
    const int h = key.height + 2 * ShapeRasterizer::Padding;
    const std::unique_ptr<Texture> texture = renderer.CreateTexture(w, h, pixels.data());
    const Vec2 origin{std::round((low.x + high.x) * 0.5f - static_cast<float>(key.width) * 0.5f) - 1,
                      std::round((low.y + high.y) * 0.5f - static_cast<float>(key.height) * 0.5f) - 1};
    const auto fw = static_cast<float>(w);
    const auto fh = static_cast<float>(h);
    renderer.Clear(Color::Black());
    renderer.DrawQuad(texture.get(), {origin, origin + Vec2{0, fh}, origin + Vec2{fw, fh}, origin + Vec2{fw, 0}},
                      {0, 0, 1, 1}, Color::White());
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
    EXPECT_TRUE(renderer.ReadPixels(rgba, width, height));
    return rgba;
  }
};

// The largest difference of a colour channel between two pictures, and how many pixels differ
// (the surface's own alpha is never shown).
struct Difference {
  int largest = 0;
  int pixels = 0;
  int far = 0;  // pixels more than a blend's rounding apart
};
Difference Compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  Difference d;
  if (a.size() != b.size()) {
    return {255, -1};
  }
  for (std::size_t i = 0; i < a.size(); i += 4) {
    int worst = 0;
    for (std::size_t c = 0; c < 3; ++c) {
      worst = std::max(worst, std::abs(int{a[i + c]} - int{b[i + c]}));
    }
    d.largest = std::max(d.largest, worst);
    d.pixels += worst > 0 ? 1 : 0;
    d.far += worst > 2 ? 1 : 0;
  }
  return d;
}

}  // namespace

TEST_F(ShapeCacheTest, AShapeDrawnAgainInAnotherColourSizeOrAlphaShowsTheNewOne) {
  struct Case {
    const char* what;
    Vec2 size;
    Color colour;
  };
  const Case cases[] = {
      {"another colour", {300, 300}, Color{0, 1, 0, 1}},    {"larger", {420, 420}, Color{1, 0, 0, 1}},
      {"smaller", {160, 160}, Color{1, 0, 0, 1}},           {"half transparent", {300, 300}, Color{1, 0, 0, 0.5f}},
      {"back to the first", {300, 300}, Color{1, 0, 0, 1}},
  };
  for (SpriteShape shape : {SpriteShape::Circle, SpriteShape::HexagonPointyTop, SpriteShape::RoundedRectangle}) {
    SceneObject* object = Box(canvasObject, 100, 100, 300, 300, "shape");
    Image* image = Fill(object, Color{1, 0, 0, 1}, shape);
    image->sprite.cornerRadius = 40;
    Draw();
    for (const Case& c : cases) {
      // Each change held for a few frames: the first of them is drawn in motion, the rest at rest.
      for (int frame = 0; frame < 3; ++frame) {
        object->Node().sizeDelta = c.size;
        image->color = c.colour;
        Draw();
        const Difference d = Compare(Pixels(), FreshPixels());
        if (frame == 0) {
          // In motion: a texture of a nearby size, stretched, and the alpha applied by a tint, so
          // the edge may differ by a pixel; a stale size or colour would differ over an area.
          EXPECT_LT(d.far, static_cast<int>(c.size.x) * 4)
              << c.what << ", shape " << static_cast<int>(shape) << ": " << d.far << " pixels far off";
        } else {
          EXPECT_EQ(d.pixels, 0) << c.what << ", shape " << static_cast<int>(shape) << ", frame " << frame
                                 << ": largest difference " << d.largest;
        }
      }
    }
    SceneObject::Destroy(object);
    scene.FlushDestroyed();
  }
}

TEST_F(ShapeCacheTest, AShapeGrowingFrameByFrameEndsExactlyAsOneDrawnAtItsFinalSize) {
  for (SpriteShape shape : {SpriteShape::Circle, SpriteShape::TriangleUp, SpriteShape::HexagonFlatTop}) {
    SceneObject* object = Box(canvasObject, 60, 60, 40, 40, "piece");
    const Color colour{0.2f, 0.6f, 1, 1};
    Fill(object, colour, shape);
    float side = 40;
    for (; side <= 400; side += 7) {
      object->Node().sizeDelta = {side, side * 0.9f};
      Draw();
    }
    Draw();  // at rest
    side -= 7;
    const Difference resting = Compare(Pixels(), ExactPixels(shape, colour, {60, 60, side, side * 0.9f}));
    EXPECT_EQ(resting.pixels, 0) << "shape " << static_cast<int>(shape) << ": largest difference " << resting.largest;
    SceneObject::Destroy(object);
    scene.FlushDestroyed();
  }
}

TEST_F(ShapeCacheTest, ARectangleCutIntoCornersAndFillsHasThePixelsOfItsWholeTexture) {
  struct Case {
    SpriteShape shape;
    Vec2 size;
    float radius;
    float outline;
  };
  const Case cases[] = {
      {SpriteShape::RoundedRectangle, {400, 250}, 30, 0},
      {SpriteShape::RoundedRectangle, {400, 250}, 30, 6},
      {SpriteShape::RoundedRectangle, {401, 253}, 11, 0},
      {SpriteShape::RoundedRectangle, {120, 120}, 60, 0},
      {SpriteShape::RoundedRectangle, {300, 90}, 45, 3},
      {SpriteShape::RoundedRectangle, {77, 300}, 0.6f, 0},
      {SpriteShape::Rectangle, {300, 200}, 0, 4},
      {SpriteShape::RoundedRectangle, {990, 1500}, 80, 0},
      {SpriteShape::RoundedRectangle, {350, 350}, 25, 0.4f},
  };
  for (const Case& c : cases) {
    for (float alpha : {1.0f, 0.6f}) {
      SceneObject* object = Box(canvasObject, 45.5f, 70.25f, c.size.x, c.size.y, "panel");
      Image* image = Fill(object, Color{0.9f, 0.8f, 0.3f, alpha}, c.shape);
      image->sprite.cornerRadius = c.radius;
      image->sprite.outlineWidth = c.outline;
      Draw();
      Draw();  // at rest
      const std::vector<std::uint8_t> sliced = Pixels();
      screen.GetUIRenderer().sliceRectangles = false;
      Draw();
      const Difference d = Compare(sliced, Pixels());
      screen.GetUIRenderer().sliceRectangles = true;
      // Fills and texture copies blend the same colour with roundings a step or two apart.
      EXPECT_LE(d.largest, alpha < 1 ? 2 : 0)
          << c.size.x << "×" << c.size.y << " radius " << c.radius << " outline " << c.outline << " alpha " << alpha
          << ": " << d.pixels << " pixels differ";
      SceneObject::Destroy(object);
      scene.FlushDestroyed();
    }
  }
}

TEST_F(ShapeCacheTest, ACachedTextureIsReusedInANewSceneAndDrawsTheSame) {
  auto build = [this](Color colour) {
    SceneObject* object = Box(canvasObject, 200, 300, 260, 260, "cell");
    Fill(object, colour, SpriteShape::HexagonPointyTop);
    return object;
  };
  SceneObject* first = build(Color{1, 0.5f, 0, 1});
  Draw();
  Draw();
  const std::size_t made = screen.GetUIRenderer().Shapes().RasterizeCount();
  // A new level: the old cells go, new ones of the same kind, size and colour take their place.
  SceneObject::Destroy(first);
  scene.FlushDestroyed();
  Draw();
  build(Color{1, 0.5f, 0, 1});
  Draw();
  Draw();
  EXPECT_EQ(screen.GetUIRenderer().Shapes().RasterizeCount(), made) << "the texture of the level before was reused";
  const Difference d = Compare(Pixels(), FreshPixels());
  EXPECT_EQ(d.pixels, 0);
}
