// tessary-level-render FILE OUT.png WIDTH HEIGHT: draws a level as the board lays it out. It is
// what `tessary-levels render` runs, so that the level tool itself starts without a screen.
#include <iostream>
#include <string>

#include "LevelRender.h"
#include "engine/Log.h"
#include "engine/io/PackagedData.h"

int main(int argc, char** argv) {
  Tovrek::Engine::Log::SetEcho(false);  // the tool prints its own report
  if (argc != 5) {
    std::cerr << "usage: tessary-level-render FILE OUT.png WIDTH HEIGHT\n";
    return 2;
  }
  int width = 0;
  int height = 0;
  try {
    width = std::stoi(argv[3]);
    height = std::stoi(argv[4]);
  } catch (const std::exception&) {
    std::cerr << "tessary-level-render: WIDTH and HEIGHT are numbers\n";
    return 2;
  }
  const std::string assetsDir = Tovrek::Engine::PackagedData::DefaultFolder();
  const std::string error = Tovrek::Tessary::LevelRender::Render(argv[1], argv[2], width, height, assetsDir);
  if (!error.empty()) {
    std::cout << argv[1] << ": error: " << error << "\n";
    return 1;
  }
  std::cout << argv[2] << "\n";
  return 0;
}
