/*
 * Drives a scroll view with simulated touches and wheel steps, frame by frame, and checks the
 * scroll offset, the velocity, the clicks that reach the rows and the scroll bar. The fixture
 * builds a view with a masked viewport and a list fitted to its rows; the rows' buttons log into
 * clicked and the view's change event into reported. Offset 0 is the top of the list, and moving
 * the finger up raises the offset. Input takes effect in the next frame, so most steps are
 * followed by Frame, and a drag goes on until the test sends Up.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollIndicator.h"
#include "engine/ui/UiTestScene.h"
#include "engine/ui/VerticalLayout.h"

using namespace Tovrek::Engine;
using Tovrek::Engine::Testing::UiTestScene;

namespace {

// A list of 20 rows of 100 units in a viewport 1000 units tall: the offset runs from 0 to 1000.
class ScrollViewTest : public UiTestScene {
protected:
  // The view spans y 400 to 1400 with y pointing up. At offset 0 row 0 covers 1300 to 1400 and row
  // 1 covers 1200 to 1300, which is where the touch points in the tests come from.
  static constexpr float ViewBottom = 400;
  static constexpr int RowCount = 20;
  static constexpr float RowHeight = 100;

  void SetUp() override {
    UiTestScene::SetUp();
    SceneObject* object = HitBox("scroll", canvas, {0, ViewBottom, 1080, 1000});
    scroll = object->AddComponent<ScrollView>();
    SceneObject* viewportObject = SceneObject::Create("viewport", object);
    viewportObject->Node().Stretch();
    viewportObject->AddComponent<RectMask>();
    SceneObject* contentObject = SceneObject::Create("content", viewportObject);
    UINode& content = contentObject->Node();
    // Anchors and pivot all lie on the top edge, so the content grows downwards when it is fitted
    // and its anchored y is the scroll offset itself.
    content.SetAnchors({0, 1}, {1, 1});
    content.pivot = {0.5f, 1};
    content.anchoredPosition = {0, 0};
    content.sizeDelta = {0, 0};
    auto* layout = contentObject->AddComponent<VerticalLayout>();
    layout->controlChildWidth = true;
    layout->fitContentHeight = true;
    for (int i = 0; i < RowCount; ++i) {
      SceneObject* row = SceneObject::Create("row" + std::to_string(i), contentObject);
      row->Node().sizeDelta = {100, RowHeight};
      row->AddComponent<Image>();
      auto* button = row->AddComponent<Button>();
      // The index is copied into the handler, as the loop variable is gone by the time a click
      // comes. The handler holds this, so the rows must not be clicked after the fixture ends.
      button->onClick.Add([this, i] { clicked.push_back(i); });
    }
    scroll->viewport = &viewportObject->Node();
    scroll->content = &content;
    scroll->onValueChanged.Add([this](float value) { reported.push_back(value); });
    Frame();  // lays the list out
  }

  float Offset() const { return scroll->ScrollOffset(); }
  // Runs frames until the list rests (or the time runs out); returns the offsets seen.
  std::vector<float> Settle(float seconds = 4) {
    std::vector<float> seen;
    // The number of frames follows from the time alone, and one offset is kept for each. Callers
    // read back(), so the time has to cover at least one frame.
    for (int i = 0; i < static_cast<int>(seconds / FrameSeconds); ++i) {
      Frame();
      seen.push_back(Offset());
    }
    return seen;
  }
  // A drag at a steady pace, `step` units per frame, from y to y + step × frames.
  void SteadyDrag(float y, float step, int frames) {
    // The press gets a frame of its own, so the view sees it before the first move. The finger is
    // left down at the last point; the caller releases it there with Up, or checks the state in
    // mid-drag.
    Down({540, y});
    Frame();
    for (int i = 1; i <= frames; ++i) {
      Move({540, y + step * static_cast<float>(i)});
      Frame();
    }
  }

  ScrollView* scroll = nullptr;
  std::vector<int> clicked;
  std::vector<float> reported;
};

}  // namespace

TEST_F(ScrollViewTest, LaidOutAsTheRecyclingListExpects) {
  EXPECT_FLOAT_EQ(scroll->ContentHeight(), RowCount * RowHeight);
  EXPECT_FLOAT_EQ(scroll->ScrollRange(), 1000);
  EXPECT_FLOAT_EQ(Offset(), 0);
  // Written past the scroll view on purpose: the offset is read from the content, not kept as a
  // second value that could drift from it.
  scroll->content->anchoredPosition.y = 250;
  EXPECT_FLOAT_EQ(Offset(), 250) << "the offset is the content's anchored y";
  scroll->SetScrollOffset(0);
}

TEST_F(ScrollViewTest, DragFollowsTheFingerThenFlingsAndComesToRestInsideTheEnds) {
  SteadyDrag(900, 20, 15);  // the drag is recognised at 920 and the finger ends at 1200
  EXPECT_TRUE(scroll->IsDragging());
  // The finger travels 300, but the first step of 20 goes into recognising the drag, so the list
  // has moved 280.
  EXPECT_NEAR(Offset(), 1200 - 920, 1e-3) << "no jump by the drag threshold";
  EXPECT_GT(scroll->Velocity(), 500) << "about 1200 units per second were measured";
  Up({540, 1200});
  const std::vector<float> seen = Settle();
  EXPECT_FALSE(scroll->IsDragging());
  EXPECT_GT(seen.back(), 1200 - 920 + 100) << "the fling carried the list on";
  // The offsets only rise, so there is no bounce, and the later checks hold the resting place
  // between 0 and the range of 1000.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "the fling only slows down";
  EXPECT_EQ(scroll->Velocity(), 0);
  EXPECT_GE(seen.back(), 0);
  EXPECT_LE(seen.back(), scroll->ScrollRange());
  EXPECT_TRUE(clicked.empty());
}

TEST_F(ScrollViewTest, DraggingFromAButtonScrollsInsteadOfClicking) {
  Down({540, 1350});  // on row 0
  // Gives the button time to take the press, so that letting go of it later is a real change.
  Frame(3);
  EXPECT_TRUE(scroll->content->Owner()->Find("row0")->GetComponent<Button>()->IsPressed());
  Move({540, 1330});
  Frame();
  // The finger moves down at the top of the list, so this drag overscrolls and has to spring back
  // to exactly 0. The tap further on relies on that: y 1250 is row 1 only at offset 0.
  Move({540, 1250});
  Frame();
  EXPECT_FALSE(scroll->content->Owner()->Find("row0")->GetComponent<Button>()->IsPressed())
      << "the row lets go once the list scrolls";
  Up({540, 1250});
  Settle(1);
  EXPECT_TRUE(clicked.empty());
  EXPECT_EQ(Offset(), 0) << "dragged down past the top, it sprang back";

  Down({540, 1250});  // row 1
  Up({540, 1250});
  Frame();
  EXPECT_EQ(clicked, std::vector<int>{1}) << "a tap still clicks";
}

TEST_F(ScrollViewTest, OverscrollIsElasticOrClampedAndEndsExactlyAtTheEnd) {
  struct Case {
    ScrollView::MovementType type;
    float startOffset;
    float fingerStep;  // positive drags the content up (towards the end of the list)
    float end;
  };
  const Case cases[] = {
      {ScrollView::MovementType::Elastic, 0, -30, 0},
      {ScrollView::MovementType::Elastic, 1000, 30, 1000},
      {ScrollView::MovementType::Clamped, 0, -30, 0},
      {ScrollView::MovementType::Clamped, 1000, 30, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " end " << c.end);
    scroll->movementType = c.type;
    scroll->SetScrollOffset(c.startOffset);
    Frame();
    SteadyDrag(900, c.fingerStep, 10);  // 300 units past the end, less the threshold
    // Turns the distance past the end positive at both ends: offset -100 at the top gives (-100 -
    // 0) × -1 = 100.
    const float past = (Offset() - c.end) * (c.fingerStep > 0 ? 1 : -1);
    if (c.type == ScrollView::MovementType::Clamped) {
      EXPECT_FLOAT_EQ(past, 0);
    } else {
      // The finger moves 10 × 30 = 300 and the first step starts the drag, which leaves 270 for a
      // list that followed it fully. Elastic resistance must give less than that.
      EXPECT_GT(past, 50) << "it gives way";
      EXPECT_LT(past, 270) << "but less than the finger moved";
    }
    Up({540, 900 + c.fingerStep * 10});
    const std::vector<float> seen = Settle(2);
    // Compared exactly, since a spring that merely comes close to its end would leave the list
    // slightly off and still moving.
    EXPECT_EQ(seen.back(), c.end);
    EXPECT_EQ(scroll->Velocity(), 0);
  }
}

TEST_F(ScrollViewTest, AFlingNeverLeavesAClampedViewAndSpringsBackInAnElasticOne) {
  for (auto type : {ScrollView::MovementType::Clamped, ScrollView::MovementType::Elastic}) {
    SCOPED_TRACE(static_cast<int>(type));
    scroll->movementType = type;
    scroll->SetScrollOffset(800);
    Frame();
    // The finger moves 5 × 40 = 200, which takes the list from 800 to 1000 at the most. An offset
    // above 1000 can therefore come only from the fling.
    SteadyDrag(900, 40, 5);
    Up({540, 1100});
    const std::vector<float> seen = Settle(3);
    const float highest = *std::max_element(seen.begin(), seen.end());
    if (type == ScrollView::MovementType::Clamped) {
      EXPECT_LE(highest, 1000);
    } else {
      EXPECT_GT(highest, 1000) << "the fling carried it past the end";
    }
    EXPECT_EQ(seen.back(), 1000);
  }
}

TEST_F(ScrollViewTest, APressStopsAFlingAndStopMovementDoesToo) {
  SteadyDrag(500, 30, 5);
  Up({540, 650});
  Frame(2);
  // Without a fling still running, the press below would have nothing to stop and the test would
  // pass for no reason.
  ASSERT_GT(scroll->Velocity(), 0);
  Down({540, 700});
  Frame();
  // Taken one frame after the press, when the view has handled it; the 30 frames that follow would
  // show any movement left.
  const float held = Offset();
  Frame(30);
  EXPECT_EQ(Offset(), held) << "a finger on the list holds it";
  Up({540, 700});
  Frame();
  // Only the count is checked, as the row under the finger depends on how far the fling went. A
  // count of one also shows that the earlier drag, which began on a row, did not click.
  EXPECT_TRUE(clicked.size() == 1) << "a tap on a resting list clicks the row under it";

  scroll->SetVelocity(2000);
  Frame();
  scroll->StopMovement();
  const float stopped = Offset();
  Frame(10);
  EXPECT_EQ(Offset(), stopped);
}

TEST_F(ScrollViewTest, WheelScrollsByStepsWithinTheEnds) {
  // A negative wheel step moves towards the end of the list, a positive one back to the top.
  Wheel({540, 900}, -2);
  Frame();
  EXPECT_FLOAT_EQ(Offset(), 2 * scroll->scrollSensitivity);
  Wheel({540, 900}, 5);
  Frame();
  EXPECT_FLOAT_EQ(Offset(), 0) << "never above the top";
  Wheel({540, 900}, -100);
  Frame();
  EXPECT_FLOAT_EQ(Offset(), 1000);
  // The step points away from the end at 1000, so it would be visible if the view took it.
  Wheel({540, 200}, 1);  // below the view
  Frame();
  EXPECT_FLOAT_EQ(Offset(), 1000);
}

TEST_F(ScrollViewTest, NormalizedPositionAndValueChanged) {
  Frame();  // the list's height, first known after the set-up frame's layout, was reported
  EXPECT_FALSE(reported.empty());
  reported.clear();
  Frame();
  EXPECT_TRUE(reported.empty()) << "nothing moved";
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
  // The normalized position runs against the offset: 1 is the top and 0 the end, so 0.25 means
  // 0.75 × 1000 = 750. The offset changes at once, but the event comes with the next frame and
  // carries the normalized value.
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(Offset(), 1000);
  Frame();
  EXPECT_EQ(reported, std::vector<float>{0});
  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_FLOAT_EQ(Offset(), 750);
  scroll->SetVerticalNormalizedPosition(7);
  EXPECT_FLOAT_EQ(Offset(), 0) << "clamped to the top";

  // A list shorter than its view sits at the top and cannot be scrolled away from it.
  for (int i = 5; i < RowCount; ++i) {
    scroll->content->Owner()->Find("row" + std::to_string(i))->SetActive(false);
  }
  Frame();
  EXPECT_FLOAT_EQ(scroll->ContentHeight(), 500);
  // 500 of content in a view of 1000 gives a range of 0, not -500. With no range to divide by, the
  // normalized position still reads 1, the top.
  EXPECT_FLOAT_EQ(scroll->ScrollRange(), 0);
  SteadyDrag(900, 30, 5);
  Up({540, 1050});
  Settle(2);
  EXPECT_EQ(Offset(), 0);
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
}

TEST_F(ScrollViewTest, SwitchedOffItLeavesTheContentAloneAndItsRowsClickable) {
  scroll->content->anchoredPosition.x = 300;  // a page slide in progress
  scroll->SetEnabled(false);
  Down({540, 1350});
  Frame();
  // The finger leaves row 0 and the view, whose top is at 1400, then returns to the row before the
  // release, so the press counts as a click on it.
  Move({540, 1450});
  Frame();
  Up({540, 1355});
  Frame();
  EXPECT_EQ(Offset(), 0);
  EXPECT_EQ(clicked, std::vector<int>{0}) << "with no drag handler around, the press stays a click";

  scroll->SetEnabled(true);
  scroll->vertical = false;
  SteadyDrag(900, 30, 5);
  Up({540, 1050});
  Frame();
  EXPECT_EQ(Offset(), 0);
  scroll->vertical = true;
  SteadyDrag(900, 30, 5);
  Up({540, 1050});
  Frame();
  // The finger moves 150 and the first step of 30 starts the drag, so about 120 is left. This
  // shows that the earlier zeros came from the switches and not from a drag that was too short.
  EXPECT_GT(Offset(), 100);
  EXPECT_EQ(scroll->content->anchoredPosition.x, 300) << "only y is ever changed";
}

TEST_F(ScrollViewTest, OnALetterboxedScreenTheContentStillFollowsTheFinger) {
  Device::SetScreen({540, 1200}, 160);  // half scale
  Frame();
  SteadyDrag(900, 20, 10);
  // Ten steps of 20 make 200, less the first one: the same 180 as on a full-scale screen.
  EXPECT_NEAR(Offset(), 200 - 20, 1e-3) << "in reference units, from where the drag was recognised";
}

TEST_F(ScrollViewTest, AScrollBarShowsWhereTheListIsWhileItMovesAndFadesOnceItRests) {
  auto* indicator = scroll->Owner()->GetComponent<ScrollIndicator>();
  ASSERT_NE(indicator, nullptr) << "every scroll view has one unless told otherwise";
  SceneObject* bar = indicator->Bar();
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->ActiveSelf()) << "a list that has not moved shows no bar";

  // The viewport shows half the list, so the bar is half the track (the viewport less the insets).
  const float track = 1000 - 2 * indicator->inset;
  // The bar covers half the track, so its top can travel the other half: at offset 300 of 1000 it
  // has gone 0.3 of that.
  const struct {
    float offset;
    float top;  // of the bar, below the viewport's top edge
  } places[] = {
      {0, indicator->inset}, {300, indicator->inset + track * 0.5f * 0.3f}, {1000, indicator->inset + track * 0.5f}};
  for (const auto& place : places) {
    SCOPED_TRACE(place.offset);
    // The list starts at 0, so setting 0 directly would move nothing and the bar would stay
    // hidden. Going through 1 makes it a move.
    scroll->SetScrollOffset(place.offset == 0 ? 1 : 0);  // a move, whatever the last place was
    Frame();
    scroll->SetScrollOffset(place.offset);
    Frame();
    EXPECT_TRUE(bar->ActiveSelf());
    EXPECT_FLOAT_EQ(indicator->Opacity(), 1);
    EXPECT_NEAR(bar->Node().sizeDelta.y, track * 0.5f, 0.01f);
    EXPECT_NEAR(-bar->Node().anchoredPosition.y, place.top, 0.01f);
  }

  // Rows under the bar still take the tap: the bar is only a sign.
  const Vec2 onTheBar{1080 - indicator->inset - indicator->width / 2, 1350};  // row 10, the first in view
  Down(onTheBar);
  Frame();
  Up(onTheBar);
  Frame();
  EXPECT_EQ(clicked, std::vector<int>{10});

  // Aims at the middle of the fade. A few frames have already passed since the last move, so the
  // opacity is checked as a range and not as 0.5.
  Frame(static_cast<int>((ScrollIndicator::RestDelay + ScrollIndicator::FadeDuration / 2) / FrameSeconds));
  EXPECT_GT(indicator->Opacity(), 0);
  EXPECT_LT(indicator->Opacity(), 1) << "fading once the list has rested";
  // Covers the rest of the fade; the extra frame makes up for the cast rounding down.
  Frame(static_cast<int>(ScrollIndicator::FadeDuration / FrameSeconds) + 1);
  EXPECT_FALSE(bar->ActiveSelf()) << "gone when the list rests";

  // A list that fits its viewport has nowhere to scroll and shows no bar.
  for (int i = 5; i < RowCount; ++i) {
    scroll->content->Owner()->Find("row" + std::to_string(i))->SetActive(false);
  }
  Frame();
  Wheel({540, 900}, -3);
  Frame(2);
  EXPECT_FALSE(bar->ActiveSelf());
}
