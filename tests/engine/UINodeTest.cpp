#include <gtest/gtest.h>

#include "engine/Canvas.h"
#include "engine/Device.h"
#include "engine/Scene.h"

using namespace Tovrek::Engine;

namespace {

class UINodeTest : public ::testing::Test {
protected:
  void SetUp() override {
    Device::SetScreen({1080, 1920}, 160);
    parent = SceneObject::Create("parent");
    UINode& node = parent->Node();
    node.anchorMin = node.anchorMax = {0, 0};
    node.pivot = {0, 0};
    node.sizeDelta = {400, 200};
    node.anchoredPosition = {100, 50};
  }
  void TearDown() override { Device::SetScreen({1080, 1920}, 160); }

  Scene scene;
  SceneObject* parent = nullptr;
};

void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

}  // namespace

TEST_F(UINodeTest, AnchorsPivotAndSizeDeltaPlaceTheRectangle) {
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vec2 size;        // expected
    Vec2 worldPivot;  // expected world position of the pivot
  } cases[] = {
      {"centred fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 60}, {100, 60}, {300, 150}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {50, 50}, {50, 50}, {110, 230}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {360, 180}, {300, 150}},
      {"stretched width, pivot at top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 30}, {400, 30}, {300, 245}},
  };
  for (const Case& c : cases) {
    SceneObject* child = SceneObject::Create(c.what, parent);
    UINode& node = child->Node();
    node.anchorMin = c.anchorMin;
    node.anchorMax = c.anchorMax;
    node.pivot = c.pivot;
    node.anchoredPosition = c.anchoredPosition;
    node.sizeDelta = c.sizeDelta;
    ExpectNear(node.Size(), c.size, c.what);
    ExpectNear(node.WorldPosition(), c.worldPivot, c.what);
    const Rect r = node.GetRect();
    ExpectNear(r.Min(), c.size * c.pivot * -1.0f, c.what);
  }
}

TEST_F(UINodeTest, EdgeOffsetsKeepTheOtherEdgeInPlace) {
  SceneObject* child = SceneObject::Create("child", parent);
  UINode& node = child->Node();
  node.Stretch();
  node.SetOffsetMin({10, 20});
  node.SetOffsetMax({-30, -40});
  ExpectNear(node.Size(), {360, 140}, "size after both offsets");
  ExpectNear(node.OffsetMin(), {10, 20}, "offsetMin reads back");
  ExpectNear(node.OffsetMax(), {-30, -40}, "offsetMax reads back");
  const auto corners = node.WorldCorners();
  ExpectNear(corners[0], {110, 70}, "lower-left corner");
  ExpectNear(corners[2], {470, 210}, "upper-right corner");
}

TEST_F(UINodeTest, RotationAndScaleComposeDownTheTree) {
  parent->Node().rotationZ = 90;
  parent->Node().localScale = {2, 2};
  SceneObject* child = SceneObject::Create("child", parent);
  UINode& node = child->Node();
  node.anchorMin = node.anchorMax = {0, 0};
  node.anchoredPosition = {10, 0};
  // The parent's x axis now points up, two units per unit.
  ExpectNear(node.WorldPosition(), {100, 70}, "rotated and scaled");
  ExpectNear(node.InverseTransformPoint(node.TransformPoint({3, 4})), {3, 4}, "world and back");
  ExpectNear(node.LossyScale(), {2, 2}, "lossy scale");
}

TEST_F(UINodeTest, ScreenConversionsFollowTheLetterbox) {
  Device::SetScreen({1080, 1080}, 160);  // a square window: bars left and right
  const float scale = Canvas::ScaleFactor();
  EXPECT_NEAR(scale, 1080.0f / 1920.0f, 1e-6);
  ExpectNear(Canvas::ScreenOffset(), {(1080 - 1080 * scale) / 2, 0}, "bars at the sides");
  SceneObject* child = SceneObject::Create("child", parent);
  child->Node().sizeDelta = {100, 100};
  const Vec2 screen = child->Node().LocalToScreen({0, 0});
  ExpectNear(screen, Canvas::ScreenOffset() + Vec2{300, 150} * scale, "pivot on screen");
  ExpectNear(child->Node().ScreenToLocal(screen), {0, 0}, "screen and back");
  EXPECT_TRUE(child->Node().ContainsScreenPoint(screen + Vec2{49, -49} * scale));
  EXPECT_FALSE(child->Node().ContainsScreenPoint(screen + Vec2{51, 0} * scale));
}

namespace {

// A window wider than tall is used from edge to edge: the area stays 1920 units high and grows as
// wide as the window. Up to square the area keeps its authored width, with bars where the aspect
// differs.
TEST_F(UINodeTest, AWideWindowWidensTheAreaAndATallOneKeepsItsBars) {
  const struct {
    Vec2 screen;
    Vec2 area;
    Vec2 offset;
  } cases[] = {
      {{1600, 900}, {1600 * 1920.0f / 900, 1920}, {0, 0}},
      {{1280, 720}, {1280 * 1920.0f / 720, 1920}, {0, 0}},
      {{1080, 1080}, {1080, 1920}, {(1080 - 1080 * 1080.0f / 1920) / 2, 0}},
      {{540, 960}, {1080, 1920}, {0, 0}},
      {{540, 1200}, {1080, 1920}, {0, 120}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
    Device::SetScreen(c.screen, 160);
    ExpectNear(Canvas::ReferenceSize(), c.area, "area");
    ExpectNear(Canvas::ScreenOffset(), c.offset, "offset");
    // A node stretched over the top of the scene covers the area, and the area the screen less
    // the bars: a point at the right edge of the area lands on the right edge of the node.
    SceneObject* whole = SceneObject::Create("whole");
    whole->Node().Stretch();
    ExpectNear(whole->Node().Size(), c.area, "stretched node");
    const Vec2 rightEdge = whole->Node().ScreenToLocal({c.screen.x - c.offset.x, c.screen.y / 2});
    EXPECT_NEAR(rightEdge.x, c.area.x / 2, 0.5f);
    SceneObject::Destroy(whole);
  }
}

}  // namespace
