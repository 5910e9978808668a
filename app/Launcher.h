#pragma once

namespace Tovrek::Tessary {

// The desktop launcher: reads the command line, starts the platform and runs the game.
class Launcher {
public:
  static int Run(int argc, char** argv);
};

}  // namespace Tovrek::Tessary
