// The desktop window on a real X server: a private Xvfb started for each test, so the tests run
// the same on a developer's desktop and on CI machines without a display. They skip, saying why,
// only when Xvfb is not installed.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/io/FileStorage.h"
#include "engine/render/DrawFixture.h"
#include "engine/sdl/DeferredAudioDevice.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/WindowPlacement.h"
#include "engine/sdl/X11Window.h"
#include "engine/ui/Image.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

extern char** environ;

using namespace Tovrek::Engine;

namespace {

constexpr int DisplayWidth = 1024;
constexpr int DisplayHeight = 768;

// An X server of our own, gone with the object.
class VirtualDisplay {
public:
  VirtualDisplay() {
    int fds[2];
    if (pipe(fds) != 0) {
      error = "no pipe";
      return;
    }
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(DisplayWidth) + "x" + std::to_string(DisplayHeight) + "x24";
    std::vector<std::string> args{"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    for (std::string& arg : args) {
      argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);  // its chatter
    const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
      pid = -1;
      close(fds[0]);
      error = "Xvfb is not installed (apt-get install xvfb)";
      return;
    }
    // Xvfb writes its display number once it accepts clients.
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    while (poll(&wait, 1, 10000) > 0) {
      char c = 0;
      if (read(fds[0], &c, 1) != 1 || c == '\n') {
        break;
      }
      number += c;
    }
    close(fds[0]);
    if (number.empty()) {
      error = "Xvfb did not start";
      return;
    }
    display = ":" + number;
    SaveEnv("DISPLAY");
    SaveEnv("SDL_VIDEODRIVER");
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
  }
  ~VirtualDisplay() {
    for (const auto& [name, value] : saved) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    if (pid > 0) {
      kill(pid, SIGTERM);
      int status = 0;
      waitpid(pid, &status, 0);
    }
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool Ready() const { return !display.empty(); }
  const std::string& Error() const { return error; }

private:
  void SaveEnv(const char* name) {
    const char* value = std::getenv(name);
    saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
  }

  pid_t pid = -1;
  std::string display;
  std::string error;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

std::string SavePath() { return FileStorage::DataFolder() + "/save.txt"; }

// Writes what the game would save, in the places the game saves: on the application pause and
// when it is destroyed at quit.
class SaveOnPause : public ComponentOf<SaveOnPause> {
public:
  std::vector<bool> pauses;
  void OnApplicationPause(bool paused) override {
    pauses.push_back(paused);
    if (paused) {
      FileStorage::WriteAll(SavePath(), "paused " + std::to_string(pauses.size()));
    }
  }
  void OnDestroy() override { FileStorage::WriteAll(SavePath(), "quit"); }
};

// The system's X11, D-Bus and OpenGL libraries that SDL loads for a real window keep a few small
// blocks they never free, and unload the code that made them, so no suppression can match their
// stacks. The leak checker looks away while a window is open in these tests; the game's own code
// that runs here is leak-checked by the headless and dummy-driver tests.
class SystemLibraryLeaksIgnored {
public:
#if defined(__SANITIZE_ADDRESS__)
  SystemLibraryLeaksIgnored() { __lsan_disable(); }
  ~SystemLibraryLeaksIgnored() { __lsan_enable(); }
#endif
};

class SdlWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!display.Ready()) {
      GTEST_SKIP() << "no virtual display: " << display.Error();
    }
    FileStorage::SetDataFolder(dataFolder.String());
    std::string error;
    OpenWindow(error);
    ASSERT_NE(platform, nullptr) << error;
    {
      Scene::Build build;
      SceneObject* root = SceneObject::Create("canvas");
      root->AddComponent<Canvas>();
      root->Node().Stretch();
      root->AddComponent<Image>()->color = Color{1, 0, 0, 1};
      saver = root->AddComponent<SaveOnPause>();
    }
    Input::TakeAll();
  }
  void TearDown() override {
    scene.Shutdown();
    CloseWindow();
    Input::TakeAll();
    FileStorage::SetDataFolder("");
  }

  void CloseWindow() { platform.reset(); }

  // The fixture's window is small; the game's own default size is asked for with 540x960.
  void OpenWindow(std::string& error, int width = 270, int height = 480, bool sizeGiven = false) {
    PlatformOptions options;
    options.width = width;
    options.height = height;
    options.sizeGiven = sizeGiven;
    options.assetsDir = TESSARY_SOURCE_ASSETS;
    std::unique_ptr<Platform> created = Runtime::CreatePlatform(options, error);
    platform.reset(static_cast<SdlPlatform*>(created.release()));
    if (platform != nullptr) {
      platform->onApplicationPause = [this](bool paused) { scene.SendApplicationPause(paused); };
    }
  }

  // Runs frames as the game does until `done` holds or two seconds pass (the X server answers
  // asynchronously). False when the window was closed.
  bool RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      if (!platform->PumpEvents()) {
        return false;
      }
      scene.RunFrame(platform->NextFrameSeconds());
      platform->DrawFrame(scene);
    }
    return true;
  }
  // A few frames, so that the window is up and its first events (shown, focus, pointer) are in.
  void Settle() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    RunUntil([until] { return std::chrono::steady_clock::now() >= until; });
    Input::TakeAll();
  }
  static void PressKey(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
  }
  std::string SavedText() {
    const FileText read = FileStorage::ReadAll(SavePath());
    return read.ok ? read.text : "<no save: " + read.error + ">";
  }

  SystemLibraryLeaksIgnored leaksIgnored;  // first, so it ends after the window has gone
  Testing::ScreenGuard screenGuard;
  VirtualDisplay display;
  const TempFolder dataFolder{"sdl-window"};
  Scene scene;
  std::unique_ptr<SdlPlatform> platform;
  SaveOnPause* saver = nullptr;
};

TEST_F(SdlWindowTest, TheFirstFrameGoesStraightToTheWindowAndTheNextOnesAreKept) {
  Renderer& renderer = platform->GetRenderer();
  auto centreIsRed = [&renderer] {
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
    if (!renderer.ReadPixels(rgba, width, height) || width <= 0 || height <= 0) {
      return false;
    }
    const std::size_t at =
        (static_cast<std::size_t>(height / 2) * static_cast<std::size_t>(width) + static_cast<std::size_t>(width / 2)) *
        4;
    return rgba[at] == 255 && rgba[at + 1] == 0 && rgba[at + 2] == 0;
  };
  auto* sound = dynamic_cast<DeferredAudioDevice*>(&platform->Audio());
  ASSERT_NE(sound, nullptr);
  struct Step {
    const char* what;
    bool kept;
    bool drawnWhole;
    bool soundTried;  // the sound card opened, or found missing
  };
  // No target to compile shaders for and no sound card to open before the first picture; the
  // second frame makes the target and draws into it whole, the third finds nothing changed.
  const Step steps[] = {{"first", false, true, false}, {"second", true, true, true}, {"third", true, false, true}};
  for (const Step& step : steps) {
    scene.RunFrame(1.0f / 60);
    platform->DrawFrame(scene);
    EXPECT_EQ(renderer.KeepsFrames(), step.kept) << step.what;
    EXPECT_EQ(renderer.LastFrame().everything, step.drawnWhole) << step.what;
    EXPECT_TRUE(centreIsRed()) << step.what;
    EXPECT_EQ(sound->IsOpen() || sound->IsSilent(), step.soundTried) << step.what;
  }
}

TEST_F(SdlWindowTest, F11GoesFullScreenAndBack) {
  Settle();
  EXPECT_FALSE(platform->IsFullscreen());
  EXPECT_EQ(Device::ScreenSize(), (Vec2{270, 480}));

  PressKey(SDLK_F11);
  ASSERT_TRUE(RunUntil([this] { return platform->IsFullscreen(); }));
  // A desktop's window manager now gives the window the whole screen; a virtual display has none,
  // so the test does what it does.
  std::string error;
  ASSERT_TRUE(Testing::MoveResizeWindow(platform->Window(), 0, 0, DisplayWidth, DisplayHeight, error)) << error;
  ASSERT_TRUE(RunUntil([] { return Device::ScreenSize() == Vec2{DisplayWidth, DisplayHeight}; }));
  EXPECT_TRUE(platform->IsFullscreen());
  EXPECT_EQ(SDL_GetWindowFlags(platform->Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN_DESKTOP);
  EXPECT_EQ(Device::ScreenSize(), (Vec2{DisplayWidth, DisplayHeight})) << "the game lays out for the whole display";
  // Textures made before the switch may be gone; the frame after it must still show the scene.
  const std::string shot = (dataFolder / "full.png").string();
  ASSERT_TRUE(platform->SaveScreenshot(shot));
  SDL_Surface* loaded = IMG_Load(shot.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->w, DisplayWidth);
  const auto* centre = static_cast<const std::uint8_t*>(rgba->pixels) + (rgba->h / 2) * rgba->pitch + (rgba->w / 2) * 4;
  EXPECT_EQ(centre[0], 255) << "the red screen is drawn in full screen";
  EXPECT_EQ(centre[1], 0);
  SDL_FreeSurface(rgba);

  PressKey(SDLK_F11);
  ASSERT_TRUE(RunUntil([] { return Device::ScreenSize() == Vec2{270, 480}; }));
  EXPECT_FALSE(platform->IsFullscreen());
  EXPECT_EQ(Device::ScreenSize(), (Vec2{270, 480})) << "back to the window's own size";

  // The game hears F11 like any key, both times.
  int f11 = 0;
  for (const InputEvent& event : Input::TakeAll()) {
    f11 += event.type == InputEvent::Type::KeyDown && event.key == "f11";
  }
  EXPECT_EQ(f11, 2);
}

TEST_F(SdlWindowTest, MinimisingPausesWritesTheSaveAndResumesWithoutATimeJump) {
  Settle();
  // A drag in progress when the window goes: its release must reach the game.
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 100;
  down.button.y = 100;
  SDL_PushEvent(&down);
  ASSERT_TRUE(platform->PumpEvents());
  Input::TakeAll();

  // A desktop's window manager would act on SDL_MinimizeWindow; a virtual display has none, so the
  // test does what the manager does: it unmaps the window (and maps it again to restore).
  std::string error;
  SDL_MinimizeWindow(platform->Window());
  ASSERT_TRUE(Testing::SetWindowMapped(platform->Window(), false, error)) << error;
  ASSERT_TRUE(RunUntil([this] { return platform->IsMinimised(); }));
  ASSERT_TRUE(platform->IsMinimised()) << "the X server reported no minimise";
  EXPECT_TRUE(platform->IsPaused());
  ASSERT_FALSE(saver->pauses.empty());
  EXPECT_TRUE(saver->pauses.front());
  EXPECT_EQ(SavedText().rfind("paused", 0), 0u) << SavedText();
  bool released = false;
  for (const InputEvent& event : Input::TakeAll()) {
    released |= event.type == InputEvent::Type::PointerUp && event.pointerId == -1;
  }
  EXPECT_TRUE(released) << "the held mouse button is let go";

  // Away, game time stands still however long it lasts.
  SDL_Delay(150);
  platform->PumpEvents();
  EXPECT_EQ(platform->NextFrameSeconds(), 0.0f);

  SDL_RestoreWindow(platform->Window());
  ASSERT_TRUE(Testing::SetWindowMapped(platform->Window(), true, error)) << error;
  ASSERT_TRUE(RunUntil([this] { return !platform->IsMinimised(); }));
  EXPECT_FALSE(platform->IsMinimised());
  EXPECT_FALSE(platform->IsPaused());
  EXPECT_FALSE(saver->pauses.back()) << "the game hears that it resumed";
  const float firstFrameBack = platform->NextFrameSeconds();
  EXPECT_LT(firstFrameBack, 0.1f) << "the time away is not one long frame";
}

TEST_F(SdlWindowTest, ClosingTheWindowEndsTheGameAndTheQuitWritesTheSave) {
  Settle();
  // What a window manager sends when the player clicks the close button.
  std::string error;
  ASSERT_TRUE(Testing::SendWindowClose(platform->Window(), error)) << error;

  EXPECT_FALSE(RunUntil([] { return false; })) << "closing the window ends the game";
  // The quit path: the launcher shuts the scene down, and the save is written on the way out.
  scene.Shutdown();
  EXPECT_EQ(SavedText(), "quit");
}

TEST_F(SdlWindowTest, WheelAndTouchpadScrollsArriveAsWheelSteps) {
  struct Case {
    const char* what;
    float preciseX, preciseY;
    Uint32 direction;
    Vec2 expected;
  };
  const Case cases[] = {
      {"a wheel notch away from the player", 0, 1, SDL_MOUSEWHEEL_NORMAL, {0, 1}},
      {"two notches towards the player", 0, -2, SDL_MOUSEWHEEL_NORMAL, {0, -2}},
      {"a touchpad's small vertical swipe", 0.25f, -0.375f, SDL_MOUSEWHEEL_NORMAL, {0.25f, -0.375f}},
      {"natural scrolling flips the direction", 0, 0.5f, SDL_MOUSEWHEEL_FLIPPED, {0, -0.5f}},
  };
  Settle();
  for (const Case& c : cases) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseX = c.preciseX;
    wheel.wheel.preciseY = c.preciseY;
    wheel.wheel.x = static_cast<Sint32>(c.preciseX);
    wheel.wheel.y = static_cast<Sint32>(c.preciseY);
    wheel.wheel.direction = c.direction;
    SDL_PushEvent(&wheel);
    ASSERT_TRUE(platform->PumpEvents());
    std::vector<InputEvent> events;
    for (InputEvent& event : Input::TakeAll()) {
      if (event.type != InputEvent::Type::PointerMove) {  // the X server may move the pointer in
        events.push_back(std::move(event));
      }
    }
    ASSERT_EQ(events.size(), 1u) << c.what;
    EXPECT_EQ(events[0].type, InputEvent::Type::Wheel) << c.what;
    EXPECT_EQ(events[0].pointerId, -1) << c.what;
    EXPECT_EQ(events[0].wheel, c.expected) << c.what;
  }
}

TEST_F(SdlWindowTest, AnIdleWindowSleepsBetweenFramesWithOrWithoutVsync) {
  struct Case {
    const char* what;
    const char* vsyncHint;  // SDL_RENDER_VSYNC: unset lets the driver decide
  };
  const Case cases[] = {{"vsync as the display gives it", nullptr}, {"vsync turned off", "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CloseWindow();
    if (c.vsyncHint != nullptr) {
      setenv("SDL_RENDER_VSYNC", c.vsyncHint, 1);
    }
    std::string error;
    OpenWindow(error);
    unsetenv("SDL_RENDER_VSYNC");
    ASSERT_NE(platform, nullptr) << error;
    // Enough frames for the loop to learn whether vsync paces it here.
    for (int i = 0; i < 40; ++i) {
      ASSERT_TRUE(platform->PumpEvents());
      scene.RunFrame(platform->NextFrameSeconds());
      platform->DrawFrame(scene);
    }
    const auto wallStart = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    constexpr int Frames = 20;
    for (int i = 0; i < Frames; ++i) {
      ASSERT_TRUE(platform->PumpEvents());
      scene.RunFrame(platform->NextFrameSeconds());
      platform->DrawFrame(scene);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    EXPECT_GE(wall, Frames / 70.0) << "frames are paced near the display rate, not run flat out";
    EXPECT_LT(cpu, wall * 0.6) << "the loop sleeps for most of an idle frame (cpu " << cpu << " s of " << wall << " s)";
  }
}

}  // namespace

// The game's portrait window is taller than this 1024x768 display: it opens shrunk to the display,
// in its own shape, with its icon, and the next run opens it where the player left it; a damaged
// memory of the place is ignored with a log line, and a size asked for wins over the memory.
TEST_F(SdlWindowTest, TheWindowOpensOnTheDisplayWithItsIconAndComesBackWhereItWasLeft) {
  // What the platform keeps free for a title bar while the window manager (none here) is unknown.
  constexpr int TitleBarRoom = 32;
  const std::string placeFile = FileStorage::DataFolder() + "/" + std::string(WindowPlacement::FileName);
  CloseWindow();
  std::filesystem::remove(placeFile);
  std::string error;
  OpenWindow(error, 540, 960);
  ASSERT_NE(platform, nullptr) << error;
  Settle();
  WindowBox box;
  SDL_GetWindowPosition(platform->Window(), &box.x, &box.y);
  SDL_GetWindowSize(platform->Window(), &box.width, &box.height);
  EXPECT_GE(box.y, TitleBarRoom) << "the title bar is on the screen";
  EXPECT_LE(box.y + box.height, DisplayHeight);
  EXPECT_NEAR(static_cast<double>(box.width) / box.height, 540.0 / 960.0, 0.01) << "the window keeps its shape";
  EXPECT_EQ(Testing::WindowIconWidth(platform->Window(), error), 64) << error;

  ASSERT_TRUE(Testing::MoveResizeWindow(platform->Window(), 100, 50, 300, 520, error)) << error;
  ASSERT_TRUE(RunUntil([this] {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(platform->Window(), &width, &height);
    return width == 300 && height == 520;
  }));
  CloseWindow();

  struct Case {
    const char* name;
    std::optional<std::string> remembered;  // the file's text before the run; nothing keeps it
    int width, height;                      // asked for
    WindowBox expected;                     // 0 x and y: anywhere on the display
    bool logged;
    bool sizeGiven = false;  // on the command line (--window), even when it is the default size
  };
  const Case cases[] = {
      {"the place left", std::nullopt, 540, 960, {100, 50, 300, 520}, false},
      {"a size asked for", std::nullopt, 270, 480, {0, 0, 270, 480}, false},
      {"the default size asked for", std::nullopt, 540, 960, {0, 0, box.width, box.height}, false, true},
      {"a damaged memory", std::string("{\"x\": 100, \"y\""), 540, 960, {0, 0, box.width, box.height}, true},
      {"a place off the display",
       std::string("{\"x\": 5000, \"y\": -900, \"width\": 300, \"height\": 520}"),
       540,
       960,
       {DisplayWidth - 300, TitleBarRoom, 300, 520},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.remembered) {
      ASSERT_TRUE(FileStorage::WriteAll(placeFile, *c.remembered).ok);
    }
    std::vector<std::string> warnings;
    const int token = Log::Subscribe([&warnings](LogLevel level, const std::string& message, const std::string&) {
      if (level == LogLevel::Warning && message.find("window place") != std::string::npos) {
        warnings.push_back(message);
      }
    });
    OpenWindow(error, c.width, c.height, c.sizeGiven);
    Log::Unsubscribe(token);
    ASSERT_NE(platform, nullptr) << error;
    Settle();
    WindowBox opened;
    SDL_GetWindowPosition(platform->Window(), &opened.x, &opened.y);
    SDL_GetWindowSize(platform->Window(), &opened.width, &opened.height);
    EXPECT_EQ(opened.width, c.expected.width);
    EXPECT_EQ(opened.height, c.expected.height);
    if (c.expected.x != 0 || c.expected.y != 0) {
      EXPECT_EQ(opened.x, c.expected.x);
      EXPECT_EQ(opened.y, c.expected.y);
    }
    EXPECT_GE(opened.y, TitleBarRoom);
    EXPECT_EQ(warnings.size(), c.logged ? 1u : 0u);
    if (c.logged && !warnings.empty()) {
      EXPECT_NE(warnings[0].find(placeFile), std::string::npos) << warnings[0];
    }
    // Each run leaves the place it ended in; every case starts from the one the player left.
    CloseWindow();
    ASSERT_TRUE(FileStorage::WriteAll(placeFile, WindowPlacement::Format({100, 50, 300, 520})).ok);
  }
  OpenWindow(error);
  ASSERT_NE(platform, nullptr) << error;
}

// A key pressed with Ctrl held reaches the game under its own name and as "ctrl+NAME", so that
// a shortcut never changes what the plain key does; Ctrl itself is only Ctrl.
TEST_F(SdlWindowTest, AKeyWithCtrlHeldIsAlsoHeardAsItsShortcut) {
  const struct {
    SDL_Keycode key;
    Uint16 mod;
    std::vector<std::string> heard;
  } cases[] = {
      {SDLK_z, KMOD_NONE, {"z"}},
      {SDLK_z, KMOD_LCTRL, {"z", "ctrl+z"}},
      {SDLK_z, KMOD_RCTRL, {"z", "ctrl+z"}},
      {SDLK_LCTRL, KMOD_LCTRL, {"left ctrl"}},
  };
  Settle();
  for (const auto& c : cases) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = c.key;
    event.key.keysym.mod = c.mod;
    SDL_PushEvent(&event);
    ASSERT_TRUE(platform->PumpEvents());
    std::vector<std::string> heard;
    for (const InputEvent& input : Input::TakeAll()) {
      if (input.type == InputEvent::Type::KeyDown) {
        heard.push_back(input.key);
      }
    }
    EXPECT_EQ(heard, c.heard) << SDL_GetKeyName(c.key);
  }
}
