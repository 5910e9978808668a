/*
 * Renders a scene to an offscreen canvas and reads single pixels back to learn which layer is on
 * top. The fixture fills a white layer at sorting order 0 and a red one at 100, so a red pixel
 * means the popup is uncovered there. The one test shows the banner first and the interstitial
 * second, with the same handler and scene.
 */
#include <gtest/gtest.h>

#include <memory>

#include "AdsTestSupport.h"
#include "ads/AdMobNetworkHandler.h"
#include "engine/Canvas.h"
#include "engine/Device.h"
#include "engine/SceneObject.h"
#include "engine/headless/HeadlessCanvas.h"
#include "engine/ui/Image.h"

using namespace Tovrek;
using Engine::HeadlessCanvas;
using Engine::SceneObject;
using AdState = AdNetworkHandler::AdState;

namespace {

// The test ads on a real (offscreen) screen, over a game screen and an open popup.
class LocalAdDrawingTest : public AdsTest {
protected:
  void SetUp() override {
    AdsTest::SetUp();
    // Read before the canvas is made, because TearDown gives these values back to the device.
    savedScreen = Engine::Device::ScreenSize();
    savedDpi = Engine::Device::Dpi();
    screen = std::make_unique<HeadlessCanvas>(540, 960, TESSARY_SOURCE_ASSETS);
    AddLayer("game", 0, Engine::Color::White());
    AddLayer("popup", 100, Engine::Color{1, 0, 0, 1});
    screen->Render(scene);
    UseNetworks("AdMob", "AdMob", "None");
    Settings().adMobConfig.androidConfig.bannerSize = MobileAdsSettings::AdMobConfig::BannerSize::SmartBanner;
    handler = std::make_unique<AdMobNetworkHandler>();
    // No manager stands behind this handler, so the kinds are switched on by hand before
    // Initialize.
    handler->bannerAdsEnabled = true;
    handler->interstitialAdsEnabled = true;
    handler->Initialize();
  }
  void TearDown() override {
    handler.reset();
    Engine::Device::SetScreen(savedScreen, savedDpi);
    AdsTest::TearDown();
  }
  void AddLayer(const std::string& name, int sortingOrder, Engine::Color color) {
    SceneObject* root = SceneObject::Create(name);
    root->AddComponent<Engine::Canvas>()->sortingOrder = sortingOrder;
    SceneObject* fill = SceneObject::Create("fill", root);
    fill->Node().Stretch();
    fill->AddComponent<Engine::Image>()->color = color;
  }
  // Renders anew on each call, so the pixel shows the ads as they are now; y counts up from the
  // bottom edge.
  HeadlessCanvas::Pixel Draw(int x, int y) {
    screen->Render(scene);
    return screen->PixelAt(x, y);
  }

  std::unique_ptr<HeadlessCanvas> screen;
  std::unique_ptr<AdMobNetworkHandler> handler;
  Engine::Vec2 savedScreen;
  float savedDpi = 160;
};

bool IsRed(HeadlessCanvas::Pixel p) { return p.r > 200 && p.g < 60 && p.b < 60; }

}  // namespace

TEST_F(LocalAdDrawingTest, TheBannerStripAndTheInterstitialCoverTheGameAndItsPopups) {
  ASSERT_TRUE(screen->IsValid()) << screen->Error();
  EXPECT_TRUE(IsRed(Draw(5, 3))) << "the open popup before any ad";

  handler->ShowBannerAd();
  ASSERT_TRUE(PumpUntil([&] { return handler->BannerAdState() == AdState::Shown; }));
  const int stripHeight = static_cast<int>(handler->GetBannerHeightInPixels());
  // Keeps the sample at y = 2 well inside the strip.
  ASSERT_GT(stripHeight, 4);
  EXPECT_FALSE(IsRed(Draw(5, 2))) << "the banner strip at the bottom";
  EXPECT_TRUE(IsRed(Draw(5, stripHeight + 3))) << "and nothing above its height";

  ASSERT_TRUE(PumpUntil([&] { return handler->InterstitialAdState() == AdState::Loaded; }));
  ASSERT_TRUE(handler->ShowInterstitialAd());
  const HeadlessCanvas::Pixel covered = Draw(10, 480);
  EXPECT_FALSE(IsRed(covered));
  // Also rules out the white game layer, whose red of 255 would pass the check above.
  EXPECT_LT(covered.r, 60) << "the interstitial's dark background over everything";
}
