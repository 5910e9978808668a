/*
 * Draws small scenes offscreen and reads single pixels back to pin down the rules of drawing:
 * order, fading, clipping, transforms, shapes and text. A test builds boxes below the fixture's
 * canvas, calls Draw, and then samples points chosen to lie clearly inside or outside what should
 * be painted. At takes reference units with y upwards, while PixelAt, used for the letterboxed
 * screen, takes screen pixels. Tests that reuse the scene for several cases destroy the object and
 * flush the scene after each, so that old ink can't be mistaken for new. The last test skips the
 * scene and asks the text renderer for textures directly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/DrawFixture.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/RectMask.h"

using namespace Tovrek::Engine;
using namespace Tovrek::Engine::Testing;

namespace {

class UIRendererTest : public DrawFixture {};

// The tolerance absorbs the rounding of blends: half of 255 may come out as 127 or 128.
bool Near(const HeadlessCanvas::Pixel& p, int r, int g, int b, int tolerance = 3) {
  return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

::testing::AssertionResult IsColour(const HeadlessCanvas::Pixel& p, int r, int g, int b) {
  if (Near(p, r, g, b)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "pixel is (" << int(p.r) << "," << int(p.g) << "," << int(p.b) << ")";
}

}  // namespace

TEST_F(UIRendererTest, AnImageFillsExactlyItsRectangle) {
  // The box spans x from 100 to 400 and y from 200 to 600. The samples sit one or two units to
  // either side of those edges, so a shift of a few units fails.
  Fill(Box(canvasObject, 100, 200, 300, 400), Color{1, 0, 0, 1});
  Draw();
  EXPECT_TRUE(IsColour(At(250, 400), 255, 0, 0));
  EXPECT_TRUE(IsColour(At(101, 201), 255, 0, 0));
  EXPECT_TRUE(IsColour(At(398, 598), 255, 0, 0));
  EXPECT_TRUE(IsColour(At(98, 400), 0, 0, 0)) << "left of it";
  EXPECT_TRUE(IsColour(At(250, 198), 0, 0, 0)) << "below it: y grows upwards";
  EXPECT_TRUE(IsColour(At(250, 602), 0, 0, 0)) << "above it";
  EXPECT_TRUE(IsColour(At(402, 400), 0, 0, 0)) << "right of it";
}

TEST_F(UIRendererTest, FadeGroupsMultiplyTheAlphaDownTheTree) {
  SceneObject* outer = Box(canvasObject, 0, 0, 1080, 1920, "outer");
  outer->AddComponent<FadeGroup>()->alpha = 0.5f;
  SceneObject* half = Box(outer, 100, 100, 200, 200, "half");
  Fill(half, Color{1, 0, 0, 1});
  SceneObject* inner = Box(outer, 500, 100, 200, 200, "inner");
  // The inner group sits below the outer one, so red comes out at 255 × 0.5 × 0.5, about 64. A
  // group that replaced its parent's alpha would give 128.
  inner->AddComponent<FadeGroup>()->alpha = 0.5f;
  Fill(inner, Color{1, 0, 0, 1});
  SceneObject* tinted = Box(outer, 100, 500, 200, 200, "tinted");
  Fill(tinted, Color{1, 0, 0, 0.5f});
  Draw();
  EXPECT_TRUE(IsColour(At(200, 200), 128, 0, 0));
  EXPECT_TRUE(IsColour(At(600, 200), 64, 0, 0)) << "0.5 × 0.5";
  EXPECT_TRUE(IsColour(At(200, 600), 64, 0, 0)) << "the colour's own alpha times the group's";
}

TEST_F(UIRendererTest, InactiveObjectsDisabledImagesAndTransparentGroupsDrawNothing) {
  SceneObject* inactive = Box(canvasObject, 100, 100, 200, 200, "inactive");
  Fill(inactive, Color{1, 0, 0, 1});
  // The child's own active flag is not touched. It covers the sampled point (150, 150), so it
  // would show there if only the parent's image were skipped.
  Fill(Box(inactive, 0, 0, 100, 100, "child of inactive"), Color{0, 1, 0, 1});
  inactive->SetActive(false);
  Fill(Box(canvasObject, 500, 100, 200, 200, "disabled"), Color{1, 0, 0, 1})->SetEnabled(false);
  SceneObject* faded = Box(canvasObject, 100, 500, 200, 200, "faded");
  faded->AddComponent<FadeGroup>()->alpha = 0;
  Fill(faded, Color{1, 0, 0, 1});
  Draw();
  EXPECT_TRUE(IsColour(At(150, 150), 0, 0, 0));
  EXPECT_TRUE(IsColour(At(600, 200), 0, 0, 0));
  EXPECT_TRUE(IsColour(At(200, 600), 0, 0, 0));
}

TEST_F(UIRendererTest, ChildrenDrawOverTheirParentsAndLaterSiblingsOverEarlierOnes) {
  SceneObject* parent = Box(canvasObject, 100, 100, 400, 400, "parent");
  Fill(parent, Color{1, 0, 0, 1});
  Fill(Box(parent, 0, 0, 200, 200, "child"), Color{0, 1, 0, 1});
  // Overlaps the parent between x = 400 and 500, and (450, 450) lies in that strip.
  Fill(Box(canvasObject, 400, 100, 400, 400, "sibling"), Color{0, 0, 1, 1});
  Draw();
  EXPECT_TRUE(IsColour(At(150, 150), 0, 255, 0));
  EXPECT_TRUE(IsColour(At(250, 450), 255, 0, 0));
  EXPECT_TRUE(IsColour(At(450, 450), 0, 0, 255));
}

TEST_F(UIRendererTest, CanvasesDrawInSortingOrderThenTreeOrder) {
  Fill(Box(canvasObject, 100, 100, 400, 400), Color{1, 0, 0, 1});
  SceneObject* below = SceneObject::Create("below");
  // This canvas is created after the fixture's, so by tree order alone it would cover the red box.
  // Only its lower sorting order puts it underneath.
  below->AddComponent<Canvas>()->sortingOrder = -1;
  below->Node().Stretch();
  Fill(Box(below, 100, 100, 400, 400), Color{0, 1, 0, 1});
  SceneObject* above = SceneObject::Create("above");
  above->AddComponent<Canvas>()->sortingOrder = 0;
  above->Node().Stretch();
  Fill(Box(above, 300, 100, 400, 400), Color{0, 0, 1, 1});
  Draw();
  EXPECT_TRUE(IsColour(At(200, 200), 255, 0, 0)) << "order -1 lies below order 0";
  EXPECT_TRUE(IsColour(At(400, 200), 0, 0, 255)) << "same order: the later canvas is on top";
}

TEST_F(UIRendererTest, ObjectsOutsideAnyCanvasAreNotDrawn) {
  Fill(Box(SceneObject::Create("loose"), 100, 100, 400, 400), Color{1, 0, 0, 1});
  Draw();
  EXPECT_TRUE(IsColour(At(200, 200), 0, 0, 0));
}

TEST_F(UIRendererTest, ARectMaskClipsItsSubtreeAndNestedMasksIntersect) {
  SceneObject* mask = Box(canvasObject, 100, 100, 400, 400, "mask");
  mask->AddComponent<RectMask>();
  Fill(Box(mask, -100, -100, 1000, 1000, "content"), Color{1, 0, 0, 1});
  // Child positions are relative to the parent, so this mask covers 400 to 800 on both axes, and
  // its overlap with the outer mask is the square from 400 to 500. The green content reaches from
  // 100 to 1100 and would fill far more if either mask were ignored.
  SceneObject* inner = Box(mask, 300, 300, 400, 400, "inner mask");
  inner->AddComponent<RectMask>();
  Fill(Box(inner, -300, -300, 1000, 1000, "inner content"), Color{0, 1, 0, 1});
  Fill(Box(canvasObject, 700, 100, 100, 100, "after"), Color{0, 0, 1, 1});
  Draw();
  EXPECT_TRUE(IsColour(At(150, 150), 255, 0, 0));
  EXPECT_TRUE(IsColour(At(550, 300), 0, 0, 0)) << "right of the mask";
  EXPECT_TRUE(IsColour(At(450, 450), 0, 255, 0)) << "inside both masks";
  EXPECT_TRUE(IsColour(At(600, 600), 0, 0, 0)) << "inside the inner mask only";
  EXPECT_TRUE(IsColour(At(750, 150), 0, 0, 255)) << "the clip ends with the mask's subtree";
}

TEST_F(UIRendererTest, RotationAndScaleMoveTheDrawnQuad) {
  SceneObject* diamond = Box(canvasObject, 440, 860, 200, 200, "diamond");
  diamond->Node().pivot = {0.5f, 0.5f};
  // The position now names the pivot, so the centre of the box stays at (540, 960) while it turns.
  diamond->Node().anchoredPosition = {540, 960};
  diamond->Node().rotationZ = 45;
  Fill(diamond, Color{1, 0, 0, 1});
  SceneObject* wide = Box(canvasObject, 100, 100, 100, 100, "wide");
  // The box grows from its left edge, from 100–200 to 100–400, so x = 350 is covered only when the
  // scale is applied.
  wide->Node().localScale = {3, 1};
  Fill(wide, Color{0, 1, 0, 1});
  Draw();
  EXPECT_TRUE(IsColour(At(540, 960 + 130), 255, 0, 0)) << "the rotated corner reaches 141 units up";
  EXPECT_TRUE(IsColour(At(540 + 90, 960 + 90), 0, 0, 0)) << "the unrotated corner is gone";
  EXPECT_TRUE(IsColour(At(350, 150), 0, 255, 0)) << "scaled to three times the width";
}

TEST_F(UIRendererTest, FillAmountShowsTheLeftPart) {
  Image* bar = Fill(Box(canvasObject, 100, 100, 400, 100), Color{1, 0, 0, 1}, SpriteShape::RoundedRectangle);
  bar->sprite.cornerRadius = 20;
  // A quarter of 400 units leaves the bar covering x from 100 to 200, between the two sampled
  // points.
  bar->fillAmount = 0.25f;
  Draw();
  EXPECT_TRUE(IsColour(At(180, 150), 255, 0, 0));
  EXPECT_TRUE(IsColour(At(220, 150), 0, 0, 0));
}

TEST_F(UIRendererTest, ShapesAreTintedAndAntiAliased) {
  Fill(Box(canvasObject, 100, 100, 400, 400), Color{0, 0, 1, 1}, SpriteShape::Circle);
  Draw();
  EXPECT_TRUE(IsColour(At(300, 300), 0, 0, 255));
  EXPECT_TRUE(IsColour(At(110, 110), 0, 0, 0)) << "the square's corner is outside the circle";
  // Where the rim crosses a row between pixel centres (x = 126.8 at y = 400), a pixel is partly covered.
  bool partial = false;
  for (int x = 120; x < 134 && !partial; ++x) {
    // Scans a few pixel centres around the rim and stops at the first blue that is neither empty
    // nor full. A hard edge would jump from one to the other and leave partial false.
    const HeadlessCanvas::Pixel p = At(static_cast<float>(x) + 0.5f, 400.5f);
    partial = p.b > 20 && p.b < 235;
  }
  EXPECT_TRUE(partial);
}

TEST_F(UIRendererTest, TextIsRasterisedOncePerChangeAndReleasedWithItsLabel) {
  SceneObject* object = Box(canvasObject, 100, 100, 800, 200, "label");
  auto* label = object->AddComponent<TextLabel>();
  label->text = "LEVEL 1";
  TextRenderer& text = screen.GetUIRenderer().Text();
  ASSERT_TRUE(text.FontAvailable());
  Draw();
  Draw();
  EXPECT_EQ(text.RasterizeCount(), 1u) << "the same text twice";
  EXPECT_EQ(text.CachedLabels(), 1u);

  struct Change {
    const char* what;
    void (*apply)(TextLabel&);
  };
  const Change changes[] = {
      {"text", [](TextLabel& l) { l.text = "LEVEL 2"; }},
      {"size", [](TextLabel& l) { l.fontSize = 60; }},
      {"colour",
       [](TextLabel& l) {
         l.color = Color{1, 0, 0, 1};
       }},
      {"alignment", [](TextLabel& l) { l.alignment = TextAlignment::Left; }},
      {"wrap", [](TextLabel& l) { l.wrap = true; }},
  };
  std::size_t expected = 1;
  // The changes pile up on the same label. Each is drawn twice: the first frame must make exactly
  // one new texture and the second none, so the count ends at 6.
  for (const Change& change : changes) {
    change.apply(*label);
    Draw();
    Draw();
    EXPECT_EQ(text.RasterizeCount(), ++expected) << change.what;
  }
  label->color.a = 0.5f;
  Draw();
  EXPECT_EQ(text.RasterizeCount(), expected) << "alpha is applied when drawing, not baked in";

  SceneObject::Destroy(object);
  scene.FlushDestroyed();
  // The count of cached labels is read after another frame has been drawn without the label.
  Draw();
  EXPECT_EQ(text.CachedLabels(), 0u);
}

TEST_F(UIRendererTest, TextIsDrawnInsideItsRectangleAtTheAlignedSide) {
  const struct {
    TextAlignment alignment;
    bool left, right;
  } cases[] = {{TextAlignment::Left, true, false}, {TextAlignment::Right, false, true}};
  for (const auto& c : cases) {
    SceneObject* object = Box(canvasObject, 100, 100, 880, 200, "label");
    auto* label = object->AddComponent<TextLabel>();
    label->text = "Hi";
    label->fontSize = 120;
    label->alignment = c.alignment;
    Draw();
    // Looks for a bright pixel in a vertical strip across the box's height, at every second unit.
    // The box spans 100 to 980, so the two strips checked below are its outermost 200 units on
    // either side.
    auto inkBetween = [&](float x0, float x1) {
      for (float x = x0; x < x1; x += 2) {
        for (float y = 100; y < 300; y += 2) {
          if (At(x, y).r > 128) {
            return true;
          }
        }
      }
      return false;
    };
    EXPECT_EQ(inkBetween(100, 300), c.left);
    EXPECT_EQ(inkBetween(780, 980), c.right);
    EXPECT_FALSE(inkBetween(0, 100)) << "nothing left of the rectangle";
    SceneObject::Destroy(object);
    scene.FlushDestroyed();
  }
}

TEST_F(UIRendererTest, TextTooLargeForItsBoxIsSetSmallerAndDrawsNothingOutsideIt) {
  const struct {
    const char* name;
    std::string text;
    bool wrap;
    Vec2 box;
  } cases[] = {
      {"a line wider than its box", "A line far too long for this box", false, {500, 120}},
      {"wrapped lines taller than their box", "Big offset-column hives with blocks.", true, {520, 110}},
      {"one word wider than its wrapping box", "Honeycombs", true, {300, 120}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Red text in the middle of a black screen; the box sits at (200, 800).
    SceneObject* object = Box(canvasObject, 200, 800, c.box.x, c.box.y, "label");
    auto* label = object->AddComponent<TextLabel>();
    label->text = c.text;
    label->fontSize = 64;
    label->wrap = c.wrap;
    label->color = Color{1, 0, 0, 1};
    label->alignment = TextAlignment::TopLeft;
    Draw();
    const Rect drawn = screen.GetUIRenderer().TextRect(*label, object->Node().GetRect());
    EXPECT_LE(drawn.width, c.box.x + 0.5f);
    EXPECT_GT(drawn.width, c.box.x * 0.5f) << "only as much smaller as the box needs";
    // The height is measured only where the text has a space to wrap at. The other cases are held
    // to their width here and to the ink check below.
    if (c.wrap && c.text.find(' ') != std::string::npos) {
      EXPECT_LE(drawn.height, c.box.y + 0.5f);
    }
    bool inkOutside = false;
    bool inkInside = false;
    for (float x = 100; x < 1000; x += 2) {
      for (float y = 700; y < 1020; y += 2) {
        // The box is widened by 2 units on each side, so soft glyph edges on the border don't
        // count as outside. The low ink threshold of 60 still catches faint spill beyond that.
        const bool inBox = x >= 198 && x <= 202 + c.box.x && y >= 798 && y <= 802 + c.box.y;
        const bool ink = At(x, y).r > 60;
        inkOutside = inkOutside || (ink && !inBox);
        inkInside = inkInside || (ink && inBox);
      }
    }
    EXPECT_TRUE(inkInside);
    EXPECT_FALSE(inkOutside) << "the text reaches out of its box";
    SceneObject::Destroy(object);
    scene.FlushDestroyed();
  }
}

TEST_F(UIRendererTest, MissingPicturesDrawNothingInsteadOfFailing) {
  Image* image = Fill(Box(canvasObject, 100, 100, 400, 400), Color{1, 0, 0, 1});
  // No picture exists at this path. The red of the image must not appear in its place either,
  // which is why the centre is expected to stay black.
  image->sprite.imagePath = "images/not-there.png";
  Draw();
  EXPECT_TRUE(IsColour(At(300, 300), 0, 0, 0));
}

namespace {

// A phone-shaped reference area on a square screen: bars to the left and right.
class LetterboxTest : public DrawFixture {
protected:
  // The reference area is 1080 × 1920, so on a square screen the height decides the scale and the
  // spare width is split between the sides.
  LetterboxTest() : DrawFixture(1000, 1000) {}
};

}  // namespace

TEST_F(LetterboxTest, TheGameIsScaledIntoTheMiddleWithBarsAtTheSides) {
  Fill(canvasObject, Color{1, 1, 1, 1});
  // Something that reaches beyond the reference area must not paint over the bars.
  Fill(Box(canvasObject, -500, 0, 3000, 100, "overhang"), Color{1, 0, 0, 1});
  screen.GetUIRenderer().clearColor = Color{0, 0, 0, 1};
  Draw();
  const float scale = 1000.0f / 1920.0f;
  // The game is 562.5 pixels wide here, which leaves 218.75 on each side. The samples at 215 and
  // 221 lie just left and right of that edge.
  const float left = (1000 - 1080 * scale) / 2;
  EXPECT_NEAR(Canvas::ScaleFactor(), scale, 1e-5f);
  EXPECT_TRUE(IsColour(screen.PixelAt(static_cast<int>(left) - 3, 500), 0, 0, 0)) << "left bar";
  EXPECT_TRUE(IsColour(screen.PixelAt(static_cast<int>(left) + 3, 500), 255, 255, 255));
  EXPECT_TRUE(IsColour(screen.PixelAt(500, 500), 255, 255, 255));
  EXPECT_TRUE(IsColour(screen.PixelAt(static_cast<int>(1000 - left) - 3, 500), 255, 255, 255));
  EXPECT_TRUE(IsColour(screen.PixelAt(static_cast<int>(1000 - left) + 3, 500), 0, 0, 0)) << "right bar";
  // At this scale the overhang would start near x = -42 and cover this point if it weren't clipped
  // to the reference area.
  EXPECT_TRUE(IsColour(screen.PixelAt(100, 20), 0, 0, 0)) << "the overhang stays out of the bar";
  EXPECT_TRUE(IsColour(screen.PixelAt(500, 20), 255, 0, 0));
}

// A text whose texture would pass the limits makes none (the label draws nothing, the log says
// why) instead of a surface of gigabytes; long texts within the limits still draw.
TEST_F(UIRendererTest, ATextTooLargeForATextureIsRefused) {
  TextRenderer& text = screen.GetUIRenderer().Text();
  ASSERT_TRUE(text.FontAvailable());
  std::string manyLines;
  // At 100 pixels a line this text would be roughly 300000 pixels tall.
  for (int i = 0; i < 3000; ++i) {
    manyLines += "W\n";
  }
  const struct {
    std::string text;
    bool drawn;
  } cases[] = {
      {"LEVEL 1", true},
      {std::string(80, 'W'), true},     // about 7 500 pixels wide at this size: fits
      {manyLines, false},               // taller than the limit
      {std::string(4000, 'W'), false},  // wider than the limit
  };
  for (const auto& c : cases) {
    TextKey key;
    key.text = c.text;
    key.pixelSize = 100;
    // Called with a key instead of through a label, so no box sets the text smaller and the size
    // asked for is the size that is judged.
    const std::unique_ptr<Texture> texture = text.Rasterize(screen.GetRenderer(), key);
    EXPECT_EQ(texture != nullptr, c.drawn) << c.text.substr(0, 20) << "... (" << c.text.size() << " bytes)";
  }
}
