#include "app/Launcher.h"

#include <cstdio>
#include <string>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/GameRuntime.h"
#include "app/LaunchOptions.h"
#include "app/scene/GameScene.h"
#include "engine/Log.h"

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
#if defined(__GLIBC__)
  // Textures, surfaces and their pixel buffers come and go as screens change. From 64 KB up they
  // get pages of their own, which go back to the system when freed; left to itself the allocator
  // raises this threshold after the first such free and keeps megabytes of them in its heap.
  mallopt(M_MMAP_THRESHOLD, 64 * 1024);
#endif
  Engine::Log::SetEchoLevel(options->EchoLevel());
  GameRuntime runtime(*options);
  return runtime.Run(GameScene::Build);
}

}  // namespace Tovrek::Tessary
