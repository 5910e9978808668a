/*
 * Moves the keyboard focus around a screen of buttons and checks where it lands, what it presses
 * and when its ring shows. Tests send keys by name, one frame each, then read the focused object's
 * name and the list of clicked names. Reset before each case makes the next key start without a
 * focus. The second fixture adds a scrolling list under the same buttons, so that the focus also
 * has to bring its row into view.
 */
#include "engine/ui/FocusSystem.h"

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/KeyClaim.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiTestScene.h"
#include "engine/ui/VerticalLayout.h"

using namespace Tovrek::Engine;
using Tovrek::Engine::Testing::UiTestScene;

namespace {

// Five buttons in two rows, made out of reading order: the second row right to left first, then
// the top row with its middle button a little lower than its neighbours.
//   A(100)  B(500)  C(900)      top row
//   D(100)          E(700)      second row
class FocusSystemTest : public UiTestScene {
protected:
  void SetUp() override {
    UiTestScene::SetUp();
    clicks.clear();
    // Made in the order E, D, A, B, C, so a walk that followed creation order rather than position
    // would fail at once.
    MakeButton("E", {650, 1150, 100, 100});
    MakeButton("D", {50, 1150, 100, 100});
    MakeButton("A", {50, 1650, 100, 100});
    // Its 25 units below A and C are much less than its height of 100, so it must still count as
    // part of their row.
    MakeButton("B", {450, 1625, 100, 100});
    MakeButton("C", {850, 1650, 100, 100});
    Frame();
  }

  SceneObject* MakeButton(const std::string& name, Rect rect, SceneObject* parent = nullptr) {
    SceneObject* object = HitBox(name, parent != nullptr ? parent : canvas, rect);
    // The name is captured by value, because the handler outlives this call.
    object->AddComponent<Button>()->onClick.Add([this, name] { clicks.push_back(name); });
    return object;
  }

  // Keys by the script's names: "shift+tab" is Tab with Shift held.
  void Keys(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      InputEvent event;
      event.type = InputEvent::Type::KeyDown;
      event.shift = name.rfind("shift+", 0) == 0;
      // "shift+" is six characters long, so "shift+tab" becomes the key "tab" with the shift flag
      // set.
      event.key = event.shift ? name.substr(6) : name;
      Input::Queue(event);
      // One frame per key: a key counts as just pressed for a single frame, and each move has to
      // start from where the last one ended.
      Frame();
    }
  }

  static std::string FocusedName() {
    SceneObject* focused = FocusSystem::Focused();
    return focused != nullptr ? focused->Name() : "";
  }

  std::vector<std::string> clicks;
};

TEST_F(FocusSystemTest, TabWalksTheButtonsInReadingOrderAndWrapsBothWays) {
  const struct {
    std::vector<std::string> keys;
    std::string focused;
  } cases[] = {
      {{"tab"}, "A"},
      {{"tab", "tab"}, "B"},
      {{"tab", "tab", "tab"}, "C"},
      {{"tab", "tab", "tab", "tab"}, "D"},
      {{"tab", "tab", "tab", "tab", "tab"}, "E"},
      {{"tab", "tab", "tab", "tab", "tab", "tab"}, "A"},
      {{"shift+tab"}, "E"},
      {{"tab", "shift+tab"}, "E"},
      {{"tab", "tab", "shift+tab"}, "A"},
  };
  for (const auto& c : cases) {
    FocusSystem::Reset();
    // With nothing focused, Tab starts at the first button and Shift+Tab at the last, which is why
    // a single "shift+tab" gives E.
    Keys(c.keys);
    EXPECT_EQ(FocusedName(), c.focused) << c.keys.size() << " keys, the last " << c.keys.back();
  }
  EXPECT_TRUE(clicks.empty()) << "moving the focus presses nothing";
}

TEST_F(FocusSystemTest, ArrowsGoToTheNearestButtonThatWayAndStopAtTheEdge) {
  const struct {
    std::vector<std::string> keys;
    std::string focused;
  } cases[] = {
      {{"tab", "right"}, "B"},
      {{"tab", "right", "right"}, "C"},
      {{"tab", "down"}, "D"},
      {{"tab", "down", "right"}, "E"},
      {{"tab", "right", "right", "down"}, "E"},
      {{"tab", "down", "up"}, "A"},
      {{"tab", "up"}, "A"},
      {{"tab", "left"}, "A"},
      {{"tab", "down", "down"}, "D"},
  };
  for (const auto& c : cases) {
    FocusSystem::Reset();
    // Tab comes first in each case to put the focus on A, so every arrow after it is a real move.
    Keys(c.keys);
    EXPECT_EQ(FocusedName(), c.focused) << "after " << c.keys.size() << " keys, the last " << c.keys.back();
  }
}

TEST_F(FocusSystemTest, EnterAndSpacePressTheFocusedButtonOnceTheFocusIsShown) {
  for (const char* key : {"return", "space", "keypad enter"}) {
    FocusSystem::Reset();
    clicks.clear();
    Keys({key});
    EXPECT_TRUE(clicks.empty()) << key << ": the first key only shows where the focus is";
    EXPECT_EQ(FocusedName(), "A");
    // The same key now has a visible focus to act on. Right moves to B, and the list must hold B
    // once and nothing from the first key.
    Keys({"right", key});
    EXPECT_EQ(clicks, std::vector<std::string>{"B"}) << key;
  }
}

TEST_F(FocusSystemTest, APointerHidesTheRingUntilTheNextKey) {
  Keys({"tab", "right"});
  ASSERT_TRUE(FocusSystem::RingShown());
  SceneObject* ring = scene.FindTopLevel("FocusRing");
  ASSERT_NE(ring, nullptr);
  SceneObject* outline = ring->Find("Ring");
  ASSERT_NE(outline, nullptr);
  EXPECT_TRUE(outline->ActiveInHierarchy());
  // Around B (450…550 × 1625…1725), a little outside it.
  const auto corners = outline->Node().WorldCorners();
  EXPECT_LT(corners[0].x, 450);
  EXPECT_LT(corners[0].y, 1625);
  EXPECT_GT(corners[2].x, 550);
  EXPECT_GT(corners[2].y, 1725);
  EXPECT_LT(corners[2].x, 600);

  // A tap below both rows hits no button, so the ring goes because of the pointer and not because
  // of a click.
  Down({540, 600});
  Up({540, 600});
  Frame(2);
  EXPECT_FALSE(FocusSystem::RingShown());
  EXPECT_FALSE(outline->ActiveInHierarchy());
  // The next key shows the ring where the focus was, and moves nothing.
  Keys({"right"});
  EXPECT_EQ(FocusedName(), "B");
  EXPECT_TRUE(outline->ActiveInHierarchy());
}

TEST_F(FocusSystemTest, WhatATapCouldNotReachTakesNoFocus) {
  const struct {
    const char* name;
    void (*spoil)(SceneObject& c, SceneObject& canvasObject);
  } cases[] = {
      {"covered by what is drawn over it",
       [](SceneObject&, SceneObject& canvasObject) {
         // Spans 800 to 1000 by 1600 to 1800, which covers C completely and leaves B free.
         HitBox("cover", &canvasObject, {800, 1600, 200, 200});
       }},
      {"switched off", [](SceneObject& c, SceneObject&) { c.GetComponent<Button>()->SetInteractable(false); }},
      {"in a group that takes no input",
       [](SceneObject& c, SceneObject&) { c.AddComponent<FadeGroup>()->interactable = false; }},
      {"faded out", [](SceneObject& c, SceneObject&) { c.AddComponent<FadeGroup>()->alpha = 0; }},
      {"inactive", [](SceneObject& c, SceneObject&) { c.SetActive(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Looked up anew in each round, since the round before destroyed its C and made another.
    SceneObject* spoiled = canvas->Find("C");
    ASSERT_NE(spoiled, nullptr);
    c.spoil(*spoiled, *canvas);
    Frame();
    FocusSystem::Reset();
    Keys({"tab", "tab", "tab"});
    EXPECT_EQ(FocusedName(), "D") << "C is passed over";
    Keys({"shift+tab"});
    EXPECT_EQ(FocusedName(), "B");
    // From B the next button to the right would be C. With C out, E is the one left, since its
    // centre at x 700 is still right of B's at 500.
    Keys({"right"});
    EXPECT_EQ(FocusedName(), "E") << "the arrow passes over C too";
    Keys({"tab"});
    EXPECT_EQ(FocusedName(), "A") << "the wrap skips C as well";
    // Mend it for the next case.
    SceneObject::Destroy(canvas->Find("cover"));
    SceneObject::Destroy(spoiled);
    // The old C has to be gone before the new one is made, or two objects would share the name
    // that the next round looks up.
    scene.FlushDestroyed();
    MakeButton("C", {850, 1650, 100, 100});
    Frame();
  }
}

TEST_F(FocusSystemTest, KeysClaimedByAnUncoveredPartAreLeftToIt) {
  const struct {
    const char* name;
    bool enabled;
    bool covered;
    std::string focused;
  } cases[] = {
      {"claimed", true, false, "A"},
      {"claim switched off", false, false, "D"},
      {"claiming part under a dialog", true, true, "D"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* board = HitBox("board", canvas, {300, 100, 500, 500});
    auto* claim = board->AddComponent<KeyClaim>();
    claim->keys = {"down"};
    claim->SetEnabled(c.enabled);
    if (c.covered) {
      // Spans 250 to 850 by 50 to 650 and so encloses the board on all sides. A claim holds only
      // while its part can be reached, so "down" moves the focus to D again.
      HitBox("dialog", canvas, {250, 50, 600, 600});
    }
    Frame();
    FocusSystem::Reset();
    Keys({"tab", "down"});
    EXPECT_EQ(FocusedName(), c.focused);
    // Still true because Keys runs exactly one frame after the key. Neither the claim nor the
    // focus move uses the key up.
    EXPECT_TRUE(Device::KeyWentDown("down")) << "the key is still there for whoever reads it";
    SceneObject::Destroy(board);
    SceneObject::Destroy(canvas->Find("dialog"));
    scene.FlushDestroyed();
  }
}

// Ten rows of 200 in a view 500 tall, below the other buttons.
class FocusListTest : public FocusSystemTest {
protected:
  void SetUp() override {
    FocusSystemTest::SetUp();
    SceneObject* view = HitBox("view", canvas, {300, 100, 400, 500});
    view->AddComponent<RectMask>();
    scroll = view->AddComponent<ScrollView>();
    SceneObject* content = SceneObject::Create("content", view);
    UINode& node = content->Node();
    // Anchored and pivoted at the view's top edge, so the content grows downwards. Ten rows of 200
    // with nine gaps of 20 make it 2180 tall.
    node.SetAnchors({0, 1}, {1, 1});
    node.pivot = {0.5f, 1};
    node.sizeDelta = {0, 0};
    auto* layout = content->AddComponent<VerticalLayout>();
    layout->controlChildWidth = true;
    layout->fitContentHeight = true;
    layout->spacing = 20;
    for (int i = 0; i < 10; ++i) {
      SceneObject* row = MakeButton("row" + std::to_string(i), {0, 0, 100, 200}, content);
      row->Node().sizeDelta = {100, 200};
    }
    scroll->content = &node;
    scroll->viewport = &view->Node();
    Frame();
  }

  // Where the row lies in the view's own coordinates (its bottom and top edges).
  std::pair<float, float> RowInView(int index) const {
    SceneObject* row = scroll->content->Owner()->Find("row" + std::to_string(index));
    const UINode& view = scroll->Viewport();
    // World corners are turned into the view's own space, so the result already includes the
    // scrolling and can be compared with the view's rectangle.
    return {view.InverseTransformPoint(row->Node().WorldCorners()[0]).y,
            view.InverseTransformPoint(row->Node().WorldCorners()[1]).y};
  }

  ScrollView* scroll = nullptr;
};

TEST_F(FocusListTest, TheListScrollsToShowTheFocusedRowAndSomeOfTheNext) {
  // A, then D, then the first row: the arrow leads from the plain buttons into the list.
  Keys({"tab", "down", "down"});
  ASSERT_EQ(FocusedName(), "row0");
  EXPECT_FLOAT_EQ(scroll->ScrollOffset(), 0);
  const Rect view = scroll->Viewport().GetRect();
  for (int row = 1; row <= 6; ++row) {
    Keys({"down"});
    ASSERT_EQ(FocusedName(), "row" + std::to_string(row));
    const auto [bottom, top] = RowInView(row);
    // The focused row needs 100 free units under it. Row 1 ends 420 below the content's top, and
    // 420 + 100 is 520, so a view of 500 has to scroll by at least 20.
    EXPECT_GE(bottom, view.y + 100 - 0.5f) << "row " << row << " and half of the next are in view";
    EXPECT_LE(top, view.y + view.height + 0.5f) << "row " << row;
  }
  EXPECT_GT(scroll->ScrollOffset(), 0);
  for (int row = 5; row >= 0; --row) {
    Keys({"up"});
    ASSERT_EQ(FocusedName(), "row" + std::to_string(row));
    const auto [bottom, top] = RowInView(row);
    // On the way up only the row itself has to be inside, within half a unit for rounding.
    EXPECT_GE(bottom, view.y - 0.5f) << "row " << row;
    EXPECT_LE(top, view.y + view.height + 0.5f) << "row " << row;
  }
  EXPECT_FLOAT_EQ(scroll->ScrollOffset(), 0) << "back at the top";
}

}  // namespace
