/*
 * Runs the platform made by Runtime::CreatePlatform, headless and with a window, through events,
 * frame time, drawing and screenshots. A test builds a scene of plain colours, leaves a screenshot
 * request with Device, lets DrawFrame serve it, and reads the centre pixel back from the PNG.
 * Device, Input, Log and AudioDevice are reached through static calls, so the tests drain or
 * restore what they change there and shut the scene down while the platform still exists. The
 * tests that open a window run only with SDL's dummy video driver.
 */
#include "engine/Platform.h"
#include "engine/Runtime.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/Canvas.h"
#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/audio/AudioDevice.h"
#include "engine/render/DrawFixture.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Image.h"

using namespace Tovrek::Engine;

namespace {

// The same small size for both kinds, so they share the expected numbers. The headless tests
// expect the fixed step of 0.025 seconds exactly; the window test only checks a range.
PlatformOptions Options(bool headless) {
  PlatformOptions options;
  options.headless = headless;
  options.width = 270;
  options.height = 480;
  options.fixedDt = 0.025f;
  options.assetsDir = TESSARY_SOURCE_ASSETS;
  return options;
}

// Needs a Scene to exist already, since the object is created without being handed one. The image
// is stretched over the canvas, so the centre pixel is red at whatever size the output has.
void BuildRedScreen() {
  SceneObject* root = SceneObject::Create("canvas");
  root->AddComponent<Canvas>();
  root->Node().Stretch();
  root->AddComponent<Image>()->color = Color{1, 0, 0, 1};
}

// Width, height and the centre pixel of a PNG.
struct PngInfo {
  int width = 0, height = 0;
  std::uint8_t r = 0, g = 0, b = 0;
};
// Returns false and leaves info alone when the file cannot be loaded, which is how the tests
// notice a screenshot that was not written.
bool ReadPng(const std::string& path, PngInfo& info) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) {
    return false;
  }
  // RGBA32 means the bytes lie in the order red, green, blue, alpha on any machine, so they can be
  // read by index whatever format the PNG was loaded in.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  info.width = rgba->w;
  info.height = rgba->h;
  // Rows are stepped by pitch, which is in bytes and may include padding. For 270 by 480 this is
  // row 240, column 135.
  const auto* pixel = static_cast<const std::uint8_t*>(rgba->pixels) + (rgba->h / 2) * rgba->pitch + (rgba->w / 2) * 4;
  info.r = pixel[0];
  info.g = pixel[1];
  info.b = pixel[2];
  SDL_FreeSurface(rgba);
  return true;
}

}  // namespace

TEST(HeadlessPlatform, RunsTheFixedStepAndWritesTheRequestedScreenshot) {
  Testing::ScreenGuard screenGuard;
  std::string error;
  std::unique_ptr<Platform> platform = Runtime::CreatePlatform(Options(true), error);
  ASSERT_NE(platform, nullptr) << error;
  EXPECT_TRUE(platform->IsHeadless());
  EXPECT_TRUE(platform->PumpEvents());
  EXPECT_FLOAT_EQ(platform->NextFrameSeconds(), 0.025f);
  EXPECT_EQ(Device::ScreenSize(), (Vec2{270, 480}));
  EXPECT_TRUE(platform->Audio().IsSilent());
  EXPECT_EQ(&AudioDevice::Current(), &platform->Audio());

  Scene scene;
  BuildRedScreen();
  const TempFolder scratch("headless-shot");
  const std::string path = (scratch / "shot.png").string();
  // The request only stores the path; the file is written by the next DrawFrame, which also takes
  // the request so that later frames do not write it again.
  Device::RequestScreenshot(path);
  EXPECT_TRUE(platform->DrawFrame(scene));
  PngInfo info;
  ASSERT_TRUE(ReadPng(path, info));
  EXPECT_EQ(info.width, 270);
  EXPECT_EQ(info.height, 480);
  EXPECT_EQ(info.r, 255);
  EXPECT_EQ(info.g, 0);
  EXPECT_TRUE(Device::TakeScreenshotRequest().empty()) << "the request was taken";
  EXPECT_TRUE(platform->DrawFrame(scene)) << "no request, nothing to fail";

  // The first file is removed so that the read below can succeed only if SaveScreenshot wrote a
  // new one without a further DrawFrame.
  std::remove(path.c_str());
  EXPECT_TRUE(platform->SaveScreenshot(path));
  EXPECT_TRUE(ReadPng(path, info));
  // The scene is shut down before the platform it was drawn with is destroyed.
  scene.Shutdown();
  platform.reset();
  EXPECT_NE(&AudioDevice::Current(), nullptr) << "a silent device remains after the platform is gone";
}

TEST(HeadlessPlatform, AScreenshotThatCannotBeWrittenIsReportedAndLogged) {
  Testing::ScreenGuard screenGuard;
  std::string error;
  std::unique_ptr<Platform> platform = Runtime::CreatePlatform(Options(true), error);
  ASSERT_NE(platform, nullptr) << error;
  Scene scene;
  BuildRedScreen();
  std::string logged;
  Log::SetEcho(false);
  // The listener writes to a local string by reference, so it must be unsubscribed before the test
  // ends. Echo is off meanwhile to keep the expected error out of the output.
  const int token = Log::Subscribe([&](LogLevel level, const std::string& message, const std::string&) {
    if (level == LogLevel::Error) {
      logged += message;
    }
  });
  const std::string path = "/nonexistent-folder/shot.png";
  Device::RequestScreenshot(path);
  // The failed write comes back as the frame's result, and the log entry has to name the path.
  EXPECT_FALSE(platform->DrawFrame(scene));
  EXPECT_NE(logged.find(path), std::string::npos) << logged;
  Log::Unsubscribe(token);
  Log::SetEcho(true);
  scene.Shutdown();
}

TEST(SdlPlatform, WithoutADisplayItSaysHowToRunInstead) {
  const char* previous = std::getenv("SDL_VIDEODRIVER");
  // The value is copied because setenv may invalidate the pointer that getenv returned; from here
  // on that pointer is only compared with null.
  const std::string saved = previous != nullptr ? previous : "";
  setenv("SDL_VIDEODRIVER", "no-such-display", 1);
  std::string error;
  std::unique_ptr<Platform> platform = Runtime::CreatePlatform(Options(false), error);
  // Restored before anything is checked, because other tests in this process read the same
  // variable to decide whether to run. A variable that was unset is removed again, not left empty.
  if (previous != nullptr) {
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_VIDEODRIVER");
  }
  EXPECT_EQ(platform, nullptr);
  // Searching backwards from position 0 can match only at the start, so this checks the beginning
  // of the message.
  EXPECT_EQ(error.rfind("no display: ", 0), 0u) << error;
  EXPECT_NE(error.find("run with --headless or under a virtual display (xvfb-run)"), std::string::npos) << error;
}

TEST(SdlPlatform, DrawsAWindowFrameAndItsScreenshot) {
  if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver == nullptr || std::string(driver) != "dummy") {
    GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy so that no real window opens";
  }
  Testing::ScreenGuard screenGuard;
  std::string error;
  std::unique_ptr<Platform> platform = Runtime::CreatePlatform(Options(false), error);
  ASSERT_NE(platform, nullptr) << error;
  EXPECT_FALSE(platform->IsHeadless());
  EXPECT_TRUE(platform->PumpEvents());
  EXPECT_EQ(Device::ScreenSize(), (Vec2{270, 480}));
  const float dt = platform->NextFrameSeconds();
  // The window runs on real time, so only the range can be checked: not negative and at most a
  // tenth of a second.
  EXPECT_GE(dt, 0.0f);
  EXPECT_LE(dt, 0.1f);

  Scene scene;
  BuildRedScreen();
  const TempFolder scratch("window-shot");
  const std::string path = (scratch / "shot.png").string();
  Device::RequestScreenshot(path);
  EXPECT_TRUE(platform->DrawFrame(scene));
  PngInfo info;
  ASSERT_TRUE(ReadPng(path, info));
  EXPECT_EQ(info.width, 270);
  EXPECT_EQ(info.r, 255);

  std::vector<bool> pauses;
  platform->onApplicationPause = [&](bool paused) { pauses.push_back(paused); };
  // Empties the input queue, so the two events counted below are the ones pushed here.
  Input::TakeAll();
  auto windowEvent = [](Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    SDL_PushEvent(&event);
  };
  // Losing the focus pauses, and restoring the window resumes, which gives the calls true and
  // false. These window events must not turn up among the input events either.
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  windowEvent(SDL_WINDOWEVENT_MINIMIZED);  // already paused: no second call
  windowEvent(SDL_WINDOWEVENT_RESTORED);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F11;
  SDL_PushEvent(&key);
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.x = 10;
  click.button.y = 20;
  // SDL counts y from the top and the engine from the bottom, so a click at y = 20 in a window 480
  // high arrives as 460.
  SDL_PushEvent(&click);
  EXPECT_TRUE(platform->PumpEvents());
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
  const std::deque<InputEvent> events = Input::TakeAll();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, InputEvent::Type::KeyDown);
  EXPECT_EQ(events[0].key, "f11");
  EXPECT_EQ(events[1].type, InputEvent::Type::PointerDown);
  EXPECT_EQ(events[1].pointerId, -1);
  EXPECT_EQ(events[1].position, (Vec2{10, 460})) << "screen positions run upwards";

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(platform->PumpEvents()) << "closing the window ends the game";
  scene.Shutdown();
}

// Each step is checked three ways: in the requested screenshot, on the window's own surface, and
// in a screenshot taken between frames. A picture that is right in one but stale in another
// therefore fails.
TEST(SdlPlatform, AWindowShowsEachFinishedFrameWhenOnlyPartsAreDrawnAgainAndAfterAResize) {
  if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver == nullptr || std::string(driver) != "dummy") {
    GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy so that no real window opens";
  }
  Testing::ScreenGuard screenGuard;
  std::string error;
  std::unique_ptr<Platform> platform = Runtime::CreatePlatform(Options(false), error);
  ASSERT_NE(platform, nullptr) << error;
  // The window handle is needed to resize it and to read its surface, and the Platform interface
  // used elsewhere in these tests does not give it.
  auto* window = dynamic_cast<SdlPlatform*>(platform.get());
  ASSERT_NE(window, nullptr);
  Scene scene;
  BuildRedScreen();
  // Created as a child of the red canvas so that it is drawn over it: the centre is green while
  // the box is shown and red when it is hidden.
  SceneObject* box = SceneObject::Create("box", scene.FindTopLevel("canvas"));
  box->Node().sizeDelta = {300, 300};  // in the middle of the reference area
  box->AddComponent<Image>()->color = Color{0, 1, 0, 1};
  const TempFolder scratch("window-frames");
  const std::string path = (scratch / "frames.png").string();
  struct Step {
    const char* what;
    bool boxShown;
    int width;  // of the window after the step
  };
  const std::vector<Step> steps{
      {"the first frame", true, 270},
      {"the box went: only its part is drawn again", false, 270},
      {"it came back", true, 270},
      {"the window grew: everything is drawn again", true, 360},
      {"the box went in the larger window", false, 360},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    box->SetActive(step.boxShown);
    // Only the fourth step changes the width, from 270 to 360; the fifth finds it already at 360.
    // The events must be pumped before drawing so that the platform learns of the new size.
    if (static_cast<float>(step.width) != Device::ScreenSize().x) {
      SDL_SetWindowSize(window->Window(), step.width, 480);
      EXPECT_TRUE(platform->PumpEvents());
    }
    Device::RequestScreenshot(path);
    ASSERT_TRUE(platform->DrawFrame(scene));
    PngInfo info;
    ASSERT_TRUE(ReadPng(path, info));
    EXPECT_EQ(info.width, step.width);
    EXPECT_EQ(info.r, step.boxShown ? 0 : 255);
    EXPECT_EQ(info.g, step.boxShown ? 255 : 0);
    // What was presented: with the dummy display the window's surface is what the player sees.
    SDL_Surface* shown = SDL_GetWindowSurface(window->Window());
    ASSERT_NE(shown, nullptr);
    // Checked before the pixel is read, because the position of the centre is worked out from the
    // surface's size. The surface is fetched anew in each step, as a resize invalidates the old
    // one.
    ASSERT_EQ(shown->w, step.width);
    Uint32 value = 0;
    std::memcpy(&value,
                static_cast<const std::uint8_t*>(shown->pixels) + (shown->h / 2) * shown->pitch +
                    (shown->w / 2) * shown->format->BytesPerPixel,
                sizeof value);
    Uint8 r = 0, g = 0, b = 0;
    // The window's surface has a pixel format of its own, so the channels are taken out through
    // SDL and not by byte order as in ReadPng.
    SDL_GetRGB(value, shown->format, &r, &g, &b);
    EXPECT_EQ(g, info.g) << "the window shows the frame";
    EXPECT_EQ(r, info.r);
    // Nothing is drawn between the two screenshots, so the second, written over the first, must
    // show the same centre.
    ASSERT_TRUE(platform->SaveScreenshot(path)) << "a screenshot between frames reads the kept frame";
    PngInfo again;
    ASSERT_TRUE(ReadPng(path, again));
    EXPECT_EQ(again.g, info.g);
  }
  scene.Shutdown();
}
