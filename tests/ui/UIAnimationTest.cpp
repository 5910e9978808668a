/*
 * Checks property tweens on a single scene object by setting them up, calling Play and stepping
 * the scene in fixed frames, then comparing the property with values worked out by hand. Tweens
 * come either from factory functions, which reuse a live tween of the same type and remove it when
 * done, or from adding the component directly, which leaves it in place. Settings go in before
 * Play, which arms the tween; progress is made as frames run. The later tests cover looping,
 * removal at the end of a frame, lookup by id, missing targets and the text swap built from two
 * tweens.
 */
#include "ui/UIAnimation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "services/TestLog.h"

using namespace Tovrek;
using namespace Tovrek::Engine;
using Type = UIAnimation::Type;
using Style = UIAnimation::Style;
using LoopType = UIAnimation::LoopType;

namespace {

// Quarter-second frames keep every time exact in binary, so comparisons need no slack for
// accumulated rounding.
constexpr float Step = 0.25f;

class UIAnimationTest : public ::testing::Test {
protected:
  void SetUp() override {
    Time::Reset();
    // The name "target" reappears in the error messages that MissingTargetsLogAndStayIdle
    // compares.
    object = SceneObject::Create("target");
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      scene.RunFrame(Step);
    }
  }
  // Every tween component on the object, including those marked to go at the end of the frame.
  int TweenComponents() const {
    int count = 0;
    for (const auto& component : object->Components()) {
      // Looks at the components directly because GetAnimation returns one tween per type and so
      // cannot reveal a second one of the same type.
      count += dynamic_cast<UIAnimation*>(component.get()) != nullptr ? 1 : 0;
    }
    return count;
  }
  UINode& Node() const { return object->Node(); }

  TestLog log;
  Scene scene;
  SceneObject* object = nullptr;
};

// A curve that runs straight from (0, 0) to (1, 2): twice the linear value, so it passes 1.
EasingCurve Overshoot() { return EasingCurve({{0, 0, 2, 2}, {1, 2, 2, 2}}); }

}  // namespace

TEST_F(UIAnimationTest, StylesShapeTheValueAtGivenTimes) {
  struct Case {
    Style style;
    float atQuarter;
    float atHalf;
  };
  // With p as the elapsed fraction, ease-in is p cubed and ease-out is 1 - (1 - p) cubed. At p =
  // 0.25 that gives 1.5625 and 57.8125 of 100. The custom curve doubles p and so reaches 100
  // halfway.
  const Case cases[] = {
      {Style::Linear, 25, 50},
      {Style::EaseIn, 100 * 0.25f * 0.25f * 0.25f, 100 * 0.125f},
      {Style::EaseOut, 100 * (1 - 0.75f * 0.75f * 0.75f), 100 * (1 - 0.125f)},
      {Style::Custom, 50, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    Node().anchoredPosition = {0, 7};
    UIAnimation* tween = UIAnimation::PositionX(Node(), 0, 100, 1);
    tween->style = c.style;
    // Set for the other styles too, which must ignore it: a linear tween using the curve would
    // read 50 at the first check instead of 25.
    tween->animationCurve = Overshoot();
    tween->Play();
    Frames(1);
    EXPECT_FLOAT_EQ(Node().anchoredPosition.x, c.atQuarter);
    Frames(1);
    EXPECT_FLOAT_EQ(Node().anchoredPosition.x, c.atHalf);
    EXPECT_FLOAT_EQ(Node().anchoredPosition.y, 7) << "only x moves";
    // Completes the four frames of the pass. The tween has to be gone here, or the factory would
    // hand the same one to the next case.
    Frames(2);
    EXPECT_EQ(UIAnimation::GetAnimation(object, Type::PositionX), nullptr) << "finished and removed";
  }
}

TEST_F(UIAnimationTest, OvershootingCurvePassesScalarEndsButColourStopsAtItsEnd) {
  // The fade group and the image must exist before Play, since alpha and colour tweens refuse to
  // start without them.
  object->AddComponent<FadeGroup>()->alpha = 0;
  auto* image = object->AddComponent<Image>();
  image->color = Color::Black();
  const Type scalarTypes[] = {Type::PositionX, Type::PositionY, Type::ScaleX, Type::ScaleY,
                              Type::RotationZ, Type::Width,     Type::Height, Type::Alpha};
  std::vector<UIAnimation*> tweens;
  for (Type type : scalarTypes) {
    auto* tween = object->AddComponent<UIAnimation>();
    tween->type = type;
    tween->fromValue = 0;
    tween->toValue = 1;
    tweens.push_back(tween);
  }
  // The end is 0.5 and not 1 so that the limit is visible: unlimited, a curve value of 1.5 would
  // give 0.75, which is still a valid colour.
  UIAnimation* colour = UIAnimation::Color(*image, Color::Black(), Color{0.5f, 0.5f, 0.5f, 1}, 1);
  tweens.push_back(colour);
  for (UIAnimation* tween : tweens) {
    tween->duration = 1;
    tween->style = Style::Custom;
    tween->animationCurve = Overshoot();
    tween->Play();
  }
  Frames(3);  // p = 0.75, the curve gives 1.5
  const UINode& node = Node();
  EXPECT_FLOAT_EQ(node.anchoredPosition.x, 1.5f);
  EXPECT_FLOAT_EQ(node.anchoredPosition.y, 1.5f);
  EXPECT_FLOAT_EQ(node.localScale.x, 1.5f);
  EXPECT_FLOAT_EQ(node.localScale.y, 1.5f);
  EXPECT_FLOAT_EQ(node.rotationZ, 1.5f);
  EXPECT_FLOAT_EQ(node.sizeDelta.x, 1.5f);
  EXPECT_FLOAT_EQ(node.sizeDelta.y, 1.5f);
  EXPECT_FLOAT_EQ(object->GetComponent<FadeGroup>()->alpha, 1.5f);
  EXPECT_EQ(image->color, (Color{0.5f, 0.5f, 0.5f, 1})) << "a colour never passes its end";
}

TEST_F(UIAnimationTest, ZeroDurationAppliesTheEndValueAndFinishesOnTheFirstFrame) {
  Node().localScale = {1, 1};
  int finished = 0;
  // The short form takes no start value; the tween reads the current one, here 1, when it is
  // played.
  UIAnimation* tween = UIAnimation::ScaleX(Node(), 3, 0);
  tween->OnAnimationFinished().Add([&](SceneObject* target) {
    EXPECT_EQ(target, object);
    ++finished;
  });
  // Even with no duration, Play just arms the tween. The end value, the handlers and the removal
  // come with the next frame.
  tween->Play();
  EXPECT_TRUE(tween->IsPlaying());
  EXPECT_FLOAT_EQ(Node().localScale.x, 1) << "nothing is applied before the frame";
  Frames(1);
  EXPECT_FLOAT_EQ(Node().localScale.x, 3);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(UIAnimation::GetAnimation(object, Type::ScaleX), nullptr) << "removed at the end of the frame";
}

TEST_F(UIAnimationTest, StartDelayHoldsTheFirstFrameValueUntilThePassBegins) {
  Node().anchoredPosition = {40, 0};
  UIAnimation* tween = UIAnimation::PositionX(Node(), 0, 100, 1);
  tween->startDelay = 0.5f;
  tween->startOnFirstFrame = true;
  // With startOnFirstFrame set, Play writes the start value itself, replacing the 40, although the
  // delay has yet to run.
  tween->Play();
  EXPECT_FLOAT_EQ(Node().anchoredPosition.x, 0) << "the start value shows at once";
  EXPECT_FALSE(tween->IsPlaying());
  Frames(1);
  EXPECT_FLOAT_EQ(Node().anchoredPosition.x, 0);
  EXPECT_FALSE(tween->IsPlaying());
  Frames(1);  // the delay ends after this frame's updates
  EXPECT_TRUE(tween->IsPlaying());
  EXPECT_FLOAT_EQ(Node().anchoredPosition.x, 0);
  // The pass counts its time from zero after the delay, so this third frame is its first quarter:
  // 0.25 of 100 is 25.
  Frames(1);
  EXPECT_FLOAT_EQ(Node().anchoredPosition.x, 25);
}

TEST_F(UIAnimationTest, WithoutFirstFrameTheDelayLeavesThePropertyAlone) {
  Node().anchoredPosition = {40, 0};
  UIAnimation* tween = UIAnimation::PositionX(Node(), 0, 100, 1);
  tween->startDelay = 0.5f;
  tween->Play();
  // The delay is over after two frames, but the first value would be written in the third, so the
  // property still holds its own 40.
  Frames(2);
  EXPECT_FLOAT_EQ(Node().anchoredPosition.x, 40);
}

TEST_F(UIAnimationTest, StopDuringTheDelayOnlyPausesUntilTheDelayEnds) {
  UIAnimation* tween = UIAnimation::PositionY(Node(), 0, 100, 1);
  tween->startDelay = 0.5f;
  tween->Play();
  // Stop clears the playing state but does not cancel the pending delay. Callers cannot rely on it
  // to call off a delayed tween.
  tween->Stop();
  Frames(2);
  EXPECT_TRUE(tween->IsPlaying()) << "the delay still starts the pass";
  Frames(1);
  EXPECT_FLOAT_EQ(Node().anchoredPosition.y, 25) << "and it plays from the start";
}

TEST_F(UIAnimationTest, StopKeepsTheValueAndPlayStartsOver) {
  UIAnimation* tween = UIAnimation::PositionY(Node(), 0, 100, 1);
  tween->Play();
  Frames(2);
  tween->Stop();
  Frames(2);
  EXPECT_FLOAT_EQ(Node().anchoredPosition.y, 50);
  EXPECT_FLOAT_EQ(tween->elapsedTime, 0.5f);
  // Play resets the elapsed time. Resuming from 0.5 would give 75 after the next frame; starting
  // over gives 25.
  tween->Play();
  Frames(1);
  EXPECT_FLOAT_EQ(Node().anchoredPosition.y, 25);
}

TEST_F(UIAnimationTest, ReversePingPongsFromTheCurrentValueForEver) {
  Node().anchoredPosition = {10, 0};
  int finished = 0;
  // The start is read as 10 when Play is called, so the pass covers 40 units and is at 30 halfway.
  UIAnimation* tween = UIAnimation::PositionX(Node(), 50, 1);
  tween->loopType = LoopType::Reverse;
  tween->OnAnimationFinished().Add([&](SceneObject*) { ++finished; });
  tween->Play();
  Frames(2);
  EXPECT_FLOAT_EQ(Node().anchoredPosition.x, 30);
  Frames(2);
  EXPECT_FLOAT_EQ(Node().anchoredPosition.x, 50) << "first pass: from the value at Play to the end";
  // The value read at Play is now fixed as the start. Reading it again for the second pass would
  // give 50, the end value, and the tween would stand still.
  EXPECT_FALSE(tween->useCurrentFrom);
  Frames(1);
  EXPECT_FLOAT_EQ(Node().anchoredPosition.x, 40) << "second pass runs back";
  Frames(3);
  EXPECT_FLOAT_EQ(Node().anchoredPosition.x, 10);
  Frames(4);
  EXPECT_FLOAT_EQ(Node().anchoredPosition.x, 50);
  // Ten more passes, enough to show that a change of direction is not taken for an ending.
  Frames(40);
  EXPECT_TRUE(tween->IsPlaying());
  EXPECT_EQ(finished, 0) << "a looping tween never finishes";
  EXPECT_EQ(UIAnimation::GetAnimation(object, Type::PositionX), tween) << "nor is it removed";
}

TEST_F(UIAnimationTest, RepeatRestartsFromTheSameStart) {
  UIAnimation* tween = UIAnimation::Width(Node(), 0, 100, 1);
  tween->loopType = LoopType::Repeat;
  tween->Play();
  // The end value is shown for a full frame before the restart. The next frame then counts from 0,
  // giving 25, and does not build on 100.
  Frames(4);
  EXPECT_FLOAT_EQ(Node().sizeDelta.x, 100);
  Frames(1);
  EXPECT_FLOAT_EQ(Node().sizeDelta.x, 25);
  EXPECT_EQ(Node().sizeDelta.y, 100) << "the height is left as it was";
}

TEST_F(UIAnimationTest, FactoryReusesALiveTweenOfTheTypeKeepingSettingsAndHandlers) {
  int finished = 0;
  UIAnimation* first = UIAnimation::PositionX(Node(), 0, 100, 1);
  first->style = Style::EaseIn;
  first->startDelay = 0;
  first->id = "slide";
  first->OnAnimationFinished().Add([&](SceneObject*) { ++finished; });
  first->Play();
  // Half the pass with ease-in: 100 times 0.125, so x is 12.5 when the tween is retargeted below.
  Frames(2);

  UIAnimation* other = UIAnimation::PositionY(Node(), 10, 1);
  EXPECT_NE(other, first) << "another type gets its own tween";
  // Changes the end value and duration of the running tween and leaves the other settings as they
  // were. The start stays 0 until Play replaces it with the current 12.5.
  UIAnimation* again = UIAnimation::PositionX(Node(), 200, 0.5f);
  ASSERT_EQ(again, first);
  EXPECT_EQ(again->style, Style::EaseIn);
  EXPECT_EQ(again->id, "slide");
  EXPECT_TRUE(again->useCurrentFrom) << "the short form reads the start at Play";
  EXPECT_FLOAT_EQ(again->fromValue, 0) << "the short form leaves the start value alone";
  const float current = Node().anchoredPosition.x;
  again->Play();
  EXPECT_FLOAT_EQ(again->fromValue, current);
  // Half a second, the new duration. The first pass was cut short at its midpoint and did not
  // raise the finished event, hence a count of one.
  Frames(2);
  EXPECT_FLOAT_EQ(Node().anchoredPosition.x, 200);
  EXPECT_EQ(finished, 1) << "the earlier handler runs once, when the retargeted pass ends";
}

TEST_F(UIAnimationTest, HandlerAskingForTheSameTypeGetsAFreshComponent) {
  UIAnimation* first = UIAnimation::ScaleY(Node(), 0, 2, 0.5f);
  UIAnimation* second = nullptr;
  first->OnAnimationFinished().Add([&](SceneObject*) {
    EXPECT_TRUE(first->IsMarkedDestroyed()) << "marked before its handlers run";
    EXPECT_EQ(UIAnimation::GetAnimation(object, Type::ScaleY), first) << "still there during the handlers";
    // The factory has to pass over the marked tween although GetAnimation still returns it.
    // Reusing it would lose the new animation when the marked component is removed at the end of
    // the frame.
    second = UIAnimation::ScaleY(Node(), 2, 1, 0.5f);
    second->Play();
    EXPECT_EQ(TweenComponents(), 2) << "both exist until the end of the frame";
  });
  first->Play();
  // The half-second pass ends in the second frame, so the handler and the removal both happen
  // inside this call.
  Frames(2);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(TweenComponents(), 1);
  EXPECT_EQ(UIAnimation::GetAnimation(object, Type::ScaleY), second);
  Frames(2);
  EXPECT_FLOAT_EQ(Node().localScale.y, 1);
}

TEST_F(UIAnimationTest, FinishedTweensWithoutDestroyOnFinishStay) {
  // Added directly, not through a factory, so it keeps the default of staying on the object after
  // finishing.
  auto* tween = object->AddComponent<UIAnimation>();
  tween->type = Type::RotationZ;
  tween->toValue = 90;
  tween->duration = 0.5f;
  tween->Play();
  // One frame more than the pass needs, to show that the value holds and the tween is still there
  // afterwards.
  Frames(3);
  EXPECT_FLOAT_EQ(Node().rotationZ, 90);
  EXPECT_EQ(UIAnimation::GetAnimation(object, Type::RotationZ), tween);
  EXPECT_FALSE(tween->IsMarkedDestroyed());
}

TEST_F(UIAnimationTest, PlayOnStartAndTheIdOperations) {
  auto makeTween = [&](const std::string& id, Type type, bool playOnStart) {
    auto* tween = object->AddComponent<UIAnimation>();
    tween->id = id;
    tween->type = type;
    tween->toValue = 8;
    tween->duration = 1;
    tween->playOnStart = playOnStart;
    return tween;
  };
  UIAnimation* a = makeTween("pop", Type::ScaleX, false);
  UIAnimation* b = makeTween("pop", Type::ScaleY, false);
  UIAnimation* c = makeTween("Pop", Type::RotationZ, true);
  // playOnStart takes effect when the component starts, which happens in its first frame and not
  // when it is added.
  Frames(1);
  EXPECT_TRUE(c->IsPlaying()) << "played when it started";
  EXPECT_FALSE(a->IsPlaying());

  // The result follows the order in which the components were added.
  EXPECT_EQ(UIAnimation::GetAnimationsById(object, "pop"), (std::vector<UIAnimation*>{a, b}))
      << "ids match exactly, case included";
  EXPECT_TRUE(UIAnimation::GetAnimationsById(object, "none").empty());
  UIAnimation::PlayAllById(object, "pop");
  EXPECT_TRUE(a->IsPlaying());
  EXPECT_TRUE(b->IsPlaying());
  UIAnimation::StopAllById(object, "pop");
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_FALSE(b->IsPlaying());
  EXPECT_TRUE(c->IsPlaying());

  SceneObject* child = SceneObject::Create("child", object);
  // A second ScaleX tween, this time on the child. The lookup on the parent must still return a,
  // and destroying the parent's tweens must leave this one in place.
  UIAnimation::ScaleX(child->Node(), 2, 1);
  EXPECT_EQ(UIAnimation::GetAnimation(object, Type::ScaleX), a) << "children are not looked at";

  // Stops the tweens at once but only marks them for removal, so until the next frame ends a
  // lookup can return a tween that is on its way out.
  UIAnimation::DestroyAllAnimations(object);
  EXPECT_TRUE(a->IsMarkedDestroyed());
  EXPECT_TRUE(c->IsMarkedDestroyed());
  EXPECT_FALSE(c->IsPlaying());
  EXPECT_EQ(UIAnimation::GetAnimation(object, Type::RotationZ), c) << "marked tweens are found until the frame ends";
  Frames(1);
  EXPECT_EQ(TweenComponents(), 0);
  EXPECT_EQ(UIAnimation::GetAnimation(object, Type::RotationZ), nullptr);
  EXPECT_NE(UIAnimation::GetAnimation(child, Type::ScaleX), nullptr);
}

TEST_F(UIAnimationTest, MissingTargetsLogAndStayIdle) {
  struct Case {
    Type type;
    const char* message;
  };
  const Case cases[] = {
      {Type::Color, "[UIAnimation] Cannot play Color animation on scene object target: There is no graphic component."},
      {Type::Alpha,
       "[UIAnimation] Cannot play Alpha animation on scene object target: There is no fade group component."},
  };
  for (const Case& c : cases) {
    auto* tween = object->AddComponent<UIAnimation>();
    tween->type = c.type;
    // With no duration, a tween that had been armed would finish in the very next frame, so a
    // finished count of 0 shows that Play really refused.
    tween->duration = 0;
    int finished = 0;
    tween->OnAnimationFinished().Add([&](SceneObject*) { ++finished; });
    tween->Play();
    EXPECT_FALSE(tween->IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Error, c.message), 1) << c.message;
    Frames(1);
    EXPECT_EQ(finished, 0);
  }
  auto* outOfRange = object->AddComponent<UIAnimation>();
  // Outside the enum. Play has no target to check for it, so the error count stays at the two from
  // the loop above.
  outOfRange->type = static_cast<Type>(42);
  outOfRange->Play();
  Frames(1);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 2) << "an unknown type passes the check and animates nothing";
}

TEST_F(UIAnimationTest, SwapTextFadesOutSwapsAndEndsOpaque) {
  auto* label = object->AddComponent<TextLabel>();
  label->text = "LEVEL 1";
  label->color = Color{0.2f, 0.4f, 0.6f, 0.3f};
  // The duration covers both halves: half a second to fade out and half a second to fade in, two
  // frames each.
  UIAnimation::SwapText(*label, "LEVEL 2", 1);
  EXPECT_FLOAT_EQ(label->color.a, 0.3f) << "nothing changes before the first frame";
  Frames(1);
  // One of the two fade-out frames, so p = 0.5 and ease-out gives 0.875, leaving an alpha of
  // 0.125. Starting from the label's own 0.3 would give 0.0375.
  EXPECT_FLOAT_EQ(label->color.a, 1 - (1 - std::pow(0.5f, 3.0f))) << "fading out from full alpha, eased out";
  EXPECT_EQ(label->text, "LEVEL 1");
  Frames(1);
  EXPECT_FLOAT_EQ(label->color.a, 0);
  // The text changes in the frame where alpha reaches 0, so the swap itself is not seen.
  EXPECT_EQ(label->text, "LEVEL 2");
  Frames(2);
  // The fade-in ends at full alpha, not at the 0.3 the label had before, and red, green and blue
  // are kept.
  EXPECT_EQ(label->color, (Color{0.2f, 0.4f, 0.6f, 1}));
  Frames(1);
  EXPECT_EQ(TweenComponents(), 0) << "both halves remove themselves";
}
