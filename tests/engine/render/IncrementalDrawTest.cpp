// Drawing only what changed must give the very pixels of drawing everything: a scene goes through
// a sequence of changes and is drawn after each one both ways, on two offscreen screens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DamageRegion.h"
#include "engine/render/DrawFixture.h"
#include "engine/sdl/DrawList.h"
#include "engine/sdl/Renderer.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/RectMask.h"

using namespace Tovrek::Engine;
using namespace Tovrek::Engine::Testing;

namespace {

// Checks redrawing of changed parts at three levels. The scene tests render one scene to an
// incremental screen and to a reference screen that redraws everything, then compare their bytes
// and the incremental frame's statistics. The DamageRegion tests feed boxes to the region that
// collects damage, and check how it clips, merges and limits them. The DrawList tests record two
// frames as command lists and check the boxes that DamageSince adds to such a region. In the scene
// tests a first frame must be drawn before a change is made, because damage is measured against
// the frame before.
constexpr int Width = 540;
// Half the reference size in both directions, so two reference units make one pixel: a move of 2
// is a whole pixel, and a move of 37.3 is 18.65 pixels.
constexpr int Height = 960;

// The scene's moving parts, in reference units (1080 × 1920).
struct Parts {
  SceneObject* mover = nullptr;    // a tinted rounded rectangle that slides
  SceneObject* badge = nullptr;    // a circle that comes and goes
  Image* tile = nullptr;           // recoloured
  TextLabel* label = nullptr;      // new text is a new texture
  SceneObject* rows = nullptr;     // the content of a masked list, scrolled
  SceneObject* spinner = nullptr;  // rotated: drawn as triangles
  FadeGroup* fade = nullptr;       // fades a group of shapes
  Image* bar = nullptr;            // a partly filled bar: a stretched copy of its texture
  SceneObject* popup = nullptr;    // a large panel over most of the screen
};

// The incremental screen comes from DrawFixture and the reference is added here. Both render the
// same scene object, so a difference in pixels can come only from the way of drawing, not from the
// content.
class IncrementalDrawTest : public DrawFixture {
protected:
  // Both screens get the same size and the same assets folder; Compare needs equal buffers to
  // match them pixel by pixel.
  IncrementalDrawTest() : DrawFixture(Width, Height), reference(Width, Height, TESSARY_SOURCE_ASSETS) {}

  // Builds the starting scene once per test. The parts are placed apart and differ in kind, so
  // that each change can exercise its own way of drawing: shapes, text, a masked list, rotation, a
  // faded group and a stretched bar.
  void SetUp() override {
    DrawFixture::SetUp();
    ASSERT_TRUE(reference.IsValid()) << reference.Error();
    // This makes the second screen a reference. Without it both screens would skip unchanged
    // parts, and a mistake common to both would go unnoticed.
    reference.GetRenderer().SetAlwaysRedrawEverything(true);
    // Covers the whole canvas with an opaque colour, so whatever a part uncovers has a defined
    // picture behind it.
    Fill(Box(canvasObject, 0, 0, 1080, 1920, "background"), Color{0.1f, 0.2f, 0.3f, 1});
    Fill(Box(canvasObject, 40, 1500, 1000, 300, "banner"), Color{0.9f, 0.8f, 0.2f, 1}, SpriteShape::RoundedRectangle)
        ->sprite.cornerRadius = 40;

    parts.mover = Box(canvasObject, 100, 1200, 260, 180, "mover");
    // Alpha 0.8 lets what lies beneath show through, so drawing the rectangle twice over the same
    // pixels, or over stale ones, would change the result.
    Image* moverImage = Fill(parts.mover, Color{0.2f, 0.9f, 0.4f, 0.8f}, SpriteShape::RoundedRectangle);
    moverImage->sprite.cornerRadius = 30;

    // 151 units are 75.5 pixels, so the circle cannot have both of its edges on pixel boundaries.
    parts.badge = Box(canvasObject, 700, 1250, 151, 151, "badge");
    Fill(parts.badge, Color{1, 0.3f, 0.3f, 1}, SpriteShape::Circle);

    parts.tile =
        Fill(Box(canvasObject, 420, 1100, 200, 200, "tile"), Color{0.5f, 0.5f, 0.9f, 1}, SpriteShape::HexagonPointyTop);

    SceneObject* labelObject = Box(canvasObject, 60, 950, 960, 120, "label");
    parts.label = labelObject->AddComponent<TextLabel>();
    parts.label->text = "Level 1";
    parts.label->fontSize = 64;
    parts.label->color = Color{1, 1, 1, 1};

    SceneObject* list = Box(canvasObject, 80, 300, 500, 600, "list");
    list->AddComponent<RectMask>();
    // The content is 1600 units high inside a list of 600, so part of it is always cut off by the
    // mask and scrolling brings other rows into view.
    parts.rows = Box(list, 0, 0, 500, 1600, "rows");
    for (int i = 0; i < 8; ++i) {
      // The rows start 200 units apart and are 180 high, leaving gaps of 20; the last one begins
      // at 1410 and ends at 1590, inside the content's 1600.
      SceneObject* row = Box(parts.rows, 10, 10 + 200.0f * static_cast<float>(i), 480, 180, "row");
      // The red channel rises by 0.08 a row, from 0.3 to 0.86, so a row left at its old place
      // after a scroll shows as a wrong colour.
      Fill(row, Color{0.3f + 0.08f * static_cast<float>(i), 0.4f, 0.6f, 1}, SpriteShape::RoundedRectangle)
          ->sprite.cornerRadius = 24;
      auto* text = Box(row, 20, 20, 440, 140, "row label")->AddComponent<TextLabel>();
      text->text = "Row " + std::to_string(i);
      text->fontSize = 56;
    }

    parts.spinner = Box(canvasObject, 800, 500, 160, 160, "spinner");
    // The pivot goes to the middle so that later rotations turn the triangle about its own centre;
    // the position is set again afterwards because it refers to the pivot.
    parts.spinner->Node().pivot = {0.5f, 0.5f};
    parts.spinner->Node().anchoredPosition = {820, 560};
    Fill(parts.spinner, Color{0.9f, 0.5f, 0.1f, 1}, SpriteShape::TriangleUp);

    SceneObject* faded = Box(canvasObject, 640, 120, 400, 300, "faded");
    // The fade sits on the parent shape, which also has a child dot, so one alpha value changes
    // more than one drawn shape.
    parts.fade = faded->AddComponent<FadeGroup>();
    Fill(faded, Color{0.8f, 0.8f, 0.8f, 1}, SpriteShape::RoundedRectangle)->sprite.cornerRadius = 50;
    Fill(Box(faded, 100, 50, 200, 200, "faded dot"), Color{0.1f, 0.1f, 0.9f, 1}, SpriteShape::Circle);

    parts.bar =
        Fill(Box(canvasObject, 60, 40, 900, 60, "bar"), Color{0.2f, 0.8f, 0.9f, 1}, SpriteShape::RoundedRectangle);
    parts.bar->sprite.cornerRadius = 30;
    // Starts partly filled, so the later steps to 0.62 and 0.97 change how much of the bar is
    // shown rather than making it appear.
    parts.bar->fillAmount = 0.3f;

    parts.popup = Box(canvasObject, 20, 100, 1040, 1700, "popup");
    Fill(parts.popup, Color{0, 0, 0, 0.6f});
    Fill(Box(parts.popup, 200, 600, 640, 400, "popup panel"), Color{1, 1, 1, 1}, SpriteShape::RoundedRectangle)
        ->sprite.cornerRadius = 60;
    // Hidden from the start: at 1040 by 1700 it covers about 85% of the 1080 by 1920 area, and the
    // changes before it must stay small.
    parts.popup->SetActive(false);
  }

  // Call this after each change and before Compare or LastFrame; both screens must have seen the
  // same state of the scene, or the comparison means nothing.
  void DrawBoth() {
    screen.Render(scene);
    reference.Render(scene);
  }

  // Pixels that differ between the two screens, and the largest difference of a channel.
  struct Difference {
    int pixels = 0;
    int largest = 0;
  };
  // Reads back both screens and compares them byte by byte. A pixel counts once however many of
  // its channels differ, while the largest channel difference is kept to tell a rounding error
  // from a missing shape.
  Difference Compare() {
    std::vector<std::uint8_t> drawn;
    std::vector<std::uint8_t> whole;
    int w = 0;
    int h = 0;
    EXPECT_TRUE(screen.GetRenderer().ReadPixels(drawn, w, h));
    EXPECT_TRUE(reference.GetRenderer().ReadPixels(whole, w, h));
    Difference difference;
    if (drawn.size() != whole.size()) {
      // Minus one can never be a real count, so buffers of different sizes fail the callers' check
      // for zero instead of passing as equal. It also keeps the loop from indexing past the
      // shorter buffer.
      difference.pixels = -1;
      return difference;
    }
    // Four bytes make one pixel, and alpha is compared along with the colours.
    for (std::size_t i = 0; i < drawn.size(); i += 4) {
      int largest = 0;
      for (std::size_t c = 0; c < 4; ++c) {
        largest = std::max(largest, std::abs(int(drawn[i + c]) - int(whole[i + c])));
      }
      if (largest > 0) {
        ++difference.pixels;
        difference.largest = std::max(difference.largest, largest);
      }
    }
    return difference;
  }

  HeadlessCanvas reference;
  // Plain pointers to objects of the scene, null until SetUp fills them; the changes reach the
  // scene through them.
  Parts parts;
};

// One step of the sequence: a name for the failure trace, the edit to make, and whether the damage
// must stay below half the screen.
struct Change {
  const char* what;
  std::function<void(Parts&)> apply;
  // Whether drawing only what changed must leave most of the screen alone.
  bool small = true;
};

}  // namespace

// Walks through the changes, drawing and comparing after each one, so a stale pixel is reported
// under the step that left it behind.
TEST_F(IncrementalDrawTest, EveryChangeDrawsTheSamePixelsAsARedrawOfEverything) {
  // The steps build on one another and nothing is reset between them. The order therefore matters:
  // the badge must disappear before it can appear, and the popup must open before it can go.
  const std::vector<Change> changes{
      {"nothing changed", [](Parts&) {}},
      {"moved a whole pixel", [](Parts& p) { p.mover->Node().anchoredPosition.x += 2; }},
      {"moved by a fraction of a pixel",
       [](Parts& p) {
         // In pixels this is 18.65 and 5.85, so the edges are blended differently from before and
         // both the old and new edge pixels have to be redrawn.
         p.mover->Node().anchoredPosition += Vec2{37.3f, -11.7f};
       }},
      {"moved over another shape",
       [](Parts& p) {
         p.mover->Node().anchoredPosition = {380, 1150};
       }},
      {"disappeared", [](Parts& p) { p.badge->SetActive(false); }},
      {"appeared", [](Parts& p) { p.badge->SetActive(true); }},
      {"grew",
       [](Parts& p) {
         // The badge goes from 75.5 to 95.25 pixels across, so damage taken from its old size
         // alone would leave the new rim undrawn.
         p.badge->Node().sizeDelta = {190.5f, 190.5f};
       }},
      {"recoloured",
       [](Parts& p) {
         p.tile->color = Color{0.9f, 0.2f, 0.6f, 1};
       }},
      {"made translucent", [](Parts& p) { p.tile->color.a = 0.45f; }},
      {"text changed", [](Parts& p) { p.label->text = "Level 12"; }},
      {"text recoloured",
       [](Parts& p) {
         p.label->color = Color{1, 0.8f, 0.1f, 1};
       }},
      {"list scrolled a whole pixel", [](Parts& p) { p.rows->Node().anchoredPosition.y -= 2; }},
      {"list scrolled by a fraction", [](Parts& p) { p.rows->Node().anchoredPosition.y -= 77.4f; }},
      {"list scrolled a long way", [](Parts& p) { p.rows->Node().anchoredPosition.y -= 455; }},
      {"rotated", [](Parts& p) { p.spinner->Node().rotationZ = 30; }},
      {"rotated again", [](Parts& p) { p.spinner->Node().rotationZ = 97.5f; }},
      {"rotated and moved", [](Parts& p) { p.spinner->Node().anchoredPosition.x -= 90.5f; }},
      {"faded half", [](Parts& p) { p.fade->alpha = 0.5f; }},
      {"faded further", [](Parts& p) { p.fade->alpha = 0.13f; }},
      {"faded out", [](Parts& p) { p.fade->alpha = 0; }},
      {"faded back in", [](Parts& p) { p.fade->alpha = 1; }},
      {"bar filled more", [](Parts& p) { p.bar->fillAmount = 0.62f; }},
      {"bar filled almost whole", [](Parts& p) { p.bar->fillAmount = 0.97f; }},
      // The damage cuts through the stretched copy of the bar's texture, then through the list.
      {"moved across the stretched bar",
       [](Parts& p) {
         // A quarter and an eighth of a pixel remain here, as 500.5 units are 250.25 pixels and
         // 10.25 are 5.125, so the cut through the bar is tried with a fractional position.
         p.mover->Node().anchoredPosition = {500.5f, 10.25f};
       }},
      {"moved across the edge of the list",
       [](Parts& p) {
         p.mover->Node().anchoredPosition = {480.75f, 500.5f};
       }},
      {"two things moved far apart",
       [](Parts& p) {
         // Two parts move in one frame, which damages four places far from each other. One box
         // around them all would take in much of the untouched screen between them, while this
         // step still has to stay below half.
         p.mover->Node().anchoredPosition = {100, 1250};
         p.spinner->Node().anchoredPosition = {900, 200};
       }},
      {"a popup over most of the screen", [](Parts& p) { p.popup->SetActive(true); }, false},
      {"the popup went", [](Parts& p) { p.popup->SetActive(false); }, false},
      {"moved after the popup", [](Parts& p) { p.mover->Node().anchoredPosition.y -= 60.25f; }},
  };
  // The first frame has no earlier one to build on. Drawing and checking it here gives each later
  // step a correct picture to start from.
  DrawBoth();
  ASSERT_EQ(Compare().pixels, 0) << "the first frame";
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.apply(parts);
    DrawBoth();
    const Renderer::FrameStats& drawn = screen.GetRenderer().LastFrame();
    // Guards the test itself: if the reference ever skipped unchanged parts, equal pixels would
    // prove nothing.
    EXPECT_TRUE(reference.GetRenderer().LastFrame().everything);
    // Equal pixels alone could be had by redrawing everything each time. For small changes the
    // limit is 259200 of the 518400 pixels; the two popup steps are exempt and are only compared.
    if (change.small) {
      EXPECT_FALSE(drawn.everything) << "only what changed is drawn again";
      EXPECT_LT(drawn.damagedPixels, Width * Height / 2);
    }
    const Difference difference = Compare();
    EXPECT_EQ(difference.pixels, 0) << "largest difference " << difference.largest;
  }
}

// The second frame is still recorded in full, hence more than ten commands, but none of them is
// issued because the list equals the one before.
TEST_F(IncrementalDrawTest, AFrameLikeTheOneBeforeDrawsNothingAndKeepsItsPixels) {
  DrawBoth();
  // About the middle of the badge, which starts at (700, 1250) and is 151 units wide, so the
  // sample is well inside its solid colour.
  const HeadlessCanvas::Pixel badge = At(775, 1325);
  DrawBoth();
  const Renderer::FrameStats& stats = screen.GetRenderer().LastFrame();
  EXPECT_GT(stats.commands, 10u);
  EXPECT_EQ(stats.issued, 0u);
  EXPECT_EQ(stats.damagedPixels, 0);
  EXPECT_EQ(At(775, 1325), badge);
  EXPECT_EQ(Compare().pixels, 0);
}

TEST_F(IncrementalDrawTest, AScreenshotShowsTheFinishedFrame) {
  DrawBoth();
  parts.badge->SetActive(false);
  DrawBoth();
  // What the badge covered is the background again: the damaged part was drawn before the frame
  // was read, not left for later.
  const HeadlessCanvas::Pixel background = At(20, 20);
  // The sample at (20, 20) lies outside the other parts and so gives the plain background colour.
  // Finding it where the badge was shows that the old place of a hidden object counts as damage.
  EXPECT_EQ(At(775, 1325), background);
}

TEST_F(IncrementalDrawTest, LostPixelsAreDrawnWhole) {
  DrawBoth();
  // The scene does not change between the two frames, so without this call the second would draw
  // nothing; after it the kept picture may no longer be relied on.
  screen.GetRenderer().Invalidate();
  DrawBoth();
  EXPECT_TRUE(screen.GetRenderer().LastFrame().everything);
  EXPECT_EQ(Compare().pixels, 0);
}

// Boxes are given as left, top, right and bottom, with the last two exclusive: a box from 10 to 10
// has no width and is dropped.
TEST(DamageRegion, KeepsAFewBoxesThatDoNotOverlap) {
  struct Case {
    const char* what;
    std::vector<PixelBox> added;
    std::vector<PixelBox> expected;  // in any order
    bool everything = false;
  };
  const std::vector<Case> cases{
      {"one box", {{10, 10, 50, 40}}, {{10, 10, 50, 40}}},
      {"clipped to the output", {{-20, 90, 30, 300}}, {{0, 90, 30, 200}}},
      {"off the output", {{500, 10, 600, 40}}, {}},
      {"empty", {{10, 10, 10, 40}}, {}},
      {"overlapping boxes merge", {{10, 10, 50, 40}, {40, 30, 80, 60}}, {{10, 10, 80, 60}}},
      {"boxes a few pixels apart merge", {{10, 10, 50, 40}, {55, 10, 90, 40}}, {{10, 10, 90, 40}}},
      {"boxes far apart stay apart",
       {{10, 10, 30, 30}, {200, 150, 220, 170}},
       {{10, 10, 30, 30}, {200, 150, 220, 170}}},
      {"a box that joins two merges all three",
       {{10, 10, 30, 30}, {100, 10, 120, 30}, {25, 15, 105, 25}},
       {{10, 10, 120, 30}}},
      {"most of the output is all of it", {{0, 0, 300, 150}}, {{0, 0, 300, 200}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DamageRegion region;
    // The output is 300 by 200. In the last case 300 by 150 is 45000 of 60000 pixels, three
    // quarters, and the region then reports the whole output as its single box.
    region.Reset(300, 200);
    for (const PixelBox& box : c.added) {
      region.Add(box);
    }
    EXPECT_EQ(region.IsEverything(), c.everything);
    std::vector<PixelBox> boxes = region.Boxes();
    // The sizes are compared first; as the expected boxes of a case are distinct, finding each of
    // them afterwards means the two sets are equal in whatever order the region keeps them.
    ASSERT_EQ(boxes.size(), c.expected.size());
    for (const PixelBox& box : c.expected) {
      EXPECT_NE(std::find(boxes.begin(), boxes.end(), box), boxes.end())
          << box.x0 << "," << box.y0 << " " << box.x1 << "," << box.y1;
    }
  }
}

TEST(DamageRegion, ManyScatteredBoxesAreMergedDownToTheLimitAndStillCoverEveryOne) {
  DamageRegion region;
  region.Reset(1000, 1000);
  std::vector<PixelBox> added;
  for (int i = 0; i < 30; ++i) {
    // Spreads the boxes without random numbers, so each run sees the same ones: box 1 lies at
    // (137, 311) and box 7 at (59, 377). The furthest edge possible is 899 + 12 = 911, so none is
    // clipped at 1000.
    const int x = (i * 137) % 900;
    const int y = (i * 311) % 900;
    added.push_back({x, y, x + 12, y + 12});
    region.Add(added.back());
  }
  EXPECT_LE(region.Boxes().size(), DamageRegion::MaxBoxes);
  for (const PixelBox& box : added) {
    bool covered = false;
    for (const PixelBox& kept : region.Boxes()) {
      // The intersection equals the box only if one kept box contains it whole; being covered by
      // two kept boxes together would not count.
      covered = covered || PixelBox::Intersect(box, kept) == box;
    }
    EXPECT_TRUE(covered) << box.x0 << "," << box.y0;
  }
  for (std::size_t a = 0; a < region.Boxes().size(); ++a) {
    // Starting at a + 1 tests each pair once and never a box against itself. An overlap would mean
    // drawing the shared pixels twice in a frame.
    for (std::size_t b = a + 1; b < region.Boxes().size(); ++b) {
      EXPECT_FALSE(region.Boxes()[a].Overlaps(region.Boxes()[b]));
    }
  }
}

class DrawListTest : public ::testing::Test {
protected:
  // A fatal failure here keeps the test body from running, so the tests can use the renderer
  // without checking it again.
  void SetUp() override { ASSERT_TRUE(screen.IsValid()) << screen.Error(); }

  // Makes an opaque white texture of 8 by 8 pixels, four bytes each. The caller owns it and can
  // destroy it at a chosen moment.
  std::unique_ptr<Texture> MakeTexture() {
    const std::vector<std::uint8_t> white(8 * 8 * 4, 255);
    return screen.GetRenderer().CreateTexture(8, 8, white.data());
  }
  // Gives the boxes needed to turn the earlier frame into the later one. The region is 400 by 400,
  // so both lists must have been reset to that size, or the whole output comes back.
  static std::vector<PixelBox> Damage(const DrawList& before, const DrawList& after) {
    DamageRegion damage;
    damage.Reset(400, 400);
    after.DamageSince(before, damage);
    return damage.Boxes();
  }

  // Declared before the screen, so it is constructed first and destroyed last.
  ScreenGuard screenGuard;
  HeadlessCanvas screen{64, 64, TESSARY_SOURCE_ASSETS};
  static constexpr std::array<std::uint8_t, 4> Red{255, 0, 0, 255};
  static constexpr std::array<std::uint8_t, 4> Blue{0, 0, 255, 255};
};

TEST_F(DrawListTest, DamageIsTheBoxesOfWhatChangedOldAndNew) {
  DrawList before;
  DrawList after;
  before.Reset(400, 400);
  after.Reset(400, 400);
  for (DrawList* list : {&before, &after}) {
    list->AddClear({0, 0, 0, 255});
    list->AddFill({10, 10, 20, 20}, Red, std::nullopt);
  }
  EXPECT_TRUE(Damage(before, after).empty()) << "the same commands";

  // The old place must be damaged to remove the square and the new one to show it. The fill from
  // 100 to 120 becomes the box from 99 to 121.
  before.AddFill({100, 100, 20, 20}, Blue, std::nullopt);
  after.AddFill({300, 300, 20, 20}, Blue, std::nullopt);
  // Each box grows by a pixel on every side for rounding and filtering.
  const std::vector<PixelBox> moved = Damage(before, after);
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_NE(std::find(moved.begin(), moved.end(), PixelBox{99, 99, 121, 121}), moved.end());
  EXPECT_NE(std::find(moved.begin(), moved.end(), PixelBox{299, 299, 321, 321}), moved.end());
}

// The two extra commands shift the lists against each other between them. Comparing by position
// would report the unchanged red squares there too, so exactly two boxes means the common commands
// were matched despite the shift.
TEST_F(DrawListTest, ACommandAddedInTheMiddleDamagesOnlyItself) {
  DrawList before;
  DrawList after;
  before.Reset(400, 400);
  after.Reset(400, 400);
  for (int i = 0; i < 20; ++i) {
    const float x = static_cast<float>(i) * 18;
    before.AddFill({x, 10, 10, 10}, Red, std::nullopt);
    after.AddFill({x, 10, 10, 10}, Red, std::nullopt);
    if (i == 9) {
      after.AddFill({200, 300, 10, 10}, Blue, std::nullopt);
    }
    if (i == 3) {
      before.AddFill({50, 200, 10, 10}, Blue, std::nullopt);  // gone from the later frame
    }
  }
  const std::vector<PixelBox> damage = Damage(before, after);
  ASSERT_EQ(damage.size(), 2u);
  EXPECT_NE(std::find(damage.begin(), damage.end(), PixelBox{199, 299, 211, 311}), damage.end());
  EXPECT_NE(std::find(damage.begin(), damage.end(), PixelBox{49, 199, 61, 211}), damage.end());
}

// Both lists hold the same two commands, but the squares share the area from 30 to 60, where the
// later one wins: blue before, red after. Comparing without regard to order would miss this.
TEST_F(DrawListTest, SwappedOverlappingCommandsAreDamage) {
  DrawList before;
  DrawList after;
  before.Reset(400, 400);
  after.Reset(400, 400);
  before.AddFill({10, 10, 50, 50}, Red, std::nullopt);
  before.AddFill({30, 30, 50, 50}, Blue, std::nullopt);
  after.AddFill({30, 30, 50, 50}, Blue, std::nullopt);
  after.AddFill({10, 10, 50, 50}, Red, std::nullopt);
  EXPECT_FALSE(Damage(before, after).empty());
}

TEST_F(DrawListTest, ATextureMadeAgainIsANewPictureEvenAtTheSameAddress) {
  std::unique_ptr<Texture> first = MakeTexture();
  ASSERT_NE(first, nullptr);
  DrawList before;
  before.Reset(400, 400);
  before.AddCopy(*first, {0, 0, 8, 8}, {40, 40, 8, 8}, {255, 255, 255, 255}, std::nullopt);
  // The serial is copied while the texture still exists. The earlier list keeps its command after
  // the texture is destroyed, so the comparison has to work without that texture.
  const std::uint64_t firstSerial = first->Serial();
  first.reset();
  // The allocator is free to put the new texture where the old one was; it must not matter.
  std::unique_ptr<Texture> second = MakeTexture();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->Serial(), firstSerial);
  DrawList after;
  after.Reset(400, 400);
  after.AddCopy(*second, {0, 0, 8, 8}, {40, 40, 8, 8}, {255, 255, 255, 255}, std::nullopt);
  const std::vector<PixelBox> damage = Damage(before, after);
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_EQ(damage[0], (PixelBox{39, 39, 49, 49}));
}

TEST_F(DrawListTest, TheClipInForceBoundsTheDamageAndCommandsClippedAwayAreNotKept) {
  DrawList before;
  DrawList after;
  before.Reset(400, 400);
  after.Reset(400, 400);
  const PixelBox clip{0, 0, 100, 100};
  // The fill reaches from 50 to 250 and only its colour differs. Growing by a pixel gives 49 on
  // the near side, but the far side stops at the clip's 100 and not at 101.
  before.AddFill({50, 50, 200, 200}, Red, clip);
  after.AddFill({50, 50, 200, 200}, Blue, clip);
  after.AddFill({200, 200, 20, 20}, Blue, clip);  // wholly outside the clip
  EXPECT_EQ(after.Commands().size(), 1u);
  const std::vector<PixelBox> damage = Damage(before, after);
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_EQ(damage[0], (PixelBox{49, 49, 100, 100}));
}

// Neither list has a command, so the difference in height alone must cause the damage.
TEST_F(DrawListTest, ADifferentOutputSizeIsDamageEverywhere) {
  DrawList before;
  DrawList after;
  before.Reset(400, 300);
  after.Reset(400, 400);
  DamageRegion damage;
  damage.Reset(400, 400);
  after.DamageSince(before, damage);
  EXPECT_TRUE(damage.IsEverything());
}

// Many commands change in both cases, and the spread decides the outcome: a large number of
// changes must not by itself turn a small area into a full redraw.
TEST_F(DrawListTest, ManyChangesAcrossTheOutputAreDamageEverywhereAndManyInACornerStayThere) {
  struct Case {
    const char* what;
    float spreadX, spreadY;  // how far apart the changed rows lie
    int rows;
    bool everything;
  };
  const Case cases[] = {
      {"a list of rows scrolled by a few pixels", 2.0f, 2.0f, 180, true},
      {"enough small changes in one corner", 0.2f, 0.2f, 70, false},
  };
  for (const Case& c : cases) {
    DrawList before;
    DrawList after;
    before.Reset(400, 400);
    after.Reset(400, 400);
    for (DrawList* list : {&before, &after}) {
      list->AddClear({0, 0, 0, 255});
    }
    for (int row = 0; row < c.rows; ++row) {
      // Twelve squares to a line. With a spread of 2 they reach x = 362 and, after the move, y =
      // 349 of 400; with 0.2 they overlap and end near 45 and 25.
      const float x = static_cast<float>(row % 12) * 16 * c.spreadX;
      const float y = static_cast<float>(row / 12) * 12 * c.spreadY;
      before.AddFill({x, y, 10, 10}, Red, std::nullopt);
      after.AddFill({x, y + 3, 10, 10}, Red, std::nullopt);
    }
    DamageRegion damage;
    damage.Reset(400, 400);
    after.DamageSince(before, damage);
    EXPECT_EQ(damage.IsEverything(), c.everything) << c.what;
    if (!c.everything) {
      for (const PixelBox& box : damage.Boxes()) {
        // The limit is 160 pixels, far above the corner's real extent, so it leaves room for
        // growth and merging but not for a box across the output.
        EXPECT_LE(box.x1, 400 * 0.2f * 2) << c.what;
        EXPECT_LE(box.y1, 400 * 0.2f * 2) << c.what;
      }
    }
  }
}
