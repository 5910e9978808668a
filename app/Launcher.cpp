#include "app/Launcher.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/GameRuntime.h"
#include "app/LaunchOptions.h"
#include "app/scene/GameScene.h"

namespace Tovrek::Tessary {

int Launcher::Run(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = LaunchOptions::Parse(args, error);
  if (!options) {
    std::fprintf(stderr, "tessary: %s\n%s", error.c_str(), LaunchOptions::Usage().c_str());
    return 2;
  }
  if (options->showHelp) {
    std::fputs(LaunchOptions::Usage().c_str(), stdout);
    return 0;
  }
  if (options->showVersion) {
    std::printf("tessary %s\n", TESSARY_VERSION);
    return 0;
  }
  GameRuntime runtime(*options);
  return runtime.Run(GameScene::Build);
}

}  // namespace Tovrek::Tessary
