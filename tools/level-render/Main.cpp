// tessary-level-render FILE OUT.png WIDTH HEIGHT: draws a level as the board lays it out. It is
// what `tessary-levels render` runs, so that the level tool itself starts without a screen.
#include <iostream>
#include <string>

#include "LevelRender.h"
#include "engine/Log.h"
#include "engine/io/PackagedData.h"
#include "tools/common/CommandLine.h"

int main(int argc, char** argv) {
  Tovrek::Engine::Log::SetEcho(false);  // the tool prints its own report
  std::string level;
  std::string picture;
  int width = 0;
  int height = 0;
  CLI::App app("Draws a level as the board lays it out.", "tessary-level-render");
  Tovrek::Tools::CommandLine::Prepare(app);
  app.add_option("FILE", level, "the level file")->required();
  app.add_option("OUT", picture, "the PNG to write")->required();
  app.add_option("WIDTH", width, "the picture's width in pixels")->required();
  app.add_option("HEIGHT", height, "the picture's height in pixels")->required();
  if (const auto status = Tovrek::Tools::CommandLine::TryParse(app, std::vector<std::string>(argv + 1, argv + argc))) {
    return *status;
  }
  const std::string assetsDir = Tovrek::Engine::PackagedData::DefaultFolder();
  const std::string error = Tovrek::Tessary::LevelRender::Render(level, picture, width, height, assetsDir);
  if (!error.empty()) {
    std::cout << level << ": error: " << error << "\n";
    return 1;
  }
  std::cout << picture << "\n";
  return 0;
}
