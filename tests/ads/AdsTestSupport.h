#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "ads/MobileAdsSettings.h"
#include "ads/local/LocalAdNetwork.h"
#include "ads/local/LocalAdOverlay.h"
#include "ads/local/LocalRewardVideo.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "services/TestLog.h"

// What the ads tests share: a scene, a quiet recorded log, settings that start from the class
// defaults with a fast local ad network, and a bounded frame pump that waits for the network's
// thread.
class AdsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Tovrek::Engine::Time::Reset();
    Tovrek::LocalAdNetwork::Shutdown();
    Tovrek::LocalRewardVideo::ResetInstance();
    Tovrek::MobileAdsSettings::Instance() = Tovrek::MobileAdsSettings{};
    auto& local = Settings().localAdNetwork;
    local.loadDelaySeconds = 0.01f;
    local.failShare = 0;
    local.interstitialCloseDelaySeconds = 0.5f;
    local.rewardVideoSeconds = 0.5f;
    local.rewardType = "coins";
    local.rewardAmount = 7;
  }
  void TearDown() override {
    Tovrek::LocalAdNetwork::Shutdown();
    Tovrek::LocalRewardVideo::ResetInstance();
    Tovrek::MobileAdsSettings::Reset();
  }

  static Tovrek::MobileAdsSettings& Settings() { return Tovrek::MobileAdsSettings::Instance(); }
  // Chooses the network of each kind ("None" switches the kind off) and turns ads on.
  static void UseNetworks(const std::string& banner, const std::string& interstitial, const std::string& reward) {
    Settings().adsEnabled = true;
    Settings().androidSettings = {banner, interstitial, reward};
  }

  void Frame(float seconds = 0.02f) { scene.RunFrame(seconds); }
  // Runs frames until the condition holds, giving the network's thread a moment between them;
  // false when it never did within the frame budget.
  bool PumpUntil(const std::function<bool()>& done, int maxFrames = 1000, float frameSeconds = 0.02f) {
    for (int i = 0; i < maxFrames; ++i) {
      Frame(frameSeconds);
      if (done()) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // Runs frames for a while of game time, for things that must not happen.
  void PumpFor(float gameSeconds, float frameSeconds = 0.02f) {
    for (float t = 0; t < gameSeconds; t += frameSeconds) {
      Frame(frameSeconds);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  static Tovrek::LocalAdOverlay* FindOverlay(Tovrek::LocalAdOverlay::Kind kind) {
    for (auto* overlay : Tovrek::Engine::Scene::Current()->FindAll<Tovrek::LocalAdOverlay>()) {
      if (overlay->GetKind() == kind && !overlay->IsDestroyed() && !overlay->Owner()->IsDestroyed()) {
        return overlay;
      }
    }
    return nullptr;
  }

  TestLog log;
  Tovrek::Engine::Scene scene;
};
