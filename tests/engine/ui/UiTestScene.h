#pragma once

#include <gtest/gtest.h>

#include "engine/Canvas.h"
#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutPass.h"

namespace Tovrek::Engine::Testing {

// A scene wired like the game's: input through the event system, layouts every frame, one
// canvas, and a screen the size of the reference area unless a test letterboxes it.
class UiTestScene : public ::testing::Test {
protected:
  static constexpr float FrameSeconds = 1.0f / 60;

  void SetUp() override {
    Time::Reset();
    Device::SetScreen({1080, 1920}, 160);
    (void)Input::TakeAll();
    EventSystem::Reset();
    EventSystem::SetDragThreshold(10);
    Runtime::Wire(scene, {});
    canvas = SceneObject::Create("canvas");
    canvas->AddComponent<Canvas>();
  }
  void TearDown() override {
    (void)Input::TakeAll();
    EventSystem::Reset();
    Device::SetScreen({1080, 1920}, 160);
  }

  // A node whose rectangle is `world` (reference units, origin bottom-left) when its parent is
  // the canvas; under another parent the rectangle is relative to that parent's lower-left corner.
  static SceneObject* Box(const std::string& name, SceneObject* parent, Rect rect) {
    SceneObject* object = SceneObject::Create(name, parent);
    UINode& node = object->Node();
    node.SetAnchors({0, 0}, {0, 0});
    node.pivot = {0, 0};
    node.anchoredPosition = {rect.x, rect.y};
    node.sizeDelta = {rect.width, rect.height};
    return object;
  }
  // The same with an image that takes pointer hits.
  static SceneObject* HitBox(const std::string& name, SceneObject* parent, Rect rect) {
    SceneObject* object = Box(name, parent, rect);
    object->AddComponent<Image>();
    return object;
  }

  // Screen pixels of a point in reference units, for whatever screen is set.
  static Vec2 Screen(Vec2 world) { return UINode::WorldToScreen(world); }

  static void Pointer(InputEvent::Type type, Vec2 world, int pointerId = -1) {
    InputEvent event;
    event.type = type;
    event.pointerId = pointerId;
    event.isTouch = pointerId >= 0;
    event.position = Screen(world);
    Input::Queue(event);
  }
  static void Down(Vec2 world, int pointerId = -1) { Pointer(InputEvent::Type::PointerDown, world, pointerId); }
  static void Move(Vec2 world, int pointerId = -1) { Pointer(InputEvent::Type::PointerMove, world, pointerId); }
  static void Up(Vec2 world, int pointerId = -1) { Pointer(InputEvent::Type::PointerUp, world, pointerId); }
  static void Wheel(Vec2 world, float steps) {
    InputEvent event;
    event.type = InputEvent::Type::Wheel;
    event.position = Screen(world);
    event.wheel = {0, steps};
    Input::Queue(event);
  }

  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) {
      scene.RunFrame(FrameSeconds);
    }
  }
  // Presses at `from`, moves to `to` in `steps` frames and releases there.
  void DragOverFrames(Vec2 from, Vec2 to, int steps, int pointerId = -1) {
    Down(from, pointerId);
    Frame();
    for (int i = 1; i <= steps; ++i) {
      Move(Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)), pointerId);
      Frame();
    }
    Up(to, pointerId);
    Frame();
  }

  Scene scene;
  SceneObject* canvas = nullptr;
};

}  // namespace Tovrek::Engine::Testing
