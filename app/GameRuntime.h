#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/LaunchOptions.h"

namespace Tovrek::Engine {
class Platform;
class Scene;
}  // namespace Tovrek::Engine

namespace Tovrek::Tessary {

// Runs the game: starts the platform, builds the scene, then runs frames until the window closes,
// the game asks to quit, or the script ends. Exit codes: 0 normal, 1 an autoplayed level failed,
// 2 bad start or script error.
class GameRuntime {
public:
  // Builds the authored scene inside an open scene build; returns false with an error to refuse
  // to start (exit 2).
  using SceneBuilder = std::function<bool(Engine::Platform& platform, std::string& error)>;

  explicit GameRuntime(LaunchOptions options);
  ~GameRuntime();

  int Run(const SceneBuilder& buildScene);

  // The same run for a host that owns the frame loop (a browser calls once per animation frame):
  // Start, then RunFrame while it returns true, then Finish for the exit code. Start returns
  // false when the game cannot start; Finish then gives the exit code.
  bool Start(const SceneBuilder& buildScene);
  bool RunFrame();
  int Finish();

  // The assets folder the game uses when no --assets is given: the installed one next to the
  // executable (../share/tessary/assets), else the source tree's.
  static std::string DefaultAssetsFolder();

private:
  struct Session;
  LaunchOptions options;
  std::unique_ptr<Session> session;
  int exitCode = 0;
};

}  // namespace Tovrek::Tessary
