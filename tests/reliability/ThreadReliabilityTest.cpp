// The main-thread queue and the local ad network under load from several threads. Run under
// ThreadSanitizer (see scripts/reliability.sh) these show no data race; under any build they show
// that every callback runs exactly once, on the main thread, and that nothing dead-locks.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "ads/local/LocalAdNetwork.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "services/InvokeOnMainThread.h"

using namespace Tovrek;

namespace {

class ThreadReliabilityTest : public ::testing::Test {
protected:
  void SetUp() override {
    scene = std::make_unique<Engine::Scene>();
    Engine::Scene::Build build;
    InvokeOnMainThread::CreateInstance();
  }
  void TearDown() override {
    LocalAdNetwork::Shutdown();
    scene->Shutdown();
    scene.reset();
  }
  // Runs frames until the condition holds; false when it never does within the time (a hang).
  template <class Condition>
  bool RunFramesUntil(Condition condition, std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > end) {
        return false;
      }
      scene->RunFrame(1.0f / 60.0f);
      std::this_thread::yield();
    }
    return true;
  }

  std::unique_ptr<Engine::Scene> scene;
  const std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(ThreadReliabilityTest, CallbacksFromManyThreadsThatQueueMoreRunOnceEachOnTheMainThread) {
  constexpr int threads = 8;
  constexpr int perThread = 2000;
  std::atomic<int> started{0};
  int ran = 0;      // main thread only: a race on it is what TSan would report
  int chained = 0;  // callbacks queued by callbacks
  int offMain = 0;
  std::vector<int> perProducer(threads, 0);
  std::vector<std::thread> producers;
  for (int t = 0; t < threads; ++t) {
    producers.emplace_back([&, t] {
      started.fetch_add(1);
      for (int i = 0; i < perThread; ++i) {
        InvokeOnMainThread::Action(
            [&, t](std::any argument) {
              offMain += std::this_thread::get_id() != mainThread ? 1 : 0;
              ++ran;
              ++perProducer[static_cast<std::size_t>(t)];
              if (std::any_cast<int>(argument) % 10 == 0) {
                // From inside a drain, on the main thread, while producers keep queueing.
                InvokeOnMainThread::Action([&](std::any) {
                  offMain += std::this_thread::get_id() != mainThread ? 1 : 0;
                  ++chained;
                });
              }
            },
            i);
      }
    });
  }
  const bool done = RunFramesUntil([&] { return ran == threads * perThread && chained == threads * perThread / 10; });
  for (auto& producer : producers) {
    producer.join();
  }
  ASSERT_TRUE(done) << "the queue stopped draining: ran " << ran << ", chained " << chained;
  scene->RunFrame(1.0f / 60.0f);
  EXPECT_EQ(ran, threads * perThread) << "a callback ran twice";
  EXPECT_EQ(chained, threads * perThread / 10);
  EXPECT_EQ(offMain, 0);
  for (int t = 0; t < threads; ++t) {
    EXPECT_EQ(perProducer[static_cast<std::size_t>(t)], perThread) << "producer " << t;
  }
  EXPECT_EQ(InvokeOnMainThread::PendingCount(), 0u);
}

TEST_F(ThreadReliabilityTest, TheLocalAdNetworksCallbacksReachTheGameWhileItPlaysAndCallsIn) {
  LocalAdNetwork::Config config;
  config.loadDelaySeconds = 0.001f;
  config.failShare = 0.5f;
  LocalAdNetwork::Configure(config);
  LocalAdNetwork::Initialize("reliability");
  constexpr int loads = 3000;
  int delivered = 0;  // main thread only
  int failedLoads = 0;
  int offMain = 0;
  std::atomic<int> onNetworkThread{0};
  // The game's side asks the network for loads while its frames run; every load answers on the
  // network's thread and hands its result to the main thread, as the ad objects do.
  for (int i = 0; i < loads; ++i) {
    LocalAdNetwork::Post(0.0001f * static_cast<float>(i % 7), [&] {
      onNetworkThread.fetch_add(LocalAdNetwork::ThreadId() == std::this_thread::get_id() ? 1 : 0);
      const bool fails = LocalAdNetwork::NextLoadFails();
      InvokeOnMainThread::Action([&, fails](std::any) {
        offMain += std::this_thread::get_id() != mainThread ? 1 : 0;
        ++delivered;
        failedLoads += fails ? 1 : 0;
        if (delivered % 100 == 0) {
          // A retry from the main thread while the network's thread is busy.
          LocalAdNetwork::RecordRequest("interstitial", "unit", LocalAdRequest{});
        }
      });
    });
    if (i % 50 == 0) {
      scene->RunFrame(1.0f / 60.0f);
      (void)LocalAdNetwork::Requests();
      (void)LocalAdNetwork::CurrentConfig();
    }
  }
  ASSERT_TRUE(RunFramesUntil([&] { return delivered == loads; })) << "delivered " << delivered << " of " << loads;
  EXPECT_EQ(onNetworkThread.load(), loads) << "a callback arrived on another thread than the network's";
  EXPECT_EQ(offMain, 0);
  EXPECT_GT(failedLoads, 0);
  EXPECT_LT(failedLoads, loads);
  EXPECT_EQ(static_cast<int>(LocalAdNetwork::Requests().size()), loads / 100);
  // Shutting the network down while tasks are still due must neither hang nor run them later.
  std::atomic<int> late{0};
  for (int i = 0; i < 100; ++i) {
    LocalAdNetwork::Post(5.0f, [&] { late.fetch_add(1); });
  }
  LocalAdNetwork::Shutdown();
  scene->RunFrame(1.0f / 60.0f);
  EXPECT_EQ(late.load(), 0);
}

}  // namespace
