// The game in a browser page. The page (app/web/Page.js) has loaded the save folder from the
// browser's storage before this runs; the page then calls one frame per animation frame: a frame
// loop of our own would never give the browser its turn.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/GameRuntime.h"
#include "app/LaunchOptions.h"
#include "app/StateReport.h"
#include "app/scene/GameScene.h"
#include "engine/Log.h"

namespace {

using Tovrek::Tessary::GameRuntime;

std::unique_ptr<GameRuntime> runtime;

void RunFrame() {
  if (!runtime->RunFrame()) {
    emscripten_cancel_main_loop();
    const int code = runtime->Finish();
    runtime.reset();
    std::printf("tessary: the game ended (%d)\n", code);
  }
}

}  // namespace

extern "C" {

// The `state` line of the automation, for the page's tests: the game itself is played by touch.
EMSCRIPTEN_KEEPALIVE const char* TessaryStateJson() {
  static std::string line;
  line = runtime ? Tovrek::Tessary::StateReport::Line() : std::string("{}");
  return line.c_str();
}
}

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = Tovrek::Tessary::LaunchOptions::Parse(args, error);
  if (!options) {
    std::fprintf(stderr, "tessary: %s\n", error.c_str());
    return 2;
  }
  // The page mounted the browser's storage here and packed the assets there.
  if (options->dataDir.empty()) {
    options->dataDir = "/data";
  }
  if (options->assetsDir.empty()) {
    options->assetsDir = "/assets";
  }
  Tovrek::Engine::Log::SetEchoLevel(options->EchoLevel());
  runtime = std::make_unique<GameRuntime>(*options);
  if (!runtime->Start(Tovrek::Tessary::GameScene::Build)) {
    const int code = runtime->Finish();
    runtime.reset();
    EM_ASM(
        {
          if (Module.onGameFailed) Module.onGameFailed($0);
        },
        code);
    return code;
  }
  // The browser paces the frames (0: at its display's rate); main returns and the page lives on.
  emscripten_set_main_loop(RunFrame, 0, false);
  return 0;
}
