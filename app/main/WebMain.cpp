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
#include "app/PiecePlacer.h"
#include "app/ScriptDriver.h"
#include "app/StateReport.h"
#include "app/UiDump.h"
#include "app/scene/GameScene.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/TextLabel.h"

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

// Screen pixels (y up) as the canvas's pixels from its top-left corner.
nlohmann::ordered_json CanvasPoint(Tovrek::Engine::Vec2 screen) {
  return {{"x", screen.x}, {"y", Tovrek::Engine::Device::ScreenSize().y - screen.y}};
}

const char* Answer(const nlohmann::ordered_json& answer) {
  static std::string text;
  text = answer.dump();
  return text.c_str();
}

// The first label showing `text` that is on screen and not faded out.
Tovrek::Engine::SceneObject* ShownLabel(const std::string& text) {
  using namespace Tovrek::Engine;
  Scene* scene = Scene::Current();
  if (scene == nullptr) {
    return nullptr;
  }
  for (TextLabel* label : scene->Root().GetComponentsInChildren<TextLabel>(false)) {
    if (label->IsActiveAndEnabled() && label->text == text && FadeGroup::AlphaAt(*label->Owner()) > 0) {
      return label->Owner();
    }
  }
  return nullptr;
}

}  // namespace

// For the page's tests, which play the game by touch and only read it through these: the
// automation's `state` line, where a text is shown, where a piece and a cell are.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* TessaryStateJson() {
  return runtime ? Answer(Tovrek::Tessary::StateReport::Build()) : "{}";
}

// The centre of the first label showing `text`; with `tappable`, of the element a tap there
// would press (an error with the reason when something covers it).
EMSCRIPTEN_KEEPALIVE const char* TessaryFindTextJson(const char* text, int tappable) {
  using Tovrek::Tessary::ScriptDriver;
  std::string error = "nothing shows the text";
  Tovrek::Engine::SceneObject* found = tappable != 0 ? ScriptDriver::TapTarget(text, error) : ShownLabel(text);
  if (found == nullptr) {
    return Answer({{"error", error}});
  }
  const auto rect = Tovrek::Tessary::UiDump::ScriptRect(*found);
  const auto centre = ScriptDriver::ToScreen(rect["x"].get<float>() + rect["w"].get<float>() * 0.5f,
                                             rect["y"].get<float>() + rect["h"].get<float>() * 0.5f);
  return Answer(CanvasPoint(centre));
}

// Where piece `index`'s anchor cell is now and where grid cell (column, row) is.
EMSCRIPTEN_KEEPALIVE const char* TessaryAimJson(int index, int column, int row) {
  Tovrek::Engine::Vec2 anchor{};
  Tovrek::Engine::Vec2 target{};
  std::string error;
  if (!Tovrek::Tessary::PiecePlacer::Aim(index, column, row, anchor, target, error)) {
    return Answer({{"error", error}});
  }
  return Answer({{"anchor", CanvasPoint(anchor)}, {"target", CanvasPoint(target)}});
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
