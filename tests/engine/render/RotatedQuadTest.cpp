// A rotated picture is drawn as two textured triangles; the texture coordinates worked out for it
// can miss the texture's edges by a rounding step, and the picture must show all the same.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/headless/HeadlessCanvas.h"
#include "engine/sdl/Renderer.h"

using namespace Tovrek::Engine;

namespace {

struct OvershootCase {
  std::string name;
  Rect uv;  // x, y, width, height of the part of the texture shown
};

constexpr float Step = 1.0e-7f;  // about the rounding of a coordinate near 1

}  // namespace

TEST(Renderer, ARotatedQuadShowsItsTextureWhenACoordinateMissesTheEdgeByARoundingStep) {
  const std::vector<OvershootCase> cases = {
      {"exact", {0, 0, 1, 1}},
      {"right edge past 1", {0, 0, 1 + Step, 1}},
      {"left edge below 0", {-Step, 0, 1 + Step, 1}},
      {"bottom edge past 1", {0, 0, 1, 1 + Step}},
      {"top edge below 0", {0, -Step, 1, 1 + Step}},
  };
  HeadlessCanvas screen(200, 200, TESSARY_SOURCE_ASSETS);
  ASSERT_TRUE(screen.IsValid()) << screen.Error();
  Renderer& renderer = screen.GetRenderer();
  const std::vector<std::uint8_t> white(8 * 8 * 4, 255);
  std::unique_ptr<Texture> texture = renderer.CreateTexture(8, 8, white.data());
  ASSERT_NE(texture, nullptr);
  // A square of 80 pixels turned by 45 degrees about (100, 100): its corners lie 56 pixels from
  // the centre along the axes.
  const std::array<Vec2, 4> diamond{Vec2{100, 44}, Vec2{44, 100}, Vec2{100, 156}, Vec2{156, 100}};
  for (const OvershootCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool inFrame : {false, true}) {
      SCOPED_TRACE(inFrame ? "recorded in a frame" : "drawn at once");
      if (inFrame) {
        renderer.BeginFrame();
      }
      renderer.Clear(Color::Black());
      renderer.DrawQuad(texture.get(), diamond, c.uv, Color::White());
      if (inFrame) {
        renderer.EndFrame();
      }
      EXPECT_EQ(screen.PixelAt(100, 100), (HeadlessCanvas::Pixel{255, 255, 255, 255})) << "the centre";
      EXPECT_EQ(screen.PixelAt(100, 146), (HeadlessCanvas::Pixel{255, 255, 255, 255})) << "near the top corner";
      EXPECT_EQ(screen.PixelAt(146, 100), (HeadlessCanvas::Pixel{255, 255, 255, 255})) << "near the right corner";
      EXPECT_EQ(screen.PixelAt(150, 150), (HeadlessCanvas::Pixel{0, 0, 0, 255})) << "outside the diamond";
    }
  }
}
