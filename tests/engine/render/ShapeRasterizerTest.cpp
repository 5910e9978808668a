/*
 * Checks how shapes become pixels and how the resulting textures are cached. The first tests ask
 * for the coverage at single points and compare it with the bytes of a whole rasterised picture,
 * which carries colour in its first three channels and coverage, scaled by the colour's alpha, in
 * the fourth. The later ones request textures through a renderer and follow the cache by its
 * counters: what shares an entry, what is pushed out and when, and how long a dropped texture
 * stays readable. Coverage counts y from the bottom while the picture's rows run from the top, so
 * tests that match the two flip the row.
 */
#include "engine/sdl/ShapeRasterizer.h"

#include "engine/headless/HeadlessCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace Tovrek::Engine;

namespace {

// Inside stands for a coverage of 1, Outside for 0, and Edge for a value between 0.05 and 0.95,
// which leaves the exact softness of the rim open.
enum class Expect { Inside, Outside, Edge };

struct CoverageCase {
  std::string name;
  ShapeKey key;
  float x, y;  // pixel centre, origin bottom-left, y up
  Expect expect;
};

// The colour is left at the key's default, which the tests below expect to be opaque white. A test
// that needs another one sets rgba afterwards.
ShapeKey Key(SpriteShape shape, int w, int h, int radius = 0, int outline = 0) {
  return {shape, w, h, radius, outline};
}

}  // namespace

TEST(ShapeRasterizer, CoverageIsFullInsideEmptyOutsideAndPartialOnTheEdge) {
  // A shape of width 40 has its sides at x = 0 and x = 40. A point on the side itself is partly
  // covered, while one at 41.5 lies a pixel and a half beyond it and must be empty. In the rounded
  // corner, the point (1.5, 1.5) is about 19.1 from the arc's centre at (15, 15), well past the
  // radius of 15.
  const std::vector<CoverageCase> cases{
      {"rectangle centre", Key(SpriteShape::Rectangle, 40, 20), 20, 10, Expect::Inside},
      {"rectangle beyond the side", Key(SpriteShape::Rectangle, 40, 20), 41.5f, 10, Expect::Outside},
      {"rectangle edge pixel", Key(SpriteShape::Rectangle, 40, 20), 40, 10, Expect::Edge},
      {"rounded corner is cut", Key(SpriteShape::RoundedRectangle, 40, 40, 15), 1.5f, 1.5f, Expect::Outside},
      {"rounded side stays full", Key(SpriteShape::RoundedRectangle, 40, 40, 15), 1.5f, 20, Expect::Inside},
      {"circle centre", Key(SpriteShape::Circle, 40, 40), 20, 20, Expect::Inside},
      {"circle square corner", Key(SpriteShape::Circle, 40, 40), 2.5f, 2.5f, Expect::Outside},
      {"circle rim", Key(SpriteShape::Circle, 40, 40), 40, 20, Expect::Edge},
      {"triangle up: wide bottom", Key(SpriteShape::TriangleUp, 40, 40), 3.5f, 1.5f, Expect::Inside},
      {"triangle up: narrow top", Key(SpriteShape::TriangleUp, 40, 40), 3.5f, 38.5f, Expect::Outside},
      {"triangle up: apex", Key(SpriteShape::TriangleUp, 40, 40), 20, 37, Expect::Inside},
      {"triangle down: wide top", Key(SpriteShape::TriangleDown, 40, 40), 3.5f, 38.5f, Expect::Inside},
      {"triangle down: narrow bottom", Key(SpriteShape::TriangleDown, 40, 40), 3.5f, 1.5f, Expect::Outside},
      // Pointy top: the top middle is covered, the top corners are not; the sides are straight.
      {"pointy hexagon top middle", Key(SpriteShape::HexagonPointyTop, 35, 40), 17.5f, 38.5f, Expect::Inside},
      {"pointy hexagon top corner", Key(SpriteShape::HexagonPointyTop, 35, 40), 1.5f, 38.5f, Expect::Outside},
      {"pointy hexagon flat side", Key(SpriteShape::HexagonPointyTop, 35, 40), 0, 20, Expect::Edge},
      {"pointy hexagon inside the side", Key(SpriteShape::HexagonPointyTop, 35, 40), 2.5f, 20, Expect::Inside},
      // Flat top: the left and right middles are points, the top corners near the middle are covered.
      {"flat hexagon left point", Key(SpriteShape::HexagonFlatTop, 40, 35), 3, 17.5f, Expect::Inside},
      {"flat hexagon top-left corner", Key(SpriteShape::HexagonFlatTop, 40, 35), 1.5f, 33.5f, Expect::Outside},
      {"flat hexagon flat top", Key(SpriteShape::HexagonFlatTop, 40, 35), 20, 33.5f, Expect::Inside},
      {"outline: inside the band", Key(SpriteShape::Rectangle, 40, 40, 0, 4), 2, 20, Expect::Inside},
      {"outline: hollow centre", Key(SpriteShape::Rectangle, 40, 40, 0, 4), 20, 20, Expect::Outside},
      {"outline circle: hollow centre", Key(SpriteShape::Circle, 40, 40, 0, 3), 20, 20, Expect::Outside},
      {"outline circle: on the ring", Key(SpriteShape::Circle, 40, 40, 0, 3), 38.5f, 20, Expect::Inside},
  };
  for (const CoverageCase& c : cases) {
    const float coverage = ShapeRasterizer::Coverage(c.key, c.x, c.y);
    switch (c.expect) {
      case Expect::Inside:
        EXPECT_FLOAT_EQ(coverage, 1.0f) << c.name;
        break;
      case Expect::Outside:
        EXPECT_FLOAT_EQ(coverage, 0.0f) << c.name;
        break;
      case Expect::Edge:
        EXPECT_GT(coverage, 0.05f) << c.name;
        EXPECT_LT(coverage, 0.95f) << c.name;
        break;
    }
  }
}

TEST(ShapeRasterizer, TrianglesUpAndDownAreMirrorImages) {
  const ShapeKey up = Key(SpriteShape::TriangleUp, 30, 26);
  const ShapeKey down = Key(SpriteShape::TriangleDown, 30, 26);
  for (float x = 0.5f; x < 30; x += 1) {
    for (float y = 0.5f; y < 26; y += 1) {
      // Both keys are 26 high, so the mirrored point of y is 26 - y: the lowest pixel centre, 0.5,
      // is compared with the highest, 25.5. The first mismatch ends the test, as its neighbours
      // would most likely fail too.
      ASSERT_NEAR(ShapeRasterizer::Coverage(up, x, y), ShapeRasterizer::Coverage(down, x, 26 - y), 1e-4f)
          << x << "," << y;
    }
  }
}

TEST(ShapeRasterizer, PixelsRunTopRowFirstWithCoverageInAlpha) {
  const ShapeKey key = Key(SpriteShape::TriangleUp, 20, 20);
  const std::vector<std::uint8_t> rgba = ShapeRasterizer::Rasterize(key);
  // The padding surrounds the shape on both sides, so it counts twice in the width and in the
  // height.
  const int side = 20 + 2 * ShapeRasterizer::Padding;
  ASSERT_EQ(rgba.size(), static_cast<std::size_t>(side * side * 4));
  // Column and row of the shape's own pixels, inside the transparent padding.
  auto alpha = [&](int column, int row) {
    // Skips the padding's rows and columns, then picks the fourth byte. With a padding of 1,
    // alpha(10, 19) reads byte ((19 + 1) × 22 + 10 + 1) × 4 + 3 = 1807.
    const int p = ShapeRasterizer::Padding;
    return rgba[static_cast<std::size_t>((row + p) * side + column + p) * 4 + 3];
  };
  EXPECT_EQ(rgba[3], 0) << "the padding is transparent";
  EXPECT_EQ(alpha(10, 19), 255) << "the wide base of an upright triangle is the last row";
  EXPECT_EQ(alpha(0, 0), 0) << "top-left corner is empty";
  EXPECT_EQ(rgba[0], 255) << "colour is white so the tint decides it";
}

TEST(ShapeRasterizer, AreaOfAFilledCircleMatchesItsGeometry) {
  // Anti-aliased coverage should add up to the true area, not a jagged approximation of it.
  const ShapeKey key = Key(SpriteShape::Circle, 64, 64);
  double sum = 0;
  const std::vector<std::uint8_t> rgba = ShapeRasterizer::Rasterize(key);
  // Starts at the first alpha byte and steps a whole pixel at a time. Each alpha counts as a
  // fraction of one pixel's area, so the sum is an area in pixels.
  for (std::size_t i = 3; i < rgba.size(); i += 4) {
    sum += rgba[i] / 255.0;
  }
  // The radius is 32, so the true area is about 3217 and the sum may be off by one percent, some
  // 32 pixels.
  EXPECT_NEAR(sum, 3.14159265 * 32 * 32, 3.14159265 * 32 * 32 * 0.01);
}

TEST(ShapeRasterizer, MakesEachTextureOnceAndForgetsTheLeastRecentlyUsed) {
  HeadlessCanvas screen(64, 64, TESSARY_SOURCE_ASSETS);
  ASSERT_TRUE(screen.IsValid()) << screen.Error();
  // Room for two textures, so the third distinct key has to push one out.
  ShapeRasterizer shapes(2);
  const ShapeKey a = Key(SpriteShape::Circle, 10, 10);
  // The keys differ by a single pixel of width, which must be enough to make them separate
  // entries.
  const ShapeKey b = Key(SpriteShape::Circle, 11, 10);
  const ShapeKey c = Key(SpriteShape::Circle, 12, 10);
  Texture* first = shapes.Get(screen.GetRenderer(), a);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(shapes.Get(screen.GetRenderer(), a), first);
  EXPECT_EQ(shapes.RasterizeCount(), 1u);

  shapes.Get(screen.GetRenderer(), b);
  // Without this request a would be the oldest entry and c would push it out instead of b. It is
  // served from the cache, which is why three textures are counted below and not four.
  shapes.Get(screen.GetRenderer(), a);  // a is now the most recently used
  shapes.Get(screen.GetRenderer(), c);  // pushes b out
  EXPECT_EQ(shapes.Size(), 2u);
  EXPECT_EQ(shapes.RasterizeCount(), 3u);
  shapes.Get(screen.GetRenderer(), a);
  EXPECT_EQ(shapes.RasterizeCount(), 3u) << "a stayed cached";
  shapes.Get(screen.GetRenderer(), b);
  EXPECT_EQ(shapes.RasterizeCount(), 4u) << "b had to be made again";
}

TEST(ShapeRasterizer, CornerRadiusMattersOnlyForRoundedRectangles) {
  HeadlessCanvas screen(64, 64, TESSARY_SOURCE_ASSETS);
  ASSERT_TRUE(screen.IsValid()) << screen.Error();
  ShapeRasterizer shapes;
  shapes.Get(screen.GetRenderer(), Key(SpriteShape::Circle, 20, 20, 3));
  shapes.Get(screen.GetRenderer(), Key(SpriteShape::Circle, 20, 20, 5));
  // The circles' radii of 3 and 5 must fall together into one entry, while the two rounded
  // rectangles add one each, giving 3 in the end.
  EXPECT_EQ(shapes.RasterizeCount(), 1u);
  shapes.Get(screen.GetRenderer(), Key(SpriteShape::RoundedRectangle, 20, 20, 3));
  shapes.Get(screen.GetRenderer(), Key(SpriteShape::RoundedRectangle, 20, 20, 5));
  EXPECT_EQ(shapes.RasterizeCount(), 3u);
}

TEST(ShapeRasterizer, FilledRunsMatchTheCoverageOfEveryPixel) {
  // Rasterize skips measuring pixels deep inside or far outside a shape; every byte must still be
  // the coverage of its own pixel.
  const ShapeKey keys[] = {
      Key(SpriteShape::Rectangle, 300, 7),
      Key(SpriteShape::RoundedRectangle, 480, 530, 25),
      Key(SpriteShape::RoundedRectangle, 90, 40, 20, 3),
      Key(SpriteShape::Circle, 151, 151),
      Key(SpriteShape::Circle, 151, 151, 0, 9),
      Key(SpriteShape::Circle, 200, 60),  // stretched: its distance is only an estimate
      Key(SpriteShape::TriangleUp, 97, 84),
      Key(SpriteShape::TriangleDown, 97, 84, 0, 4),
      Key(SpriteShape::HexagonPointyTop, 120, 139),
      Key(SpriteShape::HexagonFlatTop, 139, 120, 0, 6),
      Key(SpriteShape::Rectangle, 1, 1),
  };
  for (const ShapeKey& key : keys) {
    SCOPED_TRACE(testing::Message() << "shape " << static_cast<int>(key.shape) << " " << key.width << "x" << key.height
                                    << " outline " << key.outlineWidth);
    const std::vector<std::uint8_t> rgba = ShapeRasterizer::Rasterize(key);
    const int p = ShapeRasterizer::Padding;
    const int w = key.width + 2 * p;
    const int h = key.height + 2 * p;
    ASSERT_EQ(rgba.size(), static_cast<std::size_t>(w * h * 4));
    int wrong = 0;
    for (int row = 0; row < h; ++row) {
      for (int column = 0; column < w; ++column) {
        // Turns the picture's column and row into the centre of that pixel in the shape's own
        // coordinates. For the 300 × 7 rectangle with a padding of 1, h is 9: row 0 gives y = 7.5,
        // half a pixel above the shape, and row 7 gives 0.5, its lowest row.
        const float coverage = ShapeRasterizer::Coverage(key, static_cast<float>(column - p) + 0.5f,
                                                         static_cast<float>(h - row - p) - 0.5f);
        const auto expected = static_cast<int>(std::lround(coverage * 255.0f));
        const std::size_t at = static_cast<std::size_t>(row * w + column) * 4;

        // Colour must be white even where the alpha is 0, padding included. Mismatches are counted
        // rather than reported one by one, so a bad shape gives a single message.
        if (rgba[at + 3] != expected || rgba[at] != 255 || rgba[at + 1] != 255 || rgba[at + 2] != 255) {
          ++wrong;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(ShapeRasterizer, TheCacheIsSizedToTheScreenAndNeverHoldsMore) {
  struct Case {
    int screenWidth, screenHeight;
    std::size_t maxBytes;  // given to the rasteriser
    std::size_t expected;  // the limit it keeps to
  };
  // The smallest screen must fall back to the minimum and the largest must get its share by
  // pixels, so changing either constant can upset these cases. A limit given in bytes is kept as
  // it is, whatever the screen.
  const Case cases[] = {
      {540, 960, ShapeRasterizer::SizedToTheScreen,
       std::max(ShapeRasterizer::MinScreenSizedBytes, ShapeRasterizer::CachedBytesPerScreenPixel * 540 * 960)},
      {64, 64, ShapeRasterizer::SizedToTheScreen, ShapeRasterizer::MinScreenSizedBytes},
      {1080, 1920, ShapeRasterizer::SizedToTheScreen, ShapeRasterizer::CachedBytesPerScreenPixel * 1080 * 1920},
      {540, 960, 100000, 100000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screenWidth << "x" << c.screenHeight << " given " << c.maxBytes);
    HeadlessCanvas screen(c.screenWidth, c.screenHeight, TESSARY_SOURCE_ASSETS);
    ASSERT_TRUE(screen.IsValid()) << screen.Error();
    // The loop below makes 46 sizes, fewer than the 256 entries allowed, so it is the byte limit
    // that does the evicting.
    ShapeRasterizer shapes(256, c.maxBytes);
    EXPECT_EQ(shapes.MaxBytes(screen.GetRenderer()), c.expected);
    // A popup zooming in: a new, larger texture every frame.
    for (int side = 40; side <= 400; side += 8) {
      ASSERT_NE(shapes.Get(screen.GetRenderer(), Key(SpriteShape::RoundedRectangle, side, side, 12)), nullptr);
      const std::size_t made = static_cast<std::size_t>(side + 2) * static_cast<std::size_t>(side + 2) * 4;
      // One texture may be larger than the whole limit, and it still has to be kept for the
      // caller. With a limit of 100000, side 152 takes 154 × 154 × 4 = 94864 bytes and fits, but
      // side 160 takes 104976, so from there on the allowance is the new texture's own size.
      EXPECT_LE(shapes.Bytes(), std::max(c.expected, made)) << "side " << side;
    }
    EXPECT_GE(shapes.Size(), 1u) << "the texture just made stays";
  }
}

TEST(ShapeRasterizer, TheKeysColourIsInTheTextureAndItsAlphaScalesTheCoverage) {
  ShapeKey key = Key(SpriteShape::Circle, 20, 20);
  key.rgba = {200, 100, 50, 128};
  const std::vector<std::uint8_t> rgba = ShapeRasterizer::Rasterize(key);
  const int side = 20 + 2 * ShapeRasterizer::Padding;
  auto pixel = [&](int column, int row) {
    return &rgba[(static_cast<std::size_t>(row) * side + static_cast<std::size_t>(column)) * 4];
  };
  const std::uint8_t* centre = pixel(side / 2, side / 2);
  EXPECT_EQ(centre[0], 200);
  EXPECT_EQ(centre[1], 100);
  EXPECT_EQ(centre[2], 50);
  EXPECT_EQ(centre[3], 128) << "fully covered: the colour's own alpha";
  // On the rim the coverage is partial and the colour stays the same, so that blending it gives
  // what tinting a white texture gave.
  const float coverage = ShapeRasterizer::Coverage(key, 0.5f, 13.5f);
  ASSERT_GT(coverage, 0.05f);
  ASSERT_LT(coverage, 0.95f);
  // The same pixel counted from the top: with a padding of 1 the side is 22, and the shape's row
  // 13 from the bottom becomes 22 - 1 - 14 = 7.
  const std::uint8_t* rim = pixel(ShapeRasterizer::Padding, side - 1 - (13 + ShapeRasterizer::Padding));
  EXPECT_EQ(rim[0], 200);
  EXPECT_NEAR(rim[3], coverage * 128, 1.0);
}

TEST(ShapeRasterizer, EachColourIsATextureOfItsOwn) {
  HeadlessCanvas screen(64, 64, TESSARY_SOURCE_ASSETS);
  ASSERT_TRUE(screen.IsValid()) << screen.Error();
  ShapeRasterizer shapes;
  ShapeKey red = Key(SpriteShape::HexagonFlatTop, 30, 26);
  red.rgba = {255, 0, 0, 255};
  ShapeKey faintRed = red;
  // Only the alpha differs, so this also shows that alpha is part of what tells textures apart.
  faintRed.rgba[3] = 100;
  Texture* first = shapes.Get(screen.GetRenderer(), red);
  Texture* second = shapes.Get(screen.GetRenderer(), faintRed);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(shapes.Get(screen.GetRenderer(), red), first);
  EXPECT_EQ(shapes.RasterizeCount(), 2u);
  EXPECT_EQ(shapes.CoverageCount(), 1u) << "the second colour coloured in the first one's coverage";
  // Coverage holds no colour, so the one measured for red can be coloured as faintRed and must
  // match a full rasterisation byte for byte.
  EXPECT_EQ(ShapeRasterizer::Rasterize(faintRed),
            ShapeRasterizer::Colour(ShapeRasterizer::RasterizeCoverage(red), faintRed.rgba));
}

TEST(ShapeRasterizer, ATextureDroppedByTheCacheLivesUntilTheFrameIsOver) {
  // The frame being recorded still points at it; drawing it later must find it alive (the
  // sanitizer build would catch a freed one).
  HeadlessCanvas screen(64, 64, TESSARY_SOURCE_ASSETS);
  ASSERT_TRUE(screen.IsValid()) << screen.Error();
  ShapeRasterizer shapes(1);
  Texture* first = shapes.Get(screen.GetRenderer(), Key(SpriteShape::Circle, 10, 10));
  ASSERT_NE(first, nullptr);
  const std::uint64_t serial = first->Serial();
  shapes.Get(screen.GetRenderer(), Key(SpriteShape::Circle, 12, 12));  // pushes the first out
  EXPECT_EQ(shapes.Size(), 1u);
  // The pointer is read after its entry has left the cache, which is allowed only until the
  // retired textures are released at the end.
  EXPECT_EQ(first->Serial(), serial) << "still readable";
  shapes.ReleaseRetired();
}
