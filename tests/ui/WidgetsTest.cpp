/*
 * Drives the UI components through a real scene in fixed quarter-second frames and checks the node
 * positions, widths, angles, colours and callbacks they leave behind. The base fixture resets the
 * clock and the screen and creates a canvas, the tests hang their objects below it, and Frames()
 * moves time on. Because a step is a binary fraction, times add up exactly, so an animation can be
 * checked frame by frame. The second fixture extends the first with a fully wired switch and a
 * list of the notifications it sent. Several tests depend on whether a frame has run between a
 * call and its check, so frames must not be added or merged lightly.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Canvas.h"
#include "engine/Device.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/TextLabel.h"
#include "services/TestLog.h"
#include "ui/ClickableListItem.h"
#include "ui/ProgressBar.h"
#include "ui/ProgressRing.h"
#include "ui/ToggleSlider.h"
#include "ui/UIAnimation.h"
#include "ui/UIAnimationBehaviour.h"

using namespace Tovrek;
using namespace Tovrek::Engine;

namespace {

// A quarter is exact in a float, so four steps make precisely one second and an animation ends on
// the expected frame.
constexpr float Step = 0.25f;

class WidgetsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The clock and the screen are static state shared between tests, so they are put back before
    // any object is made.
    Time::Reset();
    Device::SetScreen({1080, 1920}, 160);
    canvas = SceneObject::Create("canvas");
    canvas->AddComponent<Canvas>();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      scene.RunFrame(Step);
    }
  }
  // A node of the given size whose centre sits at `centre` in canvas units.
  SceneObject* Box(const std::string& name, SceneObject* parent, Vec2 centre, Vec2 size) {
    SceneObject* object = SceneObject::Create(name, parent);
    object->Node().SetAnchors({0, 0}, {0, 0});
    object->Node().anchoredPosition = centre;
    object->Node().sizeDelta = size;
    return object;
  }

  // The declaration order matters: the log is built before the scene and destroyed after it, so it
  // outlives the objects that the scene runs. Both exist by the time SetUp() creates the canvas.
  TestLog log;
  Scene scene;
  SceneObject* canvas = nullptr;
};

}  // namespace

// The second CG() must hand back the group that the first one added, and the component count shows
// that no duplicate was left on the object.
TEST_F(WidgetsTest, CGAddsOneFadeGroupAndKeepsIt) {
  SceneObject* object = SceneObject::Create("panel", canvas);
  auto* behaviour = object->AddComponent<UIAnimationBehaviour>();
  FadeGroup* group = behaviour->CG();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(behaviour->CG(), group);
  EXPECT_EQ(object->GetComponents<FadeGroup>().size(), 1u);
  EXPECT_EQ(behaviour->RectT(), &object->Node());
}

TEST_F(WidgetsTest, ShakeGoesLeftRightLeftAndBack) {
  SceneObject* object = SceneObject::Create("panel", canvas);
  auto* behaviour = object->AddComponent<UIAnimationBehaviour>();
  // Three swings of 10 units at one step each give -10, 10, -10. The fourth frame returns to the
  // start and the fifth shows that it stays there with no routine left running.
  behaviour->Shake(0, 3, 10, Step);
  std::vector<float> xs;
  for (int i = 0; i < 5; ++i) {
    Frames(1);
    xs.push_back(object->Node().anchoredPosition.x);
  }
  EXPECT_EQ(xs, (std::vector<float>{-10, 10, -10, 0, 0}));
  EXPECT_EQ(scene.RunningRoutineCount(), 0u);
}

TEST_F(WidgetsTest, PulseGrowsAndShrinksAndARestartStopsTheOldRoutine) {
  SceneObject* object = SceneObject::Create("icon", canvas);
  auto* behaviour = object->AddComponent<UIAnimationBehaviour>();
  // A pulse takes two steps here, so the first frame shows the full size and the second the normal
  // one. This call asks for two pulses and is cut off after its first frame.
  behaviour->Pulse({1, 1}, 2, 1.5f, 2 * Step);
  Frames(1);
  EXPECT_FLOAT_EQ(object->Node().localScale.x, 1.5f);
  EXPECT_FLOAT_EQ(object->Node().localScale.y, 1.5f);
  behaviour->Pulse({1, 1}, 1, 2, 2 * Step);
  EXPECT_EQ(scene.RunningRoutineCount(), 1u) << "the earlier pulse stopped";
  Frames(1);
  EXPECT_FLOAT_EQ(object->Node().localScale.x, 2);
  Frames(1);
  EXPECT_FLOAT_EQ(object->Node().localScale.x, 1);
  // The cut-off call would have had three more frames to run, so these three would show its scale
  // of 1.5 if it were still alive.
  Frames(3);
  EXPECT_FLOAT_EQ(object->Node().localScale.x, 1);
  EXPECT_EQ(scene.RunningRoutineCount(), 0u);

  behaviour->Pulse({1, 1}, 0, 2, 1);
  Frames(1);
  EXPECT_FLOAT_EQ(object->Node().localScale.x, 1) << "no pulses, no change";
}

TEST_F(WidgetsTest, TwistSwingsBothWaysAndReturnsToZero) {
  SceneObject* object = SceneObject::Create("icon", canvas);
  auto* behaviour = object->AddComponent<UIAnimationBehaviour>();
  struct Case {
    int amount;
    std::vector<float> angles;
  };
  // An amount of n gives n + 1 swings before the return: 2 gives -15, 15, -15 and then 0, while 0
  // still swings once. Both cases use the same component, so the first must have come to rest at
  // zero before the second starts.
  const Case cases[] = {{2, {-15, 15, -15, 0}}, {0, {-15, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    behaviour->Twist(c.amount, 15, Step);
    std::vector<float> angles;
    for (std::size_t i = 0; i < c.angles.size(); ++i) {
      Frames(1);
      angles.push_back(object->Node().rotationZ);
    }
    EXPECT_EQ(angles, c.angles);
  }
}

TEST_F(WidgetsTest, ProgressBarWidthsApplyAtTheEndOfTheFrame) {
  SceneObject* track = Box("track", canvas, {500, 500}, {600, 40});
  SceneObject* fill = Box("fill", track, {0, 0}, {0, 40});
  auto* bar = track->AddComponent<ProgressBar>();
  bar->barFillArea = &track->Node();
  bar->bar = &fill->Node();
  struct Case {
    float progress;
    float width;
  };
  // The width is 60 + 540 * progress on this track of 600: 0.5 gives 330 and 1 fills it. Progress
  // above 1 is not clamped, so 1.5 gives 60 + 810 = 870, wider than the track.
  const Case cases[] = {{0, 60}, {0.5f, 330}, {1, 600}, {1.5f, 870}};
  for (const Case& c : cases) {
    // No case yields -1, so finding it again after SetProgress() proves that nothing was written
    // before the frame ran.
    fill->Node().sizeDelta.x = -1;
    bar->SetProgress(c.progress);
    EXPECT_FLOAT_EQ(fill->Node().sizeDelta.x, -1) << "waits for the end of the frame";
    Frames(1);
    EXPECT_FLOAT_EQ(fill->Node().sizeDelta.x, c.width) << c.progress;
    EXPECT_FLOAT_EQ(fill->Node().sizeDelta.y, 40);
  }
}

TEST_F(WidgetsTest, InactiveProgressBarAppliesItsLastValueOnceActive) {
  SceneObject* track = Box("track", canvas, {500, 500}, {600, 40});
  SceneObject* fill = Box("fill", track, {0, 0}, {0, 40});
  auto* bar = track->AddComponent<ProgressBar>();
  bar->barFillArea = &track->Node();
  bar->bar = &fill->Node();
  // Both values are set while the object is inactive. The frames that follow must leave the width
  // at 0, and the first active frame must apply the later value, 1, and not 0.25.
  track->SetActive(false);
  bar->SetProgress(0.25f);
  bar->SetProgress(1);
  Frames(2);
  EXPECT_FLOAT_EQ(fill->Node().sizeDelta.x, 0);
  track->SetActive(true);
  Frames(1);
  EXPECT_FLOAT_EQ(fill->Node().sizeDelta.x, 600);
}

TEST_F(WidgetsTest, AnimatedProgressHoldsTheStartWidthThroughTheDelay) {
  SceneObject* track = Box("track", canvas, {500, 500}, {600, 40});
  SceneObject* fill = Box("fill", track, {0, 0}, {0, 40});
  auto* bar = track->AddComponent<ProgressBar>();
  bar->barFillArea = &track->Node();
  bar->bar = &fill->Node();
  // A long tween towards 999 is already running on the same width. The new animation must replace
  // it, or the two would fight over the node and the held width of 60 would drift.
  UIAnimation* old = UIAnimation::Width(fill->Node(), 999, 10);
  old->style = UIAnimation::Style::EaseIn;
  old->Play();
  // Runs from 0 to 1 over one second after half a second of delay. The start width is written by
  // the call itself, then two frames pass in the delay, two reach the halfway width of 330 and two
  // more reach 600.
  bar->SetProgressAnimated(0, 1, 1, 0.5f);
  EXPECT_FLOAT_EQ(fill->Node().sizeDelta.x, 60);
  Frames(2);
  EXPECT_FLOAT_EQ(fill->Node().sizeDelta.x, 60);
  Frames(2);
  EXPECT_FLOAT_EQ(fill->Node().sizeDelta.x, 60 + 540 * 0.5f) << "linear: the old tween's style is gone with it";
  Frames(2);
  EXPECT_FLOAT_EQ(fill->Node().sizeDelta.x, 600);
}

TEST_F(WidgetsTest, ProgressRingTurnsEachHalfOverItsHalfOfTheProgress) {
  SceneObject* ring = SceneObject::Create("ring", canvas);
  SceneObject* first = SceneObject::Create("first", ring);
  SceneObject* second = SceneObject::Create("second", ring);
  ProgressRing* progress = nullptr;
  {
    // The halves are assigned while the build scope is open, and the angles are checked after it
    // closes, when the ring has already put itself in the empty position.
    Scene::Build build;
    progress = ring->AddComponent<ProgressRing>();
    progress->firstHalf = &first->Node();
    progress->secondHalf = &second->Node();
  }
  EXPECT_FLOAT_EQ(first->Node().rotationZ, 180) << "created empty";
  EXPECT_FLOAT_EQ(second->Node().rotationZ, 180);
  struct Case {
    float progress, first, second;
  };
  // A half stands at 180 degrees when empty and at 0 when full. Progress 0.25 is half of the first
  // half, so it turns to 90. At 0.75 the first is done and the second is at 90. Values outside 0
  // to 1 are clamped, as 2 and -1 show.
  const Case cases[] = {{0.25f, 90, 180}, {0.5f, 0, 180}, {0.75f, 0, 90}, {1, 0, 0}, {2, 0, 0}, {-1, 180, 180}};
  for (const Case& c : cases) {
    progress->SetProgress(c.progress);
    EXPECT_FLOAT_EQ(first->Node().rotationZ, c.first) << c.progress;
    EXPECT_FLOAT_EQ(second->Node().rotationZ, c.second) << c.progress;
  }
}

namespace {

class ToggleSliderTest : public WidgetsTest {
protected:
  void SetUp() override {
    // The base set-up must come first, since the track is created under the canvas it makes.
    WidgetsTest::SetUp();
    track = Box("switch", canvas, {500, 500}, {200, 80});
    knob = Box("knob", track, {0, 0}, {80, 80});
    // With its anchors in the middle of the track, the knob's x is an offset from the track's
    // centre. The track is 200 wide, so x runs from -100 (off) to 100 (on).
    knob->Node().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    onLabel = SceneObject::Create("on", track)->AddComponent<TextLabel>();
    offLabel = SceneObject::Create("off", track)->AddComponent<TextLabel>();
    knobImage = knob->AddComponent<Image>();
    // The scope stays open to the end of SetUp(), so the switch has its references, colours and
    // default before the build closes.
    Scene::Build build;
    slider = track->AddComponent<ToggleSlider>();
    slider->handle = &knob->Node();
    slider->handleSlideArea = &track->Node();
    slider->handleColorGraphic = knobImage;
    slider->handleOnColor = Color{0, 1, 0, 1};
    slider->handleOffColor = Color{1, 0, 0, 1};
    slider->onText = onLabel;
    slider->offText = offLabel;
    slider->defaultIsOn = false;
    // Registered before the first frame, so the notification sent at the start is recorded too.
    // Tests that don't care about it clear the list after that frame.
    slider->OnValueChanged().Add([this](bool on) { changes.push_back(on); });
  }
  // A pointer event at a point given in canvas units (the screen is the reference size).
  static PointerEventData At(float x) {
    PointerEventData data;
    data.position = {x, 500};
    return data;
  }

  SceneObject* track = nullptr;
  SceneObject* knob = nullptr;
  Image* knobImage = nullptr;
  TextLabel* onLabel = nullptr;
  TextLabel* offLabel = nullptr;
  ToggleSlider* slider = nullptr;
  std::vector<bool> changes;
};

}  // namespace

TEST_F(ToggleSliderTest, StartsInItsDefaultStateAndNotifiesEverySetToggle) {
  Frames(1);
  EXPECT_FALSE(slider->IsOn());
  EXPECT_EQ(changes, std::vector<bool>{false}) << "the start notifies too";
  EXPECT_FLOAT_EQ(knob->Node().anchoredPosition.x, -100);
  EXPECT_EQ(knobImage->color, (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(onLabel->color.a, 0);
  EXPECT_FLOAT_EQ(offLabel->color.a, 1);

  slider->SetToggle(false, true);
  EXPECT_EQ(changes, (std::vector<bool>{false, false})) << "the same value still notifies";
  slider->SetToggle(true, true);  // no slide time: snaps
  EXPECT_FLOAT_EQ(knob->Node().anchoredPosition.x, 100);
  EXPECT_EQ(knobImage->color, (Color{0, 1, 0, 1}));
  EXPECT_FLOAT_EQ(onLabel->color.a, 1);
  EXPECT_FLOAT_EQ(offLabel->color.a, 0);

  // Writes the state alone: the list keeps its three entries and the knob stays at the on end
  // although the switch now says off.
  slider->SetIsOn(false);
  EXPECT_EQ(changes.size(), 3u) << "writing IsOn notifies nobody";
  EXPECT_FLOAT_EQ(knob->Node().anchoredPosition.x, 100);
}

TEST_F(ToggleSliderTest, AnimatedToggleSlidesTheKnobAndTheColoursFollowIt) {
  // The value is a duration: four steps, one second, for the whole slide.
  slider->handleAnimSpeed = 4 * Step;
  Frames(1);
  slider->Toggle();
  EXPECT_TRUE(slider->IsOn());
  EXPECT_TRUE(slider->IsHandleAnimating());
  Frames(1);
  // Cubic ease-out after a quarter of the slide: 1 - 0.75^3 = 0.578125, which puts the knob at
  // -100 + 200 * 0.578125 = 15.625.
  const float eased = 1 - 0.75f * 0.75f * 0.75f;
  EXPECT_FLOAT_EQ(knob->Node().anchoredPosition.x, -100 + 200 * eased) << "eased out";
  const float knobX = knob->Node().anchoredPosition.x;
  Frames(1);
  // The switch updates before the knob's tween in a frame, so the labels show the knob's
  // position of the frame before.
  EXPECT_FLOAT_EQ(onLabel->color.a, (knobX + 100) / 200) << "the labels follow the knob";
  EXPECT_FLOAT_EQ(offLabel->color.a, 1 - (knobX + 100) / 200);
  // The slide's fourth and last frame. Labels lagging by a frame would stand at about 0.98 here,
  // so the exact 1 shows that the end of the slide applies the final colours itself.
  Frames(2);
  EXPECT_FALSE(slider->IsHandleAnimating());
  EXPECT_FLOAT_EQ(knob->Node().anchoredPosition.x, 100);
  EXPECT_FLOAT_EQ(onLabel->color.a, 1);
  EXPECT_EQ(knobImage->color, (Color{0, 1, 0, 1}));
}

TEST_F(ToggleSliderTest, PointerSidesDecideTheState) {
  Frames(1);
  changes.clear();
  // 80 units right of the centre, while the switch is off. In this mode the press itself flips the
  // state, and the drag back to the middle flips it again.
  PointerEventData right = At(580);
  slider->OnPointerDown(right);
  EXPECT_TRUE(slider->IsOn()) << "touching the other half switches at once";
  EXPECT_TRUE(slider->IsHandleMoving());
  PointerEventData middle = At(500);
  slider->OnDrag(middle);
  EXPECT_FALSE(slider->IsOn()) << "the exact middle counts as off";
  slider->OnPointerUp(middle);
  EXPECT_FALSE(slider->IsHandleMoving());
  EXPECT_EQ(changes, (std::vector<bool>{true, false})) << "a release on the current side changes nothing";
}

TEST_F(ToggleSliderTest, FollowingKnobDecidesOnRelease) {
  // In this mode the knob goes where the pointer is, and the state is settled by the side on which
  // the pointer is released.
  slider->handleFollowsMouse = true;
  Frames(1);
  changes.clear();
  PointerEventData down = At(480);
  slider->OnPointerDown(down);
  // 400 units right of the centre, far beyond the track's end at 600, so the knob stops at 100.
  // The state and the notifications must not move during the drag.
  PointerEventData far = At(900);
  slider->OnDrag(far);
  EXPECT_FLOAT_EQ(knob->Node().anchoredPosition.x, 100) << "clamped to the track";
  EXPECT_FALSE(slider->IsOn());
  EXPECT_TRUE(changes.empty());
  // The label colours are refreshed by a frame and not by the drag. The switch is still off, so
  // the alpha of 1 can come from the knob's position alone.
  Frames(1);
  EXPECT_FLOAT_EQ(onLabel->color.a, 1) << "colours follow a held knob";
  PointerEventData release = At(560);
  slider->OnPointerUp(release);
  EXPECT_TRUE(slider->IsOn());
  EXPECT_EQ(changes, std::vector<bool>{true});
}

TEST_F(WidgetsTest, ClickableListItemReportsItsRowOrSaysWhatIsMissing) {
  // This row has no button and must log one error. The count of exactly 1 also proves that the
  // complete row below logs none.
  SceneObject* bare = SceneObject::Create("bare_row", canvas);
  bare->AddComponent<ClickableListItem>();
  SceneObject* row = SceneObject::Create("row_7", canvas);
  auto* button = row->AddComponent<Button>();
  auto* item = row->AddComponent<ClickableListItem>();
  Frames(1);
  EXPECT_EQ(log.Count(LogLevel::Error, "[ClickableListItem] There is no button component on this scene object."), 1);
  EXPECT_EQ(item->UIButton(), button);

  // No handler is set yet, so the click ends in a warning that names the row's object. That it
  // arrives at all shows the item subscribed to its button during the frame.
  button->onClick.Invoke();
  EXPECT_EQ(log.Count(LogLevel::Warning, "[ClickableListItem] OnListItemClicked has not been set on object row_7"), 1);

  int clickedIndex = -1;
  std::string clickedData;
  item->SetIndex(7);
  // The explicit std::string matters: the handler's any_cast names that type and would throw if
  // the any held a const char*.
  item->SetData(std::string("level_7"));
  item->OnListItemClicked() = [&](int index, const std::any& data) {
    clickedIndex = index;
    clickedData = std::any_cast<std::string>(data);
  };
  button->onClick.Invoke();
  EXPECT_EQ(clickedIndex, 7);
  EXPECT_EQ(clickedData, "level_7");
}
