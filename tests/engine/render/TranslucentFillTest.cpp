// An offscreen renderer blends translucent fills into its surface itself: the pixels must be the
// ones SDL's own fill gives, wherever the rectangle's edges fall and whatever lies below.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/Math.h"
#include "engine/headless/HeadlessCanvas.h"
#include "engine/sdl/Renderer.h"

using namespace Tovrek::Engine;

namespace {

constexpr int Width = 97;
constexpr int Height = 61;

// Noise of every colour and alpha, the same on every canvas.
void DrawNoise(Renderer& renderer) {
  // The fixed seed gives every canvas the same bytes, so a difference between two pictures can't
  // come from the background.
  std::mt19937 random(7);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(Width) * Height * 4);
  for (auto& byte : rgba) {
    byte = static_cast<std::uint8_t>(random() & 0xff);
  }
  const std::unique_ptr<Texture> noise = renderer.CreateTexture(Width, Height, rgba.data());
  ASSERT_NE(noise, nullptr);
  renderer.Clear(Color{0.1f, 0.2f, 0.3f, 1});
  const auto w = static_cast<float>(Width);
  const auto h = static_cast<float>(Height);
  renderer.DrawQuad(noise.get(), {Vec2{0, 0}, Vec2{0, h}, Vec2{w, h}, Vec2{w, 0}}, {0, 0, 1, 1}, Color::White());
}

}  // namespace

TEST(TranslucentFill, BlendsTheSamePixelsAsSdlsOwnFill) {
  struct Case {
    Rect rect;  // screen pixels, y up
    Color colour;
    std::optional<Rect> clip;
  };
  // Together the rectangles cover the whole surface, fractional edges, overhang past every side, a
  // sliver under one pixel wide, and a clip with fractional edges. For example, the one at (80,
  // 50) reaches to (120, 90) on a surface of 97 × 61.
  const Case cases[] = {
      {{0, 0, Width, Height}, Color{0, 0, 0, 0.6f}, {}},
      {{10.4f, 7.7f, 30.2f, 20.5f}, Color{1, 0.5f, 0.25f, 0.3f}, {}},
      {{-5.5f, -3.2f, 40, 90}, Color{0.9f, 0.9f, 1, 0.01f}, {}},
      {{60.9f, 40.1f, 0.4f, 0.3f}, Color{0.2f, 1, 0.4f, 0.99f}, {}},
      {{3, 3, 90, 50}, Color{1, 1, 1, 0.5f}, Rect{20.3f, 10.6f, 31, 17}},
      {{80, 50, 40, 40}, Color{0.3f, 0.1f, 0.8f, 0.75f}, {}},
  };
  for (const Case& c : cases) {
    HeadlessCanvas direct(Width, Height, TESSARY_SOURCE_ASSETS);
    HeadlessCanvas bySdl(Width, Height, TESSARY_SOURCE_ASSETS);
    ASSERT_TRUE(direct.IsValid() && bySdl.IsValid());
    bySdl.GetRenderer().SetSurface(nullptr);  // every fill through SDL
    std::vector<std::uint8_t> pictures[2];
    int index = 0;
    for (HeadlessCanvas* canvas : {&direct, &bySdl}) {
      Renderer& renderer = canvas->GetRenderer();
      DrawNoise(renderer);
      // The clip is set after the noise, so the background still covers the whole surface and a
      // fill that leaks past the clip shows up as a difference.
      if (c.clip) {
        renderer.PushClip(*c.clip);
      }
      const Rect& r = c.rect;
      renderer.DrawQuad(
          nullptr,
          {Vec2{r.x, r.y}, Vec2{r.x, r.y + r.height}, Vec2{r.x + r.width, r.y + r.height}, Vec2{r.x + r.width, r.y}},
          {0, 0, 1, 1}, c.colour);
      renderer.ResetClip();
      int width = 0;
      int height = 0;
      ASSERT_TRUE(renderer.ReadPixels(pictures[index++], width, height));
    }
    int differing = 0;
    // Every byte counts, alpha included, and no rounding tolerance is granted.
    for (std::size_t i = 0; i < pictures[0].size(); ++i) {
      differing += pictures[0][i] != pictures[1][i] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0) << "fill at " << c.rect.x << ", " << c.rect.y << " alpha " << c.colour.a;
    // Two blank or empty pictures would also be equal, so this makes sure that the comparison
    // above had something to compare.
    EXPECT_NE(pictures[0], std::vector<std::uint8_t>(pictures[0].size(), 0)) << "something was drawn";
  }
}
