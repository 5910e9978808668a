#pragma once

#include <memory>
#include <string>

#include "engine/Platform.h"

namespace Tovrek::Engine {

class Scene;

// Starts frames: makes the platform a host runs on and wires the scene's input, layout and
// drawing phases to the event system, the layout pass and that platform. The game, the
// benchmarks and the tests all start their frames through it, so that every host runs the
// phases the same way; it is the one place that knows which backends there are.
class Runtime {
public:
  // The window (the page's canvas in a browser), or its headless twin with `options.headless`. Null and an error text
  // ("no display: ... run with --headless or under a virtual display (xvfb-run)") when it cannot start.
  static std::unique_ptr<Platform> CreatePlatform(const PlatformOptions& options, std::string& error);

  struct Phases {
    bool input = true;   // pointer and key events through the event system
    bool layout = true;  // the layout pass
    // Each frame is drawn there; none draws nothing (layout-only tests, benchmarks of updates).
    Platform* drawOn = nullptr;
  };
  // Installs the phases into `scene`; a phase left out does nothing.
  static void Wire(Scene& scene, Phases phases);
};

}  // namespace Tovrek::Engine
