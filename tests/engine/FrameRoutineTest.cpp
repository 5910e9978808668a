/*
 * Steps coroutine routines through the scene frame by frame and checks when they resume and when
 * they end. Each test starts a routine on the fixture's host and calls RunFrame, then reads
 * progress from the log that Parent and Child write around their waits, or from the scene's count
 * of running routines. Game time is static, so SetUp resets it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/Time.h"

using namespace Tovrek::Engine;

namespace {

class Host : public ComponentOf<Host> {};

class FrameRoutineTest : public ::testing::Test {
protected:
  void SetUp() override {
    Time::Reset();
    host = SceneObject::Create("host")->AddComponent<Host>();
  }
  Scene scene;
  Host* host = nullptr;
  std::vector<std::string> log;
};

FrameRoutine Child(std::vector<std::string>& log) {
  log.push_back("child begins");
  co_await NextFrame{};
  log.push_back("child ends");
}

FrameRoutine Parent(std::vector<std::string>& log) {
  log.push_back("parent begins");
  co_await Child(log);
  log.push_back("parent after child");
  co_await WaitForSeconds{0.5f};
  log.push_back("parent after wait");
  co_await EndOfFrame{};
  log.push_back("parent at end of frame");
}

FrameRoutine Throws() {
  // Waiting first moves the throw out of StartRoutine and into the frame that resumes the routine.
  co_await NextFrame{};
  throw std::runtime_error("routine failed");
}

}  // namespace

TEST_F(FrameRoutineTest, WaitsForFramesSecondsAndNestedRoutines) {
  host->StartRoutine(Parent(log));
  EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins"})) << "runs at once to its first wait";
  scene.RunFrame(0.1f);
  EXPECT_EQ(log.back(), "parent after child");
  for (int i = 0; i < 4; ++i) {
    scene.RunFrame(0.1f);  // game time 0.5 is not reached before the fifth 0.1 s frame
  }
  EXPECT_EQ(log.back(), "parent after child");
  // The wait began in the first frame, so the four frames above gave it 0.4 s and this one brings
  // it to 0.55 s.
  scene.RunFrame(0.15f);
  EXPECT_EQ(log.back(), "parent at end of frame") << "the end-of-frame wait resumes in the same frame";
  EXPECT_EQ(scene.RunningRoutineCount(), 0u);
}

TEST_F(FrameRoutineTest, RoutinesEndWithTheirOwnerOrItsObject) {
  host->StartRoutine(Parent(log));
  host->Owner()->SetActive(false);
  EXPECT_EQ(scene.RunningRoutineCount(), 0u);
  host->Owner()->SetActive(true);
  host->StartRoutine(Parent(log));
  // One, not two: reactivating the object did not revive the routine that its deactivation ended.
  EXPECT_EQ(scene.RunningRoutineCount(), 1u);
  SceneObject::Destroy(host->Owner());
  scene.RunFrame(0.016f);
  EXPECT_EQ(scene.RunningRoutineCount(), 0u);
}

TEST_F(FrameRoutineTest, TimeScaleStretchesGameTimeWaits) {
  Time::SetTimeScale(0.5f);
  host->StartRoutine(Parent(log));
  scene.RunFrame(0.1f);  // child done
  scene.RunFrame(0.9f);  // 0.45 game seconds: not yet
  EXPECT_EQ(log.back(), "parent after child");
  // At half speed this adds 0.1, which makes 0.55 game seconds since the child ended.
  scene.RunFrame(0.2f);
  EXPECT_EQ(log.back(), "parent at end of frame");
}

TEST_F(FrameRoutineTest, ExceptionsAreNotSwallowed) {
  host->StartRoutine(Throws());
  EXPECT_THROW(scene.RunFrame(0.016f), std::runtime_error);
  EXPECT_EQ(scene.RunningRoutineCount(), 0u);
}
