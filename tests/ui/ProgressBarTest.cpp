/*
 * Checks that a progress bar ends up at the value last given to it, set directly or by an
 * animation, and that an empty bar draws no fill. The fixture puts a fill inside a track, hands
 * both to the bar and steps the scene by tenths of a second. Tests interrupt an animation or let
 * it run out, then read the fill's width and whether its image is enabled.
 */
#include <gtest/gtest.h>

#include "engine/Canvas.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/UINode.h"
#include "engine/ui/Image.h"
#include "services/TestLog.h"
#include "ui/ProgressBar.h"

using namespace Tovrek;
using namespace Tovrek::Engine;

namespace {

constexpr float Step = 0.1f;
constexpr float TrackWidth = 500;
constexpr float MinSize = 40;

// A track 500 wide with a fill whose smallest width is a 40-unit dot.
class ProgressBarTest : public ::testing::Test {
protected:
  void SetUp() override {
    Time::Reset();
    SceneObject* canvas = SceneObject::Create("canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* track = SceneObject::Create("track", canvas);
    track->Node().sizeDelta = {TrackWidth, MinSize};
    SceneObject* fillObject = SceneObject::Create("fill", track);
    fillObject->Node().sizeDelta = {MinSize, MinSize};
    fillImage = fillObject->AddComponent<Image>();
    bar = track->AddComponent<ProgressBar>();
    bar->barFillArea = &track->Node();
    bar->bar = &fillObject->Node();
    bar->minSize = MinSize;
    Frames(1);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      scene.RunFrame(Step);
    }
  }
  float Width() const { return bar->bar->sizeDelta.x; }
  // Progress is spread over the 460 units between the dot and the full track: 0.2 gives 40 + 92 =
  // 132, and 1 gives 500.
  static float WidthAt(float progress) { return MinSize + (TrackWidth - MinSize) * progress; }

  TestLog log;
  Scene scene;
  ProgressBar* bar = nullptr;
  Image* fillImage = nullptr;
};

}  // namespace

TEST_F(ProgressBarTest, AValueSetWhileAnAnimationRunsIsTheOneShown) {
  const struct {
    const char* name;
    float seconds;  // into the animation (0.5 s of delay, then 1 s of growth) when the value is set
  } cases[] = {{"during the delay", 0.2f}, {"while it grows", 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bar->SetProgressAnimated(0.8f, 1.0f, 1.0f, 0.5f);
    Frames(static_cast<int>(c.seconds / Step));
    bar->SetProgress(0.2f);
    // Three seconds outlast the 1.5 of delay and growth, so an animation left running would end at
    // 500 instead of 132.
    Frames(30);
    EXPECT_NEAR(Width(), WidthAt(0.2f), 0.01f) << "the animation went on after the value was set";
  }
}

TEST_F(ProgressBarTest, AValueSetWhileTheBarIsHiddenStopsTheAnimationToo) {
  bar->SetProgressAnimated(0.0f, 1.0f, 1.0f, 0.0f);
  Frames(3);
  bar->Owner()->SetActive(false);
  // The value arrives while the object is inactive. An animation that picked up again on
  // activation would end at 500 instead of 224.
  bar->SetProgress(0.4f);
  bar->Owner()->SetActive(true);
  Frames(30);
  EXPECT_NEAR(Width(), WidthAt(0.4f), 0.01f);
}

TEST_F(ProgressBarTest, AnEmptyBarDrawsNoFill) {
  const struct {
    float progress;
    // The formula in WidthAt still gives the 40-unit dot at zero, so emptiness is read from the
    // image being off and not from the width.
    bool shown;
  } cases[] = {{0, false}, {-0.1f, false}, {0.01f, true}, {0.5f, true}, {1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.progress);
    bar->SetProgress(c.progress);
    Frames(1);
    EXPECT_EQ(fillImage->Enabled(), c.shown);
    EXPECT_EQ(bar->IsFillShown(), c.shown);
  }
}

TEST_F(ProgressBarTest, AnAnimationFromEmptyShowsTheFillOnceItGrowsAndAnAnimationToEmptyHidesIt) {
  bar->SetProgressAnimated(0.0f, 0.5f, 1.0f, 0.5f);
  Frames(1);
  EXPECT_FALSE(fillImage->Enabled()) << "empty through the delay";
  // Now 0.9 s in: 0.5 s of delay and 0.4 s of growth.
  Frames(8);
  EXPECT_TRUE(fillImage->Enabled()) << "growing";
  Frames(10);
  EXPECT_TRUE(fillImage->Enabled());
  EXPECT_NEAR(Width(), WidthAt(0.5f), 0.01f);

  bar->SetProgressAnimated(0.5f, 0.0f, 1.0f, 0.0f);
  Frames(5);
  EXPECT_TRUE(fillImage->Enabled()) << "shrinking";
  Frames(10);
  EXPECT_FALSE(fillImage->Enabled()) << "empty at the end";
}
