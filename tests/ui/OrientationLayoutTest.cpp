#include "ui/OrientationLayout.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Canvas.h"
#include "engine/Device.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

using namespace Tovrek;
using namespace Tovrek::Engine;

namespace {

class OrientationLayoutTest : public ::testing::Test {
protected:
  void SetUp() override {
    Time::Reset();
    Device::SetScreen({540, 960}, 160);
    root = SceneObject::Create("root");
    root->AddComponent<Canvas>();
    button = SceneObject::Create("button", root);
    button->Node().anchorMin = button->Node().anchorMax = {0.5f, 0};
    button->Node().anchoredPosition = {0, 500};
    button->Node().sizeDelta = {600, 150};
  }
  void TearDown() override { Device::SetScreen({1080, 1920}, 160); }

  Scene scene;
  SceneObject* root = nullptr;
  SceneObject* button = nullptr;
};

// Turning the window over and back puts the node where each orientation wants it, every time,
// and tells the listeners once per change.
TEST_F(OrientationLayoutTest, TheNodeFollowsTheWindowAcrossTheLineAndBack) {
  auto* layout = root->AddComponent<OrientationLayout>();
  layout->Add(button->Node(), OrientationLayout::Placement::At({0.7f, 0.5f}, {0, 110}, {620, 170}));
  std::vector<bool> told;
  layout->onOrientationChanged.Add([&told](bool landscape) { told.push_back(landscape); });
  const struct {
    Vec2 screen;
    Vec2 anchor;
    Vec2 position;
    Vec2 size;
  } steps[] = {
      {{540, 960}, {0.5f, 0}, {0, 500}, {600, 150}},     {{1600, 900}, {0.7f, 0.5f}, {0, 110}, {620, 170}},
      {{1280, 720}, {0.7f, 0.5f}, {0, 110}, {620, 170}}, {{900, 1000}, {0.5f, 0}, {0, 500}, {600, 150}},
      {{1600, 900}, {0.7f, 0.5f}, {0, 110}, {620, 170}},
  };
  for (const auto& step : steps) {
    Device::SetScreen(step.screen, 160);
    scene.RunFrame(1.0f / 60);
    const UINode& node = button->Node();
    EXPECT_EQ(node.anchorMin, step.anchor) << step.screen.x << "x" << step.screen.y;
    EXPECT_EQ(node.anchorMax, step.anchor);
    EXPECT_EQ(node.anchoredPosition, step.position);
    EXPECT_EQ(node.sizeDelta, step.size);
  }
  // The first look (portrait) came before the listener, as the component woke when it was added.
  EXPECT_EQ(told, (std::vector<bool>{true, false, true})) << "once per crossing";
}

// A column that only narrows in wide windows keeps the top and bottom edges someone else set
// (the banner's room) through every turn of the window.
TEST_F(OrientationLayoutTest, AHorizontalOnlyEntryLeavesTheTopAndBottomEdgesAlone) {
  UINode& node = button->Node();
  node.Stretch();
  auto* layout = root->AddComponent<OrientationLayout>();
  OrientationLayout::Placement column = OrientationLayout::Placement::Of(node);
  column.anchorMin.x = column.anchorMax.x = 0.5f;
  column.sizeDelta.x = 1080;
  layout->Add(node, column, true);
  node.SetOffsetMin({node.OffsetMin().x, 192});  // the banner's room, set after the layout was made
  for (const Vec2 screen : {Vec2{1600, 900}, Vec2{540, 960}, Vec2{1600, 900}}) {
    Device::SetScreen(screen, 160);
    scene.RunFrame(1.0f / 60);
    EXPECT_FLOAT_EQ(node.OffsetMin().y, 192) << screen.x << "x" << screen.y;
    EXPECT_FLOAT_EQ(node.OffsetMax().y, 0);
    EXPECT_FLOAT_EQ(node.Size().x, screen.x > screen.y ? 1080 : Canvas::ReferenceSize().x);
  }
}

}  // namespace
