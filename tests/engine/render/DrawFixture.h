#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/Canvas.h"
#include "engine/Device.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessCanvas.h"
#include "engine/sdl/UIRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace Tovrek::Engine::Testing {

// Drawing makes the offscreen surface the device's screen; other tests expect the screen they had.
class ScreenGuard {
public:
  ScreenGuard() : size(Device::ScreenSize()), dpi(Device::Dpi()) {}
  ~ScreenGuard() { Device::SetScreen(size, dpi); }
  ScreenGuard(const ScreenGuard&) = delete;
  ScreenGuard& operator=(const ScreenGuard&) = delete;

private:
  Vec2 size;
  float dpi;
};

// A scene with one canvas, drawn on an offscreen screen of the given size.
class DrawFixture : public ::testing::Test {
protected:
  explicit DrawFixture(int width = 1080, int height = 1920) : screen(width, height, TESSARY_SOURCE_ASSETS) {}

  void SetUp() override {
    ASSERT_TRUE(screen.IsValid()) << screen.Error();
    canvasObject = SceneObject::Create("canvas");
    canvas = canvasObject->AddComponent<Canvas>();
    canvasObject->Node().Stretch();
  }

  // An object whose rectangle is (x, y, width, height) in reference units of its parent's
  // lower-left corner.
  static SceneObject* Box(SceneObject* parent, float x, float y, float width, float height,
                          const std::string& name = "box") {
    SceneObject* object = SceneObject::Create(name, parent);
    UINode& node = object->Node();
    node.SetAnchors({0, 0}, {0, 0});
    node.pivot = {0, 0};
    node.anchoredPosition = {x, y};
    node.sizeDelta = {width, height};
    return object;
  }
  static Image* Fill(SceneObject* object, Color colour, SpriteShape shape = SpriteShape::Rectangle) {
    auto* image = object->AddComponent<Image>();
    image->color = colour;
    image->sprite.shape = shape;
    return image;
  }

  // The pixel at a point given in reference units.
  HeadlessCanvas::Pixel At(float x, float y) {
    const Vec2 p = UINode::WorldToScreen({x, y});
    return screen.PixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  void Draw() { screen.Render(scene); }

  ScreenGuard screenGuard;
  Scene scene;
  HeadlessCanvas screen;
  SceneObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

inline constexpr HeadlessCanvas::Pixel Black{0, 0, 0, 255};
inline constexpr HeadlessCanvas::Pixel Red{255, 0, 0, 255};
inline constexpr HeadlessCanvas::Pixel White{255, 255, 255, 255};

}  // namespace Tovrek::Engine::Testing
