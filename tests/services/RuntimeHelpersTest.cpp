/*
 * Exercises the helpers that tie plain C++ code to the scene's frame loop: singletons, the
 * on-screen logger, the main-thread queue, workers and frame routines. Most steps follow one
 * pattern: start something, run frames by hand, then look at what was recorded. Work from other
 * threads reaches the test's own data through callbacks that run inside a frame, so most of that
 * data needs no lock. Tests that wait for a thread keep running frames until a deadline, so a lost
 * callback ends in a failed check and not in an endless loop.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <stdexcept>
#include <thread>

#include "TestLog.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "services/FrameRoutineStarter.h"
#include "services/InvokeOnMainThread.h"
#include "services/Logger.h"
#include "services/SingletonComponent.h"
#include "services/Worker.h"
#include "services/WorkerBehaviour.h"

using namespace Tovrek;
using Engine::LogLevel;
using Engine::SceneObject;

namespace {

// The smallest singleton that can show whether its Awake has run.
class TestManager : public Engine::ComponentOf<TestManager, SingletonComponent<TestManager>> {
public:
  bool awoken = false;
  void Awake() override {
    // The override replaces the base version, so it must call it explicitly or the singleton's own
    // start-up would be skipped.
    SingletonComponent<TestManager>::Awake();
    awoken = true;
  }
};

class RuntimeHelpersTest : public ::testing::Test {
protected:
  void SetUp() override { Engine::Time::Reset(); }
  void Frame() { scene.RunFrame(0.016f); }
  TestLog log;
  Engine::Scene scene;
};

}  // namespace

TEST_F(RuntimeHelpersTest, SingletonIsFoundInTheSceneBeforeItsAwake) {
  TestManager* manager = nullptr;
  {
    // Delays Awake until the closing brace, which is why awoken is false inside the block and true
    // right after it.
    Engine::Scene::Build build;
    manager = SceneObject::Create("manager")->AddComponent<TestManager>();
    EXPECT_FALSE(manager->awoken);
    // The manager has not woken and so has not announced itself; Instance has to find it by
    // searching the scene.
    EXPECT_EQ(TestManager::Instance(), manager);
  }
  EXPECT_TRUE(manager->awoken);
  EXPECT_EQ(TestManager::Instance(), manager);
  EXPECT_FALSE(log.Has(LogLevel::Warning, "[SingletonComponent]")) << "finding itself is not a second instance";
}

TEST_F(RuntimeHelpersTest, MissingSingletonWarnsWithTheFullClassName) {
  EXPECT_EQ(TestManager::Instance(), nullptr);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[SingletonComponent] Returning null instance for component of type "));
  // Checks the end of the printed name together with the full stop that closes the message.
  EXPECT_TRUE(log.Has(LogLevel::Warning, "TestManager."));
}

TEST_F(RuntimeHelpersTest, SecondSingletonWarnsAndLeavesTheFirst) {
  auto* first = SceneObject::Create("first")->AddComponent<TestManager>();
  auto* second = SceneObject::Create("second")->AddComponent<TestManager>();
  EXPECT_TRUE(second->awoken);
  EXPECT_EQ(TestManager::Instance(), first);
  // Exactly one warning: the first manager wakes without one, and the second finds the place
  // taken.
  EXPECT_EQ(log.Count(LogLevel::Warning, "[SingletonComponent] Instance already set for type "), 1);
  EXPECT_FALSE(second->Owner()->IsDestroyed()) << "the second object stays";
}

TEST_F(RuntimeHelpersTest, ExistsIsFalseOnceTheManagerIsDestroyed) {
  auto* manager = SceneObject::Create("manager")->AddComponent<TestManager>();
  EXPECT_TRUE(TestManager::Exists());
  // Destroy takes effect for Exists at once, although the object is removed later. The frame below
  // checks that the answer stays the same after the removal.
  SceneObject::Destroy(manager->Owner());
  EXPECT_FALSE(TestManager::Exists()) << "already false before the end of the frame";
  Frame();
  EXPECT_FALSE(TestManager::Exists());
}

TEST_F(RuntimeHelpersTest, LoggerWritesTaggedLinesToThePlatformAndTheScreen) {
  auto* labelObject = SceneObject::Create("log");
  auto* label = labelObject->AddComponent<Engine::TextLabel>();
  auto* logger = SceneObject::Create("logger")->AddComponent<Logger>();
  logger->logText = label;
  logger->enableTextColor = true;
  // Each channel is scaled to 0 to 255 and written as two hex digits. Here 0.5 gives 127.5,
  // rounded to 128, so the tag reads FF8000FF with the alpha last.
  logger->warningColor = {1, 0.5f, 0, 1};
  logger->errorColor = {1, 0, 0, 1};

  Logger::Log("Ads", "Ready");
  Logger::LogWarning("Ads", "Slow");
  Logger::LogError("Ads", "Failed");
  EXPECT_TRUE(log.Has(LogLevel::Info, "[Ads] Ready"));
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[Ads] Slow"));
  EXPECT_TRUE(log.Has(LogLevel::Error, "[Ads] Failed"));
  // Every entry starts with a line break, even the first, and the info line gets no colour tag.
  // Each message appears once although it also went to the platform log, because ordinary platform
  // lines are not read back.
  EXPECT_EQ(label->text,
            "\n[Ads] Ready"
            "\n<color=#FF8000FF>[Ads] Slow</color>"
            "\n<color=#FF0000FF>[Ads] Failed</color>");

  label->text.clear();
  logger->enableTextColor = false;
  // The label shows the message, a line break and the stack without its final line break. With an
  // empty stack the middle break remains, which is why the next test expects "\nonce\n".
  Engine::Log::Exception("Boom", "at Game.Play\nat Main\n");
  Engine::Log::Info("plain platform line");
  EXPECT_EQ(label->text, "\nBoom\nat Game.Play\nat Main") << "only exception reports are taken from the platform";
}

TEST_F(RuntimeHelpersTest, SecondLoggerStaysPassiveAndDestroyedLoggerStopsListening) {
  auto* label = SceneObject::Create("log")->AddComponent<Engine::TextLabel>();
  auto* first = SceneObject::Create("first")->AddComponent<Logger>();
  first->logText = label;
  // Both loggers write to the same label, so a second one that listened would show up as a
  // repeated "once".
  SceneObject::Create("second")->AddComponent<Logger>()->logText = label;
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[Logger] There is more than one Logger in the scene."));
  Engine::Log::Exception("once", "");
  EXPECT_EQ(label->text, "\nonce\n") << "the passive logger adds nothing";

  // The label belongs to another object and outlives the logger, so the test can see that nothing
  // more is written to it.
  SceneObject::Destroy(first->Owner());
  Frame();
  label->text.clear();
  Engine::Log::Exception("after", "");
  EXPECT_EQ(label->text, "");
}

TEST_F(RuntimeHelpersTest, MainThreadQueueRunsEveryCallbackOnceInOrderPerThread) {
  InvokeOnMainThread::CreateInstance();
  // The second call must find the existing instance; two queues in the scene would fail the size
  // check below.
  InvokeOnMainThread::CreateInstance();
  EXPECT_EQ(scene.FindAll<InvokeOnMainThread>().size(), 1u);
  ASSERT_NE(scene.FindTopLevel("InvokeOnMainThread"), nullptr);

  constexpr int threads = 4;
  constexpr int perThread = 200;
  const auto mainThread = std::this_thread::get_id();
  // Filled by the callbacks, which run inside Frame on the main thread, so the map needs no lock
  // although four threads queue work for it.
  std::map<int, std::vector<int>> ran;
  bool offMainThread = false;
  std::atomic<int> ready{0};
  std::vector<std::thread> producers;
  for (int t = 0; t < threads; ++t) {
    producers.emplace_back([&, t] {
      ++ready;
      for (int i = 0; i < perThread; ++i) {
        // The callback may run after its producer has finished. It therefore takes t by value and
        // receives i as a copied argument; a reference to either would point at a variable that is
        // gone.
        InvokeOnMainThread::Action(
            [&, t](std::any argument) {
              offMainThread |= std::this_thread::get_id() != mainThread;
              ran[t].push_back(std::any_cast<int>(argument));
            },
            i);
      }
    });
  }
  // Frames run while the threads are still queueing: a drain must never lose or repeat one.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int total = 0;
  // Ends when all 4 * 200 = 800 calls have run or ten seconds have passed. The total is counted
  // afresh after each frame.
  while (total < threads * perThread && std::chrono::steady_clock::now() < deadline) {
    Frame();
    total = 0;
    for (const auto& [thread, values] : ran) {
      total += static_cast<int>(values.size());
    }
  }
  for (auto& producer : producers) {
    producer.join();
  }
  // Picks up what was queued after the last drain, and gives a repeated callback one more chance
  // to show itself.
  Frame();
  EXPECT_FALSE(offMainThread);
  // The values 0 to 199 in order. Order is promised within one producer, not between producers, so
  // each thread is compared separately.
  std::vector<int> expected(perThread);
  for (int i = 0; i < perThread; ++i) {
    expected[static_cast<std::size_t>(i)] = i;
  }
  for (int t = 0; t < threads; ++t) {
    EXPECT_EQ(ran[t], expected) << "thread " << t;
  }
  EXPECT_EQ(InvokeOnMainThread::PendingCount(), 0u);
}

TEST_F(RuntimeHelpersTest, CallbackQueuedByACallbackRunsInTheSameDrain) {
  InvokeOnMainThread::CreateInstance();
  std::vector<std::string> order;
  // The queue holds outer and second when the frame starts. Running outer appends inner behind
  // second, and the drain goes on until the queue is empty, so one frame runs all three.
  InvokeOnMainThread::Action([&](std::any) {
    order.push_back("outer");
    InvokeOnMainThread::Action([&](std::any) { order.push_back("inner"); });
  });
  InvokeOnMainThread::Action([&](std::any) { order.push_back("second"); });
  EXPECT_TRUE(order.empty()) << "nothing runs before the next frame";
  Frame();
  EXPECT_EQ(order, (std::vector<std::string>{"outer", "second", "inner"}));
}

namespace {

// Counts its calls to DoWork and asks to stop at stopAfter. The plain fields are set before the
// thread starts and the shared ones are atomic.
class CountingWorker : public Worker {
public:
  std::atomic<int> units{0};
  std::atomic<bool> began{false};
  std::atomic<bool> stoppedOnWorkerThread{false};
  // Taken when the object is built, so the worker has to be created on the main thread.
  std::thread::id mainThread = std::this_thread::get_id();
  int stopAfter = 5;
  bool fail = false;

protected:
  void Begin() override { began = true; }
  void DoWork() override {
    if (fail) {
      throw std::runtime_error("out of tiles");
    }
    // Rises in steps of 0.2 with the default of 5 and reaches 1.0 in the call that also asks to
    // stop.
    SetProgress(static_cast<float>(++units) / static_cast<float>(stopAfter));
    if (units == stopAfter) {
      Stop();
    }
  }
  void SetStopped() override {
    // Recorded before the base version runs, so the flag is already set when the base makes the
    // stop known.
    stoppedOnWorkerThread = std::this_thread::get_id() != mainThread;
    Worker::SetStopped();
  }
};

}  // namespace

TEST_F(RuntimeHelpersTest, WorkerBehaviourReportsOnTheMainThreadAndRemovesItsObject) {
  auto worker = std::make_shared<CountingWorker>();
  std::atomic<bool> onStoppedCalled{false};
  worker->OnStopped = [&] { onStoppedCalled = true; };
  Worker* finishedWith = nullptr;
  bool finishedOnMainThread = false;
  WorkerBehaviour::StartWorker(worker, [&](Worker& done) {
    finishedWith = &done;
    finishedOnMainThread = std::this_thread::get_id() == worker->mainThread;
  });
  ASSERT_NE(scene.FindTopLevel("worker"), nullptr);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The callback arrives during a frame, so frames must keep running. The short sleep leaves the
  // worker thread time to proceed.
  while (finishedWith == nullptr && std::chrono::steady_clock::now() < deadline) {
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(finishedWith, worker.get());
  EXPECT_TRUE(finishedOnMainThread);
  EXPECT_TRUE(worker->began);
  EXPECT_EQ(worker->units, 5) << "the DoWork that asked to stop was the last";
  EXPECT_FLOAT_EQ(worker->Progress(), 1.0f);
  EXPECT_TRUE(worker->stoppedOnWorkerThread);
  EXPECT_TRUE(onStoppedCalled);
  // The object is looked for after one more frame, which gives its removal time to complete.
  Frame();
  EXPECT_EQ(scene.FindTopLevel("worker"), nullptr);
}

TEST_F(RuntimeHelpersTest, WorkerThatThrowsStopsWithItsError) {
  auto worker = std::make_shared<CountingWorker>();
  worker->fail = true;
  // Started directly, without a WorkerBehaviour, so no frames are needed and Join does the
  // waiting. An exception leaving a std::thread would end the program, so the worker must catch it
  // and keep its text in error.
  worker->StartWorker();
  worker->Join();
  EXPECT_TRUE(worker->Stopped());
  EXPECT_EQ(worker->error, "out of tiles");
  EXPECT_TRUE(log.Has(LogLevel::Error, "out of tiles"));
}

namespace {
class Starter : public Engine::ComponentOf<Starter> {};

// The coroutine keeps a reference to steps, so the vector must outlive the routine.
Engine::FrameRoutine Countdown(std::vector<std::string>& steps) {
  steps.push_back("begin");
  co_await Engine::WaitForSeconds{0.05f};
  steps.push_back("end");
}
}  // namespace

TEST_F(RuntimeHelpersTest, RoutineStarterOutlivesTheObjectThatStartedIt) {
  auto* starter = SceneObject::Create("screen")->AddComponent<Starter>();
  std::vector<std::string> steps;
  // Launch is not told who the starter is. It runs the routine up to its first wait, so "begin" is
  // there before a frame has passed.
  FrameRoutineStarter::Launch(Countdown(steps));
  EXPECT_EQ(steps, std::vector<std::string>{"begin"});
  ASSERT_NE(scene.FindTopLevel("routine"), nullptr);
  SceneObject::Destroy(starter->Owner());
  // The wait of 0.05 seconds needs four frames of 0.016, as three reach just 0.048. Ten frames
  // leave room for the routine to end and its object to go.
  for (int i = 0; i < 10; ++i) {
    Frame();
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"begin", "end"}));
  EXPECT_EQ(scene.FindTopLevel("routine"), nullptr) << "its object goes when the routine ends";
}
