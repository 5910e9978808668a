#include "app/GameRuntime.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "app/Script.h"
#include "app/ScriptDriver.h"
#include "app/ServiceSeams.h"
#include "app/StateProviders.h"
#include "app/StateReport.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/io/FileStorage.h"
#include "engine/io/PackagedData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutPass.h"
#include "puzzle/DailyPuzzle.h"
#include "ui/LanguageManager.h"

namespace Tovrek::Tessary {

using namespace Engine;
namespace fs = std::filesystem;

namespace {

volatile std::sig_atomic_t stopSignal = 0;
void OnStopSignal(int) { stopSignal = 1; }

}  // namespace

GameRuntime::GameRuntime(LaunchOptions options_) : options(std::move(options_)) {}

GameRuntime::~GameRuntime() = default;

std::string GameRuntime::DefaultAssetsFolder() { return PackagedData::DefaultFolder(); }

// What lives from the start of a run to its end.
struct GameRuntime::Session {
  std::unique_ptr<Platform> platform;
  std::unique_ptr<Scene> scene;
  std::unique_ptr<ScriptDriver> driver;
  bool started = false;  // the scene was built: the quit path runs at the end
};

int GameRuntime::Run(const SceneBuilder& buildScene) {
  if (Start(buildScene)) {
    while (RunFrame()) {
    }
  }
  return Finish();
}

bool GameRuntime::Start(const SceneBuilder& buildScene) {
  session = std::make_unique<Session>();
  exitCode = 2;
  // Assets: the folder and the font must be there, or nothing can be drawn.
  const std::string assets = options.assetsDir.empty() ? DefaultAssetsFolder() : options.assetsDir;
  std::error_code ec;
  if (!fs::is_directory(assets, ec)) {
    std::fprintf(stderr, "tessary: the assets folder %s does not exist or cannot be read\n", assets.c_str());
    return false;
  }
  const fs::path font = fs::path(assets) / "fonts" / "Quicksand-Bold.ttf";
  if (FILE* file = std::fopen(font.c_str(), "rb")) {
    std::fclose(file);
  } else {
    std::fprintf(stderr, "tessary: the font %s is missing or unreadable\n", font.c_str());
    return false;
  }
  PackagedData::SetFolder(assets);
  FileStorage::SetDataFolder(options.dataDir);
  if (options.seed) {
    Random::Seed(*options.seed);
  }
  DailyPuzzle::FixToday(options.date);

  // The script is read before anything starts, so that a bad one costs no window.
  std::vector<ScriptCommand> commands;
  if (!options.scriptPath.empty()) {
    FILE* file = std::fopen(options.scriptPath.c_str(), "rb");
    if (file == nullptr) {
      std::fprintf(stderr, "tessary: cannot read the script %s\n", options.scriptPath.c_str());
      return false;
    }
    std::string source;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
      source.append(buffer, got);
    }
    std::fclose(file);
    std::string error;
    auto parsed = Script::Parse(source, error);
    if (!parsed) {
      std::fprintf(stderr, "tessary: %s: %s\n", options.scriptPath.c_str(), error.c_str());
      return false;
    }
    commands = std::move(*parsed);
  }

  if (options.autoplayLevels && *options.autoplayLevels > Script::MaxAutoplayLevels) {
    // The same bound as a script's `autoplay N`: the count travels as a script number.
    std::fprintf(stderr, "tessary: --autoplay takes 1 to %lld levels\n",
                 static_cast<long long>(Script::MaxAutoplayLevels));
    return false;
  }

  PlatformOptions platformOptions;
  platformOptions.headless = options.headless;
  platformOptions.width = options.windowWidth;
  platformOptions.sizeGiven = options.windowSizeGiven;
  platformOptions.height = options.windowHeight;
  platformOptions.assetsDir = assets;
  if (options.fixedDt) {
    platformOptions.fixedDt = *options.fixedDt;
  }
  std::string error;
  session->platform = Runtime::CreatePlatform(platformOptions, error);
  if (!session->platform) {
    std::fprintf(stderr, "tessary: %s\n", error.c_str());
    return false;
  }
  Platform& platform = *session->platform;

  LanguageManager::launchLanguage = options.language;
  ServiceSeams::Install();
  StateProviders::Install();
  Time::Reset();
  Device::ResetQuit();
  EventSystem::Reset();
  session->scene = std::make_unique<Scene>();
  Scene& scene = *session->scene;
  Runtime::Wire(scene, {.drawOn = &platform});
  platform.onApplicationPause = [&scene](bool paused) { scene.SendApplicationPause(paused); };
  {
    Scene::Build build;
    if (!buildScene(platform, error)) {
      std::fprintf(stderr, "tessary: %s\n", error.c_str());
      return false;
    }
  }

  if (options.autoplayLevels) {
    // --autoplay is a script of one command; after a script it plays on from where that left off.
    ScriptCommand autoplay;
    autoplay.kind = ScriptCommand::Kind::Autoplay;
    autoplay.numbers = {static_cast<float>(*options.autoplayLevels)};
    commands.push_back(autoplay);
  }
  // An empty script is a script too: it ends the run once its (no) lines are done.
  if (!options.scriptPath.empty() || !commands.empty()) {
    ScriptDriver::Hooks hooks;
    hooks.out = &std::cout;
    hooks.pause = [&scene](bool paused) { scene.SendApplicationPause(paused); };
    hooks.resize = [&platform](int width, int height) { return platform.TryResize(width, height); };
    hooks.screenshot = [&platform](const std::string& path, std::string& why) {
      if (!platform.SaveScreenshot(path)) {
        why = "see the log";
        return false;
      }
      return true;
    };
    session->driver = std::make_unique<ScriptDriver>(std::move(commands), std::move(hooks));
  }

  // Closing the terminal the game was started from (SIGHUP) is a quit like any other: the loop
  // ends and the quit path saves. Started under nohup, the game keeps ignoring it.
  for (const int stop : {SIGINT, SIGTERM, SIGHUP}) {
    if (std::signal(stop, OnStopSignal) == SIG_IGN && stop == SIGHUP) {
      std::signal(SIGHUP, SIG_IGN);
    }
  }
  session->started = true;
  exitCode = 0;
  return true;
}

bool GameRuntime::RunFrame() {
  Platform& platform = *session->platform;
  if (!platform.PumpEvents() || Device::QuitRequested() || stopSignal != 0) {
    return false;
  }
  session->scene->RunFrame(platform.NextFrameSeconds());
  if (ScriptDriver* driver = session->driver.get()) {
    // Commands run after a frame is drawn, so a screenshot shows what the last command did
    // and queued input reaches the game in the next frame.
    const auto status = driver->Step();
    if (status == ScriptDriver::Status::Failed) {
      std::fprintf(stderr, "tessary: %s: %s\n", options.scriptPath.c_str(), driver->Error().c_str());
      exitCode = 2;
      return false;
    }
    if (status == ScriptDriver::Status::Finished) {
      if (driver->AutoplayFailures() > 0) {
        exitCode = 1;
      }
      return false;
    }
  }
  return true;
}

int GameRuntime::Finish() {
  if (!session) {
    return exitCode;
  }
  const bool started = session->started;
  if (started) {
    // The quit path: every component hears OnDestroy (the save is written).
    session->scene->Shutdown();
  }
  session->driver.reset();
  session->scene.reset();
  if (started) {
    ServiceSeams::Uninstall();
    StateReport::ClearProviders();
  }
  session.reset();
  return exitCode;
}

}  // namespace Tovrek::Tessary
