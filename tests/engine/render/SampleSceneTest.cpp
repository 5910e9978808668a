/*
 * Builds one fixed screen of buttons, shapes, labels and a half-faded panel, and draws it at 540 ×
 * 960 and at 1080 × 1920 pixels. The layout is written in reference units with y growing upwards,
 * so the same scene serves both sizes. The first test draws repeatedly and reads the renderer's
 * rasterise counters to show that a resting scene makes no new textures; the second reads back a
 * pixel of a known shape. Both fill the scene before the first draw, and save a picture only when
 * the environment names a path.
 */
#include <cstdlib>
#include <string>

#include "engine/render/DrawFixture.h"
#include "engine/ui/FadeGroup.h"

using namespace Tovrek::Engine;
using namespace Tovrek::Engine::Testing;

namespace {

// A screen with every kind of thing the game draws, for looking at by eye: set
// TESSARY_SAMPLE_PNG to a path to get the picture.
class SampleScene : public DrawFixture {
protected:
  explicit SampleScene(int width = 540, int height = 960) : DrawFixture(width, height) {}

  // Fills the scene but draws nothing, so a test calls it once and then Draw. The number of labels
  // made here is checked by the first test: 2 buttons, 9 grid cells, the paragraph and the note
  // make 13.
  void Build() {
    Fill(canvasObject, Color::FromHex("#20304AFF"));
    auto button = [&](float x, float y, float w, float h, const char* hex, const char* caption, float radius) {
      SceneObject* object = Box(canvasObject, x, y, w, h, caption);
      Image* image = Fill(object, Color::FromHex(hex), SpriteShape::RoundedRectangle);
      image->sprite.cornerRadius = radius;
      SceneObject* text = Box(object, 0, 0, w, h, "caption");
      auto* label = text->AddComponent<TextLabel>();
      label->text = caption;
      label->fontSize = 56;
    };
    button(90, 1650, 420, 140, "#3FA7F5FF", "PLAY", 70);
    button(570, 1650, 420, 140, "#F5A83FFF", "Settings", 24);

    const SpriteShape shapes[] = {SpriteShape::Circle,           SpriteShape::TriangleUp,     SpriteShape::TriangleDown,
                                  SpriteShape::HexagonPointyTop, SpriteShape::HexagonFlatTop, SpriteShape::Rectangle};
    const char* colours[] = {"#FF5A5AFF", "#5AFF8CFF", "#FFE15AFF", "#B45AFFFF", "#5AE1FFFF", "#FFFFFFFF"};
    // Column i starts at 60 + 165 × i, so the last one, i = 5, spans 885 to 1035 and stays within
    // the 1080 units of width.
    for (int i = 0; i < 6; ++i) {
      SceneObject* big = Box(canvasObject, 60.0f + 165.0f * static_cast<float>(i), 1420, 150, 150);
      Fill(big, Color::FromHex(colours[i]), shapes[i]);
      SceneObject* small = Box(canvasObject, 100.0f + 165.0f * static_cast<float>(i), 1330, 60, 60);
      Fill(small, Color::FromHex(colours[i]), shapes[i]);
      SceneObject* outline = Box(canvasObject, 60.0f + 165.0f * static_cast<float>(i), 1150, 150, 150);
      Fill(outline, Color::FromHex(colours[i]), shapes[i])->sprite.outlineWidth = 8;
    }

    // Text at several sizes and the nine alignments.
    const TextAlignment alignments[] = {TextAlignment::TopLeft,    TextAlignment::Top,    TextAlignment::TopRight,
                                        TextAlignment::Left,       TextAlignment::Center, TextAlignment::Right,
                                        TextAlignment::BottomLeft, TextAlignment::Bottom, TextAlignment::BottomRight};
    SceneObject* grid = Box(canvasObject, 60, 700, 960, 420, "grid");
    Fill(grid, Color::FromHex("#FFFFFF20"));
    for (int i = 0; i < 9; ++i) {
      // Cells run left to right and then down. As y grows upwards, the first row gets the largest
      // offset: i = 4 lands at (320, 140), the middle. Font sizes climb from 30 to 78.
      SceneObject* cell =
          Box(grid, 320.0f * static_cast<float>(i % 3), 280.0f - 140.0f * static_cast<float>(i / 3), 310, 130);
      Fill(cell, Color::FromHex("#FFFFFF18"));
      auto* label = cell->AddComponent<TextLabel>();
      label->text = "Align";
      label->fontSize = 30.0f + 6.0f * static_cast<float>(i);
      label->alignment = alignments[i];
    }
    SceneObject* paragraph = Box(canvasObject, 60, 380, 960, 300, "paragraph");
    auto* wrapped = paragraph->AddComponent<TextLabel>();
    wrapped->text = "Drag the <color=#FFD24AFF>pieces</color> onto the grid until every cell is covered. LEVEL 12";
    wrapped->richText = true;
    wrapped->wrap = true;
    wrapped->fontSize = 44;
    wrapped->alignment = TextAlignment::TopLeft;

    // A half-faded panel with a rotated tile.
    SceneObject* panel = Box(canvasObject, 140, 60, 800, 280, "panel");
    // The group's alpha also reaches the tile and the note below the panel, not just the panel's
    // own image.
    panel->AddComponent<FadeGroup>()->alpha = 0.5f;
    Image* panelImage = Fill(panel, Color::White(), SpriteShape::RoundedRectangle);
    panelImage->sprite.cornerRadius = 40;
    SceneObject* tile = Box(panel, 60, 60, 160, 160, "tile");
    // With the pivot in the middle, the position names the tile's centre: 60 + 160 / 2 = 140. The
    // rotation then turns it on the spot.
    tile->Node().pivot = {0.5f, 0.5f};
    tile->Node().anchoredPosition = {140, 140};
    tile->Node().rotationZ = 30;
    Image* tileImage = Fill(tile, Color::FromHex("#E0405AFF"), SpriteShape::RoundedRectangle);
    tileImage->sprite.cornerRadius = 24;
    auto* half = Box(panel, 300, 40, 460, 200, "note")->AddComponent<TextLabel>();
    half->text = "Half faded";
    half->color = Color::Black();
    half->fontSize = 64;
  }
};

// The same screen on a large desktop window, where shapes are rasterised at four times the pixels.
class LargeSampleScene : public SampleScene {
protected:
  LargeSampleScene() : SampleScene(1080, 1920) {}
};

}  // namespace

TEST_F(SampleScene, DrawsEveryKindOfGraphicOnce) {
  Build();
  Draw();
  // The counters are read after two frames, so textures made by the second are part of the
  // baseline and only the third must add none.
  Draw();
  // Nothing of the sample is rasterised again on the second frame.
  const std::size_t shapesAfterTwo = screen.GetUIRenderer().Shapes().RasterizeCount();
  const std::size_t textsAfterTwo = screen.GetUIRenderer().Text().RasterizeCount();
  Draw();
  EXPECT_EQ(screen.GetUIRenderer().Shapes().RasterizeCount(), shapesAfterTwo);
  EXPECT_EQ(screen.GetUIRenderer().Text().RasterizeCount(), textsAfterTwo);
  EXPECT_EQ(textsAfterTwo, 13u) << "one rasterisation per label";
  if (const char* path = std::getenv("TESSARY_SAMPLE_PNG")) {
    EXPECT_TRUE(screen.SavePng(path));
  }
}

TEST_F(LargeSampleScene, RasterisesShapesAtTheLargerSize) {
  Build();
  Draw();
  // The big circle is 150 units: 150 pixels here, and its rim is still a one-pixel soft edge.
  const HeadlessCanvas::Pixel centre = At(135, 1495);
  EXPECT_EQ(centre.r, 0xFF);
  EXPECT_EQ(centre.g, 0x5A);
  if (const char* path = std::getenv("TESSARY_SAMPLE_PNG")) {
    // The suffix keeps this picture from overwriting the one the smaller scene saves under the
    // same variable.
    EXPECT_TRUE(screen.SavePng(std::string(path) + ".large.png"));
  }
}
